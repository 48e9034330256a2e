// A TTF face at one pixel size with its glyph cache, owned by a renderer backend.
#pragma once

#include <string>

#include "engine/base/Math.h"
#include "engine/base/Ref.h"

namespace engine {

class Texture;

struct Glyph {
    Texture* texture = nullptr;   // atlas page; null for glyphs that draw nothing (space)
    Rect textureRect;             // pixels in the page
    float bearingX = 0;           // pixels from the pen to the bitmap's left edge
    float bearingY = 0;           // pixels from the baseline up to the bitmap's top edge
    float width = 0, height = 0;  // bitmap size in pixels
    float advance = 0;            // pen advance in pixels
};

class Font : public Ref {
public:
    /// Null when the face has no glyph for the code point.
    virtual const Glyph* getGlyph(char32_t codePoint) = 0;
    virtual float getAscent() const = 0;   // pixels above the baseline
    virtual float getDescent() const = 0;  // pixels below it (positive)
    virtual float getLineHeight() const = 0;
    /// Extra pen advance in pixels between two glyphs (negative pulls them together).
    virtual float getKerning(char32_t /*previous*/, char32_t /*next*/) { return 0; }
    int getPixelSize() const { return pixelSize_; }

protected:
    explicit Font(int pixelSize) : pixelSize_(pixelSize) {}

private:
    int pixelSize_;
};

}  // namespace engine
