// A game controller reaches the story scene as its keys: stick and d-pad as the walking keys,
// face buttons as the action keys, each change reported once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/window/sdl/SdlControllerKeys.h"

namespace {

struct Recorder {
    std::vector<std::string> events;
    engine::SdlControllerKeys keys{
        [this](const std::string& key, bool down) { events.push_back((down ? "+" : "-") + key); }};
    std::vector<std::string> take() { return std::exchange(events, {}); }
};

using List = std::vector<std::string>;

TEST(ControllerKeysTest, StickWalksRunsAndPushesUp) {
    Recorder r;
    r.keys.axis(SDL_CONTROLLER_AXIS_LEFTX, 5000);
    EXPECT_EQ(r.take(), List{}) << "inside the dead zone";
    r.keys.axis(SDL_CONTROLLER_AXIS_LEFTX, 15000);
    EXPECT_EQ(r.take(), List{"+d"});
    r.keys.axis(SDL_CONTROLLER_AXIS_LEFTX, 16000);
    EXPECT_EQ(r.take(), List{}) << "a stick held still repeats nothing";
    r.keys.axis(SDL_CONTROLLER_AXIS_LEFTX, 32767);
    EXPECT_EQ(r.take(), List{"+space"});
    r.keys.axis(SDL_CONTROLLER_AXIS_LEFTX, -32768);
    EXPECT_EQ(r.take(), (List{"+a", "-d"}));
    r.keys.axis(SDL_CONTROLLER_AXIS_LEFTX, 0);
    EXPECT_EQ(r.take(), (List{"-a", "-space"}));
    r.keys.axis(SDL_CONTROLLER_AXIS_LEFTY, -30000);
    EXPECT_EQ(r.take(), List{"+w"});
    r.keys.axis(SDL_CONTROLLER_AXIS_LEFTY, 30000);
    EXPECT_EQ(r.take(), List{"-w"}) << "pulling the stick down is not up";
}

TEST(ControllerKeysTest, ButtonsAndDpadShareKeysWithTheStick) {
    Recorder r;
    const struct {
        Uint8 button;
        const char* key;
    } cases[] = {{SDL_CONTROLLER_BUTTON_A, "return"},     {SDL_CONTROLLER_BUTTON_X, "e"},
                 {SDL_CONTROLLER_BUTTON_Y, "q"},          {SDL_CONTROLLER_BUTTON_B, "escape"},
                 {SDL_CONTROLLER_BUTTON_START, "escape"}, {SDL_CONTROLLER_BUTTON_DPAD_UP, "w"},
                 {SDL_CONTROLLER_BUTTON_DPAD_DOWN, "s"}};
    for (const auto& c : cases) {
        r.keys.button(c.button, true);
        r.keys.button(c.button, false);
        EXPECT_EQ(r.take(), (List{std::string("+") + c.key, std::string("-") + c.key})) << c.key;
    }
    // The d-pad and the stick hold "d" together; it is up only when both let go.
    r.keys.button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true);
    r.keys.axis(SDL_CONTROLLER_AXIS_LEFTX, 15000);
    r.keys.button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, false);
    EXPECT_EQ(r.take(), List{"+d"});
    r.keys.axis(SDL_CONTROLLER_AXIS_LEFTX, 0);
    EXPECT_EQ(r.take(), List{"-d"});

    // The right trigger pulled well in holds the skip key (Ctrl) until let go.
    r.keys.axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 8000);
    r.keys.axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 30000);
    r.keys.axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
    r.keys.axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0);
    EXPECT_EQ(r.take(), (List{"+rctrl", "-rctrl"}));
}

}  // namespace
