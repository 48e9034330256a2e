// Key names: what the window reports for SDL's keys, and back, as replays and recordings use them.
#include <gtest/gtest.h>

#include "engine/window/sdl/SdlKeyNames.h"

using namespace engine;

namespace {

// Checks SdlKeyNames in both directions: nameOf turns an SDL key into a name and keyOf turns it
// back. Replays depend on the two agreeing, so each pair in the table is tested both ways.
TEST(KeyNames, NamesReadBackToTheirKeys) {
    const struct {
        SDL_Keycode key;
        const char* name;
    } cases[] = {
        {SDLK_a, "a"},         {SDLK_d, "d"},           {SDLK_w, "w"},           {SDLK_0, "0"},
        {SDLK_SPACE, "space"}, {SDLK_RETURN, "return"}, {SDLK_ESCAPE, "escape"}, {SDLK_LEFT, "left"},
        {SDLK_UP, "up"},       {SDLK_F11, "f11"},       {SDLK_LSHIFT, "lshift"}, {SDLK_KP_ENTER, "enter"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SdlKeyNames::nameOf(c.key), c.name);
        EXPECT_EQ(SdlKeyNames::keyOf(c.name), c.key) << c.name;
    }
    EXPECT_EQ(SdlKeyNames::keyOf("no such key"), SDLK_UNKNOWN);
    EXPECT_EQ(SdlKeyNames::keyOf("A"), SDLK_UNKNOWN) << "names are lower case";
}

TEST(KeyNames, OtherKeysAreOneLowerCaseWord) {
    // SDL itself calls this key "Keypad +", with a space and a capital, so passing SDL's name
    // through unchanged would fail here.
    const std::string name = SdlKeyNames::nameOf(SDLK_KP_PLUS);
    EXPECT_FALSE(name.empty());
    EXPECT_EQ(name.find(' '), std::string::npos) << name;
    for (char c : name) EXPECT_FALSE(c >= 'A' && c <= 'Z') << name;
}

}  // namespace
