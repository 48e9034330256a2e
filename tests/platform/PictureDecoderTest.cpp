// Pictures read ahead on worker threads come out exactly as pictures read on the spot, and the
// renderer's pictures, read on other threads, are in when they are first drawn.
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "engine/base/Log.h"
#include "engine/render/sdl/PictureDecoder.h"
#include "engine/scene/Sprite.h"
#include "support/HeadlessTest.h"

using namespace engine;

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
        EXPECT_TRUE(ahead.texels == here.texels) << p.file;
        EXPECT_EQ(ahead.texels.size(), size_t(ahead.width) * ahead.height) << p.file;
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

namespace {

class PictureLoadingTest : public HeadlessTest {
protected:
    /// Frames run until every picture asked for is in.
    void runUntilLoaded() {
        for (int frame = 0; frame < 600 && renderer()->getPicturesLoading() > 0; ++frame) {
            runFrames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
};

TEST(PictureDecoder, HeadersGiveTheSizeOfPngAndJpegPictures) {
    int w = 0, h = 0;
    ASSERT_TRUE(PictureDecoder::readSize(kAssets + "scene/police_station/street/back.png", &w, &h));
    EXPECT_EQ(w, 4608);
    EXPECT_EQ(h, 607);
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 37, 21, 32, SDL_PIXELFORMAT_RGBA32);
    const std::string jpeg = (std::filesystem::temp_directory_path() / "duskfall-size-test.jpg").string();
    ASSERT_EQ(IMG_SaveJPG(s, jpeg.c_str(), 80), 0);
    SDL_FreeSurface(s);
    EXPECT_TRUE(PictureDecoder::readSize(jpeg, &w, &h));
    EXPECT_EQ(w, 37);
    EXPECT_EQ(h, 21);
    std::filesystem::remove(jpeg);
    EXPECT_FALSE(PictureDecoder::readSize(kAssets + "img/no-such-picture.png", &w, &h));
    EXPECT_FALSE(PictureDecoder::readSize(kAssets + "scene/path.xml", &w, &h)) << "not a picture";
}

// A location names its pictures; they are read on other threads into textures of the renderer's
// cache (none left over in the decoder, however many), and a picture cached already is not read
// again on the next visit.
TEST_F(PictureLoadingTest, PicturesReadAheadAllBecomeTexturesAndAreNotReadTwice) {
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(kAssets + "scene"))
        if (entry.path().extension() == ".png" && files.size() < 40)
            files.push_back(entry.path().string().substr(kAssets.size()));
    ASSERT_GT(files.size(), PictureDecoder::kMostPending + 4);
    for (const std::string& file : files) Sprite::prefetch(file);
    EXPECT_EQ(PictureDecoder::shared().pendingCount(), 0u) << "every picture read ahead has its texture";
    runUntilLoaded();
    EXPECT_EQ(renderer()->getPicturesLoading(), 0u);
    for (const std::string& file : files) {
        const std::string path = FileUtils::getInstance()->fullPathForFilename(file);
        EXPECT_TRUE(renderer()->getTextureCache().contains(path)) << file;
    }
    for (const std::string& file : files) Sprite::prefetch(file);
    EXPECT_EQ(renderer()->getPicturesLoading(), 0u) << "pictures cached are not read again";
}

// The first frame that shows a picture has it, though it was still being read a moment before.
TEST_F(PictureLoadingTest, APictureIsInWhenItIsFirstDrawn) {
    Sprite* backdrop = Sprite::create("scene/police_station/street/back.png");
    ASSERT_NE(backdrop->getTexture(), nullptr);
    EXPECT_EQ(backdrop->getContentSize(), Size(4608, 607)) << "the size is known before the picture is read";
    backdrop->setAnchorPoint(Vec2(0, 0));
    Scene* scene = Scene::create();
    scene->addChild(backdrop);
    show(scene);
    EXPECT_GT(countLit(draw()), 3000) << "the street covers the frame";
}

// A picture whose header is sound but whose data is not: its sprite keeps the header's size and
// draws nothing, reported once, and the game goes on.
TEST_F(PictureLoadingTest, APictureThatTurnsOutDamagedDrawsNothing) {
    std::ifstream in(kAssets + "item/button_normal.png", std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GT(bytes.size(), 200u);
    for (size_t i = 60; i < bytes.size(); ++i) bytes[i] = char(i * 7);
    const std::string damaged = writablePath() + "damaged.png";
    std::ofstream(damaged, std::ios::binary) << bytes;
    bool quiet = setLogQuiet(true);
    Sprite* sprite = Sprite::create(damaged);
    ASSERT_NE(sprite->getTexture(), nullptr);
    EXPECT_GT(sprite->getContentSize().width, 0);
    sprite->setPosition(480, 270);
    Scene* scene = Scene::create();
    scene->addChild(sprite);
    show(scene);
    Frame f = draw();
    setLogQuiet(quiet);
    EXPECT_TRUE(colorNear(pixelAtDesign(f, 480, 270), Color4B(0, 0, 0, 255)));
}

}  // namespace
