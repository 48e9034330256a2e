// The pictures and music we ship: the interface pictures the code names fit the layouts that use
// them, every location's floor and backdrop span the whole location, and every track is an MP3.
// Sizes are read from the PNG header, so a picture regenerated at the wrong shape fails here
// rather than as a gap at the end of a street.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/files/FileUtils.h"

using engine::DataMap;
using engine::FileUtils;

namespace {

const std::string kAssets = std::string(DUSKFALL_SOURCE_DIR) + "/assets/";
// The design resolution the story scene lays locations out in.
constexpr double kW = 960.0;
constexpr double kH = 540.0;

struct Size {
    int w = 0;
    int h = 0;
    bool ok() const { return w > 0 && h > 0; }
    double aspect() const { return double(w) / h; }
};

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

uint32_t be32(const std::string& s, size_t at) {
    return (uint32_t(uint8_t(s[at])) << 24) | (uint32_t(uint8_t(s[at + 1])) << 16) |
           (uint32_t(uint8_t(s[at + 2])) << 8) | uint32_t(uint8_t(s[at + 3]));
}

// Width and height from a PNG's IHDR chunk; zero when the file is missing or is no PNG.
Size pngSize(const std::string& name) {
    const std::string data = readAll(kAssets + name);
    static const std::string kSignature("\x89PNG\r\n\x1a\n", 8);
    if (data.size() < 24 || data.compare(0, 8, kSignature) != 0 || data.compare(12, 4, "IHDR") != 0)
        return {};
    return {int(be32(data, 16)), int(be32(data, 20))};
}

}  // namespace

TEST(ShippedPictures, InterfacePicturesFitTheirLayouts) {
    for (const char* name : {"item/square.png", "item/cancel_normal.png", "item/cancel_selected.png",
                             "item/button_normal.png", "item/button_selected.png", "item/large_normal.png",
                             "item/large_selected.png", "item/return.png", "item/menu.png", "item/circle.png",
                             "item/tag_normal.png", "item/tag_selected.png", "img/menu.png", "img/map.png"})
        EXPECT_TRUE(pngSize(name).ok()) << name;

    // A button swaps its normal and pressed pictures in place: they must be the same size.
    for (const char* pair : {"button", "large", "cancel", "tag"}) {
        const Size normal = pngSize(std::string("item/") + pair + "_normal.png");
        const Size pressed = pngSize(std::string("item/") + pair + "_selected.png");
        EXPECT_EQ(normal.w, pressed.w) << pair;
        EXPECT_EQ(normal.h, pressed.h) << pair;
    }
    // The menu toggle draws the return picture over the menu picture as its check mark.
    EXPECT_EQ(pngSize("item/return.png").w, pngSize("item/menu.png").w);
    EXPECT_EQ(pngSize("item/return.png").h, pngSize("item/menu.png").h);

    // Title menu: small buttons 0.14 H high at W/2 - 0.58 H and W/2 - 0.22 H on one row, the
    // start button 0.3 H high at W/2 - 0.22 H beside the column; none may overlap another.
    const double small = pngSize("item/button_normal.png").aspect() * 0.14;
    EXPECT_LT(small, 0.36) << "credit and exit buttons overlap";
    const double large = pngSize("item/large_normal.png").aspect() * 0.3;
    EXPECT_LT(large / 2 + small / 2, 0.36) << "start button overlaps the button column";

    // The map is shown screen-high and scrolls sideways: about twice as wide as high.
    const Size map = pngSize("img/map.png");
    EXPECT_GE(map.aspect(), 1.8);
    EXPECT_LE(map.aspect(), 2.2);
}

TEST(ShippedPictures, FullScreenPicturesCoverTheScreen) {
    // The title background and the story pictures are scaled to the screen height and centred:
    // anything narrower than the screen leaves bars at the sides.
    for (const char* name :
         {"img/menu.png", "demo/opening.png", "demo/cellar_empty.png", "demo/factory_fire.png",
          "demo/front_page.png", "demo/old_photo.png", "demo/ending.png"}) {
        const Size picture = pngSize(name);
        ASSERT_TRUE(picture.ok()) << name;
        EXPECT_GE(picture.aspect(), kW / kH - 1e-6) << name;
    }
}

TEST(ShippedPictures, EveryLocationIsCoveredByItsFloorAndBackdrop) {
    FileUtils* files = FileUtils::getInstance();
    files->setAssetsRoot(kAssets);
    const DataMap paths = files->getValueMapFromFile("scene/path.xml");
    ASSERT_FALSE(paths.empty());
    int locations = 0;
    for (const auto& [area, scenes] : paths) {
        if (area == "main_street") continue;
        for (const auto& [scene, path] : scenes.asMap()) {
            if (scene == "code") continue;
            const std::string prefix = path.asString();
            SCOPED_TRACE(prefix);
            const DataMap basic = files->getValueMapFromFile(prefix + "_basic.xml");
            const DataMap& regular = basic.count("regular") ? basic.at("regular").asMap() : DataMap();
            const double length = regular.count("length") && regular.at("length").asDouble() > 1
                                      ? regular.at("length").asDouble()
                                      : 1.0;
            // The floor is drawn 0.6 H high from x = 0; it must reach the scene's far end.
            const Size floor =
                pngSize(regular.count("ground") ? regular.at("ground").asString() + ".png" : "");
            ASSERT_TRUE(floor.ok()) << "floor picture";
            EXPECT_GE(floor.aspect() * 0.6 * kH, length * kW) << "floor ends before the scene does";

            // A backdrop (a picture named ".../back") starts at the left end and runs to the right.
            bool backdrop = false;
            if (basic.count("content")) {
                for (const auto& entry : basic.at("content").asList()) {
                    const DataMap& e = entry.asMap();
                    const std::string picture = e.count("path") ? e.at("path").asString() : "";
                    if (picture.size() < 5 || picture.compare(picture.size() - 5, 5, "/back") != 0) continue;
                    backdrop = true;
                    const Size back = pngSize(picture + ".png");
                    ASSERT_TRUE(back.ok()) << picture;
                    const double x = e.count("x") ? e.at("x").asDouble() * kW : 0.0;
                    const double width = back.aspect() * e.at("scale").asDouble() * kH;
                    EXPECT_LE(x, 0.5);
                    EXPECT_GE(x + width, length * kW - 0.5) << picture << " ends before the scene does";
                }
            }
            EXPECT_TRUE(backdrop) << "no backdrop";
            ++locations;
        }
    }
    EXPECT_GT(locations, 0);
}

TEST(ShippedMusic, EveryTrackIsAnMp3) {
    for (const char* track : {"a", "b", "c", "tension", "memory", "finale"}) {
        const std::string data = readAll(kAssets + "music/" + track + ".mp3");
        ASSERT_GT(data.size(), 4096u) << track;
        size_t at = 0;
        if (data.compare(0, 3, "ID3") == 0)  // skip an ID3v2 tag: 10 bytes + syncsafe size
            at = 10 + ((size_t(data[6] & 0x7f) << 21) | (size_t(data[7] & 0x7f) << 14) |
                       (size_t(data[8] & 0x7f) << 7) | size_t(data[9] & 0x7f));
        ASSERT_LT(at + 1, data.size()) << track;
        EXPECT_EQ(uint8_t(data[at]), 0xff) << track << ": no MPEG frame";
        EXPECT_EQ(uint8_t(data[at + 1]) & 0xe0, 0xe0) << track << ": no MPEG frame";
    }
}
