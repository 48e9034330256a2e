// A TTF face (SDL_ttf) at one pixel size. Glyphs are rendered on first use, white with their
// coverage in alpha, and packed into shared atlas pages; labels tint them per vertex.
#pragma once

#include <SDL_ttf.h>

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/Font.h"

namespace engine {

class SdlRenderer;
class SdlTexture;

class SdlFont : public Font {
public:
    static constexpr int kPageSize = 512;

    /// Autoreleased, or null (said once on stderr) when the file cannot be opened as a face or is
    /// a damaged one.
    static SdlFont* open(SdlRenderer* renderer, const std::string& fullPath, int pixelSize);
    /// Why the game would refuse the font file, or "" when it would use it.
    static std::string problemWith(const std::string& fullPath);
    ~SdlFont() override;

    const Glyph* getGlyph(char32_t codePoint) override;
    float getAscent() const override { return ascent_; }
    float getDescent() const override { return descent_; }
    float getLineHeight() const override { return lineHeight_; }
    float getKerning(char32_t previous, char32_t next) override;
    size_t getPageCount() const { return pages_.size(); }

private:
    SdlFont(SdlRenderer* renderer, TTF_Font* font, int pixelSize);
    static TTF_Font* openFace(const std::string& fullPath, int pixelSize, std::string* problem);
    bool renderGlyph(char32_t codePoint, Glyph* glyph);
    /// Finds room for a w x h bitmap, opening a new page when the current one is full.
    bool allocate(int w, int h, SdlTexture** page, SDL_Rect* where);

    SdlRenderer* renderer_;
    TTF_Font* font_;
    float ascent_ = 0, descent_ = 0, lineHeight_ = 0;
    std::unordered_map<char32_t, Glyph> glyphs_;
    std::unordered_map<char32_t, bool> missing_;
    std::vector<SdlTexture*> pages_;  // retained
    int shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0;
};

}  // namespace engine
