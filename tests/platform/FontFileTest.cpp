// Font files the game must refuse: a damaged face that claims lines thousands of pixels high
// (each letter would be drawn into a bitmap that tall) and a file that is no font at all.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "data/TempDir.h"
#include "engine/render/sdl/SdlFont.h"

namespace {

const std::string kFont = std::string(DUSKFALL_SOURCE_DIR) + "/assets/fonts/black.ttf";

unsigned be32(const std::string& b, size_t at) {
    return unsigned(uint8_t(b[at])) << 24 | unsigned(uint8_t(b[at + 1])) << 16 |
           unsigned(uint8_t(b[at + 2])) << 8 | unsigned(uint8_t(b[at + 3]));
}

/// The staged font with its first face's units per em (the "head" table) set to `units`: the
/// same outlines, 128 times larger at 16 units.
std::string withUnitsPerEm(std::string font, uint16_t units) {
    const size_t face = font.compare(0, 4, "ttcf") == 0 ? be32(font, 12) : 0;
    const unsigned tables = unsigned(uint8_t(font[face + 4])) << 8 | uint8_t(font[face + 5]);
    for (unsigned i = 0; i < tables; ++i) {
        const size_t entry = face + 12 + 16 * i;
        if (font.compare(entry, 4, "head") != 0) continue;
        const size_t head = be32(font, entry + 8);
        font[head + 18] = char(units >> 8);
        font[head + 19] = char(units);
    }
    return font;
}

TEST(FontFile, DamagedFacesAreRefusedAndSoundOnesOpen) {
    std::ifstream in(kFont, std::ios::binary);
    const std::string font((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GT(font.size(), 1000u);
    TempDir dir;
    dir.put("giant.ttf", withUnitsPerEm(font, 16));
    dir.put("same.ttf", withUnitsPerEm(font, 2048));
    dir.put("cut.ttf", font.substr(0, 300));
    dir.put("text.ttf", "not a font");
    EXPECT_EQ(engine::SdlFont::problemWith(kFont), "");
    EXPECT_EQ(engine::SdlFont::problemWith(dir / "same.ttf"), "") << "the patch alone breaks nothing";
    EXPECT_NE(engine::SdlFont::problemWith(dir / "giant.ttf").find("a damaged font: lines"),
              std::string::npos)
        << engine::SdlFont::problemWith(dir / "giant.ttf");
    EXPECT_NE(engine::SdlFont::problemWith(dir / "cut.ttf").find("not a font"), std::string::npos);
    EXPECT_NE(engine::SdlFont::problemWith(dir / "text.ttf").find("not a font"), std::string::npos);
    EXPECT_EQ(engine::SdlFont::open(nullptr, dir / "giant.ttf", 24), nullptr);
}

}  // namespace
