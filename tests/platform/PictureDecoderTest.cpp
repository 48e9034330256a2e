// Pictures read ahead on worker threads come out exactly as pictures read on the spot.
#include <gtest/gtest.h>

#include <string>

#include "engine/render/sdl/PictureDecoder.h"

using engine::DecodedPicture;
using engine::PictureDecoder;

namespace {

const std::string kAssets = std::string(DUSKFALL_SOURCE_DIR) + "/assets/";

TEST(PictureDecoder, ReadAheadGivesTheSamePictureAsReadingOnTheSpot) {
    const struct {
        const char* file;
        bool opaque;
    } pictures[] = {
        {"img/menu.png", true},
        {"item/button_normal.png", false},  // transparent corners, coloured by their neighbours
        {"scene/police_station/office/desk.png", false},
    };
    PictureDecoder& decoder = PictureDecoder::shared();
    for (const auto& p : pictures) decoder.prefetch(kAssets + p.file);
    for (const auto& p : pictures) {
        const DecodedPicture ahead = decoder.take(kAssets + p.file);
        const DecodedPicture here = PictureDecoder::decode(kAssets + p.file);
        ASSERT_TRUE(ahead.ok) << p.file;
        EXPECT_EQ(ahead.opaque, p.opaque) << p.file;
        EXPECT_EQ(ahead.width, here.width) << p.file;
        EXPECT_EQ(ahead.height, here.height) << p.file;
        EXPECT_TRUE(ahead.rgba == here.rgba) << p.file;
        EXPECT_EQ(ahead.rgba.size(), size_t(ahead.width) * ahead.height * 4) << p.file;
    }
}

TEST(PictureDecoder, MissingOrUntakenPicturesAreHarmless) {
    PictureDecoder& decoder = PictureDecoder::shared();
    decoder.prefetch(kAssets + "img/no-such-picture.png");
    EXPECT_FALSE(decoder.take(kAssets + "img/no-such-picture.png").ok);
    EXPECT_FALSE(decoder.take(kAssets + "img/never-asked-for.png").ok);

    decoder.prefetch(kAssets + "img/map.png");
    decoder.prefetch(kAssets + "img/map.png");  // asked twice, read once
    decoder.clear();                            // dropped while (perhaps) still being read
    const DecodedPicture map = decoder.take(kAssets + "img/map.png");
    EXPECT_TRUE(map.ok) << "read on the spot once the picture read ahead is gone";
    EXPECT_EQ(map.width, 1600);
}

}  // namespace
