// The browser build's readers of pictures and fonts (stb) held to the desktop's (SDL_image,
// SDL_ttf): the same texels from every shipped picture, the same line metrics and advances from
// the staged font (so text breaks into the same lines), and the same refusals.
#include <SDL_ttf.h>
#include <dirent.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/render/sdl/PictureDecoder.h"
#include "engine/render/sdl/SdlRenderer.h"
#include "engine/render/web/StbFace.h"
#include "engine/render/web/StbPictures.h"

namespace {

const std::string kAssets = DUSKFALL_SOURCE_DIR "/assets/";

// Adds to the list and never clears it, so that the recursive calls can share it. A directory that
// can't be opened adds nothing and reports nothing; the caller notices by asking for more than 50
// pictures.
void listPictures(const std::string& dir, std::vector<std::string>* out) {
    DIR* d = opendir(dir.c_str());
    if (!d) return;
    while (dirent* e = readdir(d)) {
        const std::string name = e->d_name;
        // Following these two entries would send the recursion round the same directories without
        // end.
        if (name == "." || name == "..") continue;
        const std::string path = dir + "/" + name;
        // The length test comes first so that the subtraction can't wrap on a short name; it also
        // leaves out a file called just ".png".
        if (name.size() > 4 && name.compare(name.size() - 4, 4, ".png") == 0)
            out->push_back(path);
        else if (e->d_type == DT_DIR)
            listPictures(path, out);
    }
    closedir(d);
}

TEST(StbReaders, EveryShippedPictureHasTheDesktopsTexels) {
    ASSERT_TRUE(engine::SdlRenderer::initLibraries());
    std::vector<std::string> pictures;
    listPictures(DUSKFALL_SOURCE_DIR "/assets", &pictures);
    ASSERT_GT(pictures.size(), 50u);
    for (const std::string& path : pictures) {
        std::string problem;
        const engine::DecodedPicture web = engine::decodePictureFile(path, &problem);
        const engine::DecodedPicture desktop = engine::PictureDecoder::decode(path);
        // Success and equal sizes are asserted rather than expected, because the loop below
        // indexes both texel arrays by the same i.
        ASSERT_TRUE(web.ok) << path << ": " << problem;
        ASSERT_TRUE(desktop.ok) << path;
        ASSERT_EQ(web.width, desktop.width) << path;
        ASSERT_EQ(web.height, desktop.height) << path;
        EXPECT_EQ(web.opaque, desktop.opaque) << path;
        // The desktop colours fully transparent texels after their neighbours; those show nothing.
        size_t differing = 0;
        for (size_t i = 0; i < web.texels.size(); ++i) {
            const uint32_t a = web.texels[i], b = desktop.texels[i];
            // Alpha is the top byte. 0x00ffffff and 0x00000000 count as equal since both are fully
            // transparent, while 0x80102030 and 0x80102031 differ. Counting gives one failure per
            // picture instead of one per texel.
            if ((a >> 24) != (b >> 24) || ((a >> 24) != 0 && a != b)) ++differing;
        }
        EXPECT_EQ(differing, 0u) << path;
    }
}

TEST(StbReaders, PicturesBeyondTheBoundOrNotPngOrJpegAreRefused) {
    // A PNG signature and header declaring 30000 x 30000 pixels, and nothing else.
    const uint8_t huge[] = {0x89, 'P',  'N',  'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R', 0,
                            0,    0x75, 0x30, 0,   0,    0x75, 0x30, 8,    6, 0, 0, 0,  0,   0,   0,   0};
    const uint8_t gif[] = {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0, ';'};
    struct Case {
        const char* what;
        const uint8_t* data;
        size_t size;
    } cases[] = {{"too large", huge, sizeof huge}, {"a GIF", gif, sizeof gif}, {"empty", huge, 0}};
    // The empty row passes a valid pointer with size 0, so the length alone has to cause the
    // refusal. The message starts out blank for each row, so text in it must come from that row's
    // call.
    for (const Case& c : cases) {
        std::string problem;
        EXPECT_FALSE(engine::decodePictureBytes(c.data, c.size, &problem).ok) << c.what;
        EXPECT_FALSE(problem.empty()) << c.what;
    }
    std::string problem;
    EXPECT_FALSE(engine::decodePictureFile(kAssets + "no-such-picture.png", &problem).ok);
    // A missing file is refused with a message that names it, so a caller can tell which picture
    // failed.
    EXPECT_NE(problem.find("no-such-picture.png"), std::string::npos);
}

TEST(StbReaders, TheStagedFontMeasuresAsOnTheDesktop) {
    ASSERT_TRUE(engine::SdlRenderer::initLibraries());
    const std::string font = kAssets + "fonts/black.ttf";
    const char32_t text[] =
        U"The quick brown fox jumps over the lazy dog, said Song Shan! 0123456789 "
        U"早啊，宋山。你的第一个案子已经来了。那天傍晚，刑警宋山的第一个案子结了。";
    // Both counts run over all six sizes. The check at the end allows one advance in a hundred to
    // differ: out of 600 compared, 6 would pass and 7 would not.
    int compared = 0, differing = 0;
    for (int size : {16, 20, 24, 30, 36, 48}) {
        TTF_Font* sdl = TTF_OpenFont(font.c_str(), size);
        ASSERT_NE(sdl, nullptr) << size;
        // Hinting affects the advances, so it has to be set before anything is measured.
        TTF_SetFontHinting(sdl, TTF_HINTING_LIGHT);  // as the desktop's fonts
        std::string problem;
        auto stb = engine::StbFace::open(font, size, &problem);
        ASSERT_NE(stb, nullptr) << problem;
        EXPECT_EQ(stb->getAscent(), float(TTF_FontAscent(sdl))) << size;
        // SDL_ttf gives the descent as a negative number, below the baseline, and StbFace as a
        // positive one, hence the sign change.
        EXPECT_EQ(stb->getDescent(), float(-TTF_FontDescent(sdl))) << size;
        EXPECT_EQ(stb->getLineHeight(), float(TTF_FontLineSkip(sdl))) << size;
        // Each char32_t is a whole code point, so the Chinese characters need no decoding; the
        // literal's closing zero ends the loop.
        for (const char32_t* c = text; *c; ++c) {
            int minX, maxX, minY, maxY, advance;
            ASSERT_EQ(TTF_GlyphMetrics32(sdl, Uint32(*c), &minX, &maxX, &minY, &maxY, &advance), 0);
            engine::StbFace::GlyphImage glyph;
            ASSERT_TRUE(stb->renderGlyph(*c, &glyph)) << size << " U+" << std::hex << unsigned(*c);
            ++compared;
            // A differing advance is only counted, while a glyph that either side can't supply
            // ends the test at once.
            if (glyph.advance != float(advance)) ++differing;
        }
        TTF_CloseFont(sdl);
    }
    // Hinting rounds a rare advance the other way; a line of text keeps within a pixel or two.
    EXPECT_LE(differing * 100, compared) << differing << " of " << compared << " advances differ";
}

TEST(StbReaders, AFileThatIsNoFontIsRefused) {
    std::string problem;
    EXPECT_EQ(engine::StbFace::open(kAssets + "globalValue.xml", 20, &problem), nullptr);
    EXPECT_FALSE(problem.empty());
    // Three bytes are too few to hold even a font's header; the result is null, as for the file
    // above.
    EXPECT_EQ(engine::StbFace::fromBytes({1, 2, 3}, 20, &problem), nullptr);
}

}  // namespace
