// stb_truetype faces measured like SDL_ttf's.
#include "engine/render/web/StbFace.h"

#include <algorithm>
#include <cmath>

#include "engine/render/web/FileBytes.h"

#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#include "stb_truetype.h"

namespace engine {

struct StbFace::Info {
    stbtt_fontinfo font;
};

namespace {

std::unique_ptr<StbFace> fail(std::string* problem, const std::string& why) {
    if (problem) *problem = why;
    return nullptr;
}

}  // namespace

std::unique_ptr<StbFace> StbFace::open(const std::string& fullPath, int pixelSize, std::string* problem) {
    std::vector<uint8_t> bytes;
    if (!readFileBytes(fullPath, kMostFileBytes, &bytes, problem)) return nullptr;
    std::unique_ptr<StbFace> face = fromBytes(std::move(bytes), pixelSize, problem);
    // Only the reasons from fromBytes get the path put in front; readFileBytes has already named
    // it in its own.
    if (!face && problem) *problem = fullPath + ": " + *problem;
    return face;
}

std::unique_ptr<StbFace> StbFace::fromBytes(std::vector<uint8_t> bytes, int pixelSize, std::string* problem) {
    if (bytes.size() < 12) return fail(problem, "not a font");
    if (bytes.size() > kMostFileBytes) return fail(problem, "a font file larger than 64 MiB");
    // Negative when the bytes are no font; 0 for a plain .ttf, and where the first face starts for
    // a collection.
    const int offset = stbtt_GetFontOffsetForIndex(bytes.data(), 0);
    if (offset < 0 || size_t(offset) >= bytes.size()) return fail(problem, "not a font");
    auto info = std::make_unique<Info>();
    if (!stbtt_InitFont(&info->font, bytes.data(), offset)) return fail(problem, "not a font");
    // A size of 0 or less becomes 1, which keeps the scale above zero. The line height is known
    // only once the constructor has measured the face, so its check has to follow: up to size 128
    // the limit is 512 pixels, at size 200 it is 800.
    std::unique_ptr<StbFace> face(new StbFace(std::move(bytes), std::move(info), std::max(1, pixelSize)));
    // The desktop refuses the same: a face whose lines would be absurdly high for its size.
    if (face->lineHeight_ <= 0 || face->lineHeight_ > float(std::max(kMostGlyphSide, 4 * face->pixelSize_)))
        return fail(problem, "a damaged font: lines " + std::to_string(int(face->lineHeight_)) +
                                 " pixels high at size " + std::to_string(face->pixelSize_));
    return face;
}

StbFace::StbFace(std::vector<uint8_t> bytes, std::unique_ptr<Info> info, int pixelSize)
    : bytes_(std::move(bytes)), info_(std::move(info)), pixelSize_(pixelSize) {
    // stbtt_InitFont keeps pointers into the bytes; a vector's buffer does not move with it.
    info_->font.data = bytes_.data();
    // Pixels per font unit: a face of 1000 units per em at size 20 gets 0.02.
    scale_ = stbtt_ScaleForMappingEmToPixels(&info_->font, float(pixelSize_));
    int ascent = 0, descent = 0, lineGap = 0;
    stbtt_GetFontVMetrics(&info_->font, &ascent, &descent, &lineGap);
    // As FreeType scales the horizontal header and SDL_ttf rounds it up to whole pixels.
    ascent_ = std::ceil(float(ascent) * scale_);
    // The font's descent is negative below the baseline, and the sign turns after rounding: -210
    // units at 0.02 are -4.2, rounded up to -4, stored as 4.
    descent_ = -std::ceil(float(descent) * scale_);
    // Rounded once over the sum, so it can differ from ascent plus descent: 895 and -210 units
    // with no gap at 0.02 give 18 and 4, but a line of 23.
    lineHeight_ = std::ceil(float(ascent - descent + lineGap) * scale_);
}

// Defined here, where Info is complete, because unique_ptr cannot delete a type that the header
// only declares.
StbFace::~StbFace() = default;

bool StbFace::hasGlyph(char32_t codePoint) const {
    // Index 0 is the face's missing-glyph entry, so it means that the code point is not mapped.
    return stbtt_FindGlyphIndex(&info_->font, int(codePoint)) != 0;
}

bool StbFace::renderGlyph(char32_t codePoint, GlyphImage* out) const {
    const int glyph = stbtt_FindGlyphIndex(&info_->font, int(codePoint));
    if (glyph == 0) return false;
    int advance = 0, leftBearing = 0;
    stbtt_GetGlyphHMetrics(&info_->font, glyph, &advance, &leftBearing);
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetGlyphBitmapBox(&info_->font, glyph, scale_, scale_, &x0, &y0, &x1, &y1);
    // Measured on the untrimmed box, before any bitmap is allocated. Up to here `out` is
    // untouched, so a false return leaves the caller's image as it was.
    if (x1 - x0 > kMostGlyphSide || y1 - y0 > kMostGlyphSide) return false;
    *out = GlyphImage();
    out->advance = std::round(float(advance) * scale_);
    const int w = std::max(0, x1 - x0), h = std::max(0, y1 - y0);
    if (w == 0 || h == 0) return true;  // nothing to draw: an advance only
    std::vector<uint8_t> coverage(size_t(w) * h);
    stbtt_MakeGlyphBitmap(&info_->font, coverage.data(), w, h, w, scale_, scale_, glyph);
    // Trim the empty margins, as the desktop's glyphs keep only inked pixels.
    int left = w, right = -1, top = h, bottom = -1;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (coverage[size_t(y) * w + x] != 0) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    // The box had an area but no pixel got coverage. The starting values of the four edges are no
    // real bounds, so the image stays 0 x 0 with its advance.
    if (right < 0) return true;
    out->width = right - left + 1;
    out->height = bottom - top + 1;
    out->bearingX = float(x0 + left);
    // The box counts y downwards from the baseline, the bearing upwards: y0 = -14 with one empty
    // row trimmed gives 13.
    out->bearingY = float(-(y0 + top));
    // Fills colour and alpha alike with 255; the loop then overwrites only each fourth byte with
    // the coverage.
    out->rgba.assign(size_t(out->width) * out->height * 4, 255);
    for (int y = 0; y < out->height; ++y)
        for (int x = 0; x < out->width; ++x)
            out->rgba[(size_t(y) * out->width + x) * 4 + 3] = coverage[size_t(top + y) * w + left + x];
    return true;
}

float StbFace::getKerning(char32_t previous, char32_t next) const {
    // Rounded to whole pixels like the advances, so small pairs vanish: at 0.02, -30 units become
    // -1 pixel and -20 become 0.
    return std::round(float(stbtt_GetCodepointKernAdvance(&info_->font, int(previous), int(next))) * scale_);
}

}  // namespace engine
