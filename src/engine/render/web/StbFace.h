// A TrueType face (a .ttf, or the first face of a .ttc) at one pixel size, read with stb_truetype
// for platforms without SDL_ttf (the browser). It measures as SDL_ttf does (one em is `pixelSize`
// pixels; ascent, descent and line skip rounded up from the face's horizontal header; advances
// rounded to whole pixels), so text breaks into the same lines as on the desktop, and renders each
// glyph white with its coverage in alpha, trimmed to its inked pixels.
//
// stb_truetype trusts the file it reads: only the game's own staged font is opened with it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class StbFace {
public:
    /// Glyph bitmaps larger than this on a side are not drawn (as the desktop's atlas page).
    static constexpr int kMostGlyphSide = 512;
    /// Font files larger than this are not read.
    static constexpr size_t kMostFileBytes = size_t(64) << 20;

    struct GlyphImage {
        int width = 0, height = 0;  // 0 x 0 for a glyph that draws nothing (a space)
        std::vector<uint8_t> rgba;  // white, coverage in alpha, rows top first
        float bearingX = 0;         // pixels from the pen to the bitmap's left edge
        float bearingY = 0;         // pixels from the baseline up to the bitmap's top edge
        float advance = 0;          // pen advance in whole pixels
    };

    /// Null, with the reason in `problem` (when given), when the file cannot be read as a face.
    static std::unique_ptr<StbFace> open(const std::string& fullPath, int pixelSize,
                                         std::string* problem = nullptr);
    static std::unique_ptr<StbFace> fromBytes(std::vector<uint8_t> bytes, int pixelSize,
                                              std::string* problem = nullptr);
    ~StbFace();

    int getPixelSize() const { return pixelSize_; }
    float getAscent() const { return ascent_; }    // pixels above the baseline
    float getDescent() const { return descent_; }  // pixels below it (positive)
    float getLineHeight() const { return lineHeight_; }
    bool hasGlyph(char32_t codePoint) const;
    /// False when the face has no glyph for the code point or it is larger than the bound.
    bool renderGlyph(char32_t codePoint, GlyphImage* out) const;
    /// Extra pen advance in pixels between two glyphs (the face's kerning table).
    float getKerning(char32_t previous, char32_t next) const;

private:
    struct Info;
    StbFace(std::vector<uint8_t> bytes, std::unique_ptr<Info> info, int pixelSize);

    std::vector<uint8_t> bytes_;  // stb_truetype reads the face from here for as long as it lives
    std::unique_ptr<Info> info_;
    int pixelSize_;
    float scale_ = 1;
    float ascent_ = 0, descent_ = 0, lineHeight_ = 0;
};

}  // namespace engine
