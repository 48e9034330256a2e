// Pictures read ahead on worker threads come out exactly as pictures read on the spot; a
// picture's size is read from its header and held to the bound before anything is decoded; the
// renderer's pictures, read on other threads, are in when they are first drawn.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "data/TempDir.h"
#include "engine/base/Log.h"
#include "engine/render/PictureSize.h"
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

std::string bigEndian(unsigned v) {
    return {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
}

// The start of a PNG: signature and header chunk (no image data).
std::string pngHeader(unsigned width, unsigned height) {
    return std::string("\x89PNG\r\n\x1a\n", 8) + bigEndian(13) + "IHDR" + bigEndian(width) +
           bigEndian(height) + std::string("\x08\x06\0\0\0", 5) + bigEndian(0);
}

// The start of a JPEG: an APP0 segment, a comment, then the frame header.
std::string jpegHeader(unsigned width, unsigned height, char frame = '\xC2') {
    std::string out("\xFF\xD8\xFF\xE0\x00\x10JFIF\0\x01\x01\0\0\x01\0\x01\0\0", 20);
    out += std::string("\xFF\xFE\x00\x05hi\x00", 7);
    out += std::string("\xFF", 1) + frame + std::string("\x00\x11\x08", 3);
    out += {char(height >> 8), char(height), char(width >> 8), char(width)};
    return out + std::string(12, '\x01');
}

TEST(PictureSize, TheHeaderGivesTheSizeAndTheBoundRefusesGiants) {
    const struct {
        const char* label;
        std::string bytes;
        int width, height;  // 0 when refused
        const char* says;
    } cases[] = {
        {"a PNG", pngHeader(4608, 607), 4608, 607, ""},
        {"a PNG at the bound", pngHeader(8192, 4096), 8192, 4096, ""},
        {"a JPEG, frame after other segments", jpegHeader(640, 480), 640, 480, ""},
        {"a baseline JPEG", jpegHeader(33, 7, '\xC0'), 33, 7, ""},
        {"the 30000 x 30000 PNG", pngHeader(30000, 30000), 0, 0,
         "30000 x 30000 pixels, more than 8192 on a side"},
        {"a long strip", pngHeader(9000, 1), 0, 0, "more than 8192 on a side"},
        {"too many pixels in all", pngHeader(8000, 8000), 0, 0, "pixels in all"},
        {"a JPEG beyond the bound", jpegHeader(65535, 65535), 0, 0, "more than 8192 on a side"},
        {"no pixels", pngHeader(0, 10), 0, 0, "0 x 10 pixels"},
        {"a PNG cut short", pngHeader(10, 10).substr(0, 20), 0, 0, "cut short"},
        {"a JPEG cut short", jpegHeader(10, 10).substr(0, 30), 0, 0, "cut short"},
        {"a JPEG without a frame", std::string("\xFF\xD8\xFF\xDA\x00\x02", 6), 0, 0,
         "without a frame header"},
        {"text", "<plist><dict/></plist>", 0, 0, "not a PNG or JPEG picture"},
        {"a GIF", "GIF89a\x01\x00\x01\x00", 0, 0, "not a PNG or JPEG picture"},
        {"nothing", "", 0, 0, "not a PNG or JPEG picture"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        engine::PictureSize size;
        std::string problem;
        const bool ok = engine::readPictureSize(reinterpret_cast<const uint8_t*>(c.bytes.data()),
                                                c.bytes.size(), &size, &problem);
        EXPECT_EQ(ok, c.width > 0) << problem;
        if (ok) {
            EXPECT_EQ(size.width, c.width);
            EXPECT_EQ(size.height, c.height);
        } else {
            EXPECT_NE(problem.find(c.says), std::string::npos) << problem;
        }
    }
}

// A real, valid PNG of 30000 x 30000 one-bit pixels, 3.5 MB on disk: decoding it would take
// gigabytes. It reads as missing, at once.
TEST(PictureDecoder, AGiantPictureIsRefusedBeforeDecoding) {
    TempDir dir;
    const std::string path = dir / "giant.png";
    const std::string script =
        "import struct, sys, zlib\n"
        "def chunk(t, d): return struct.pack('>I', len(d)) + t + d + struct.pack('>I', zlib.crc32(t + d))\n"
        "z = zlib.compressobj(9); row = bytes(1 + 30000 // 8)\n"
        "data = b''.join(z.compress(row) for _ in range(30000)) + z.flush()\n"
        "open(sys.argv[1], 'wb').write(b'\\x89PNG\\r\\n\\x1a\\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', "
        "30000, 30000, 1, 0, 0, 0, 0)) + chunk(b'IDAT', data) + chunk(b'IEND', b''))\n";
    dir.put("giant.py", script);
    ASSERT_EQ(std::system(("python3 " + (dir / "giant.py") + " " + path).c_str()), 0);
    EXPECT_LT(std::filesystem::file_size(path), 4u << 20);
    testing::internal::CaptureStderr();
    const DecodedPicture picture = PictureDecoder::decode(path);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(picture.ok);
    EXPECT_TRUE(picture.texels.empty());
    EXPECT_NE(said.find(path + ": 30000 x 30000 pixels, more than 8192 on a side"), std::string::npos)
        << said;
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
