// Glyph rasterising and atlas packing for SDL_ttf faces.
#include "engine/render/sdl/SdlFont.h"

#include <algorithm>
#include <cstring>

#include "engine/base/Log.h"
#include "engine/render/sdl/SdlRenderer.h"
#include "engine/render/sdl/SdlTexture.h"

namespace engine {

namespace {
constexpr int kPadding = 1;  // keeps neighbours from bleeding in under filtering
}

TTF_Font* SdlFont::openFace(const std::string& fullPath, int pixelSize, std::string* problem) {
    TTF_Font* font = TTF_OpenFont(fullPath.c_str(), pixelSize);
    if (!font) {
        if (problem) *problem = std::string("not a font: ") + TTF_GetError();
        return nullptr;
    }
    // A glyph is drawn into a bitmap as tall as the face's lines: a damaged face that claims lines
    // of thousands of pixels would take gigabytes for one letter.
    const int height = TTF_FontHeight(font);
    if (height <= 0 || height > std::max(kPageSize, 4 * pixelSize)) {
        if (problem)
            *problem = "a damaged font: lines " + std::to_string(height) + " pixels high at size " +
                       std::to_string(pixelSize);
        TTF_CloseFont(font);
        return nullptr;
    }
    return font;
}

std::string SdlFont::problemWith(const std::string& fullPath) {
    if (!SdlRenderer::initLibraries()) return "the font library did not start";
    std::string problem;
    // The size of the game's everyday labels.
    if (TTF_Font* font = openFace(fullPath, 24, &problem)) TTF_CloseFont(font);
    return problem;
}

SdlFont* SdlFont::open(SdlRenderer* renderer, const std::string& fullPath, int pixelSize) {
    if (pixelSize < 1) pixelSize = 1;
    std::string problem;
    TTF_Font* font = openFace(fullPath, pixelSize, &problem);
    if (!font) {
        logOnce("ASSET", fullPath + ": " + problem);
        return nullptr;
    }
    auto* f = new SdlFont(renderer, font, pixelSize);
    f->autorelease();
    return f;
}

SdlFont::SdlFont(SdlRenderer* renderer, TTF_Font* font, int pixelSize)
    : Font(pixelSize), renderer_(renderer), font_(font) {
    TTF_SetFontHinting(font_, TTF_HINTING_LIGHT);
    ascent_ = float(TTF_FontAscent(font_));
    descent_ = float(-TTF_FontDescent(font_));
    lineHeight_ = float(TTF_FontLineSkip(font_));
}

SdlFont::~SdlFont() {
    for (SdlTexture* page : pages_) page->release();
    if (font_) TTF_CloseFont(font_);
}

const Glyph* SdlFont::getGlyph(char32_t codePoint) {
    auto it = glyphs_.find(codePoint);
    if (it != glyphs_.end()) return &it->second;
    if (missing_.count(codePoint)) return nullptr;
    Glyph glyph;
    if (!TTF_GlyphIsProvided32(font_, Uint32(codePoint)) || !renderGlyph(codePoint, &glyph)) {
        missing_[codePoint] = true;
        return nullptr;
    }
    return &glyphs_.emplace(codePoint, glyph).first->second;
}

float SdlFont::getKerning(char32_t previous, char32_t next) {
    if (!TTF_GetFontKerning(font_)) return 0;
    return float(TTF_GetFontKerningSizeGlyphs32(font_, Uint32(previous), Uint32(next)));
}

bool SdlFont::renderGlyph(char32_t codePoint, Glyph* glyph) {
    int minX = 0, maxX = 0, minY = 0, maxY = 0, advance = 0;
    if (TTF_GlyphMetrics32(font_, Uint32(codePoint), &minX, &maxX, &minY, &maxY, &advance) != 0) return false;
    // A glyph wider than an atlas page could not be kept anyway; a damaged face can claim any width.
    if (maxX - minX > kPageSize || advance > kPageSize || advance < -kPageSize) return false;
    glyph->advance = float(advance);

    SDL_Color white{255, 255, 255, 255};
    SDL_Surface* rendered = TTF_RenderGlyph32_Blended(font_, Uint32(codePoint), white);
    if (!rendered) return true;  // nothing to draw (a space): a glyph with an advance only
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(rendered);
    if (!rgba) return true;

    // SDL_ttf lays the glyph in a box whose top is the ascent line and whose left edge is the pen
    // position, moved left by any negative bearing. Trim the empty margins so the atlas keeps
    // only inked pixels, and keep the offsets of what is left.
    const int w = rgba->w, h = rgba->h;
    const auto* pixels = static_cast<const uint8_t*>(rgba->pixels);
    int left = w, right = -1, top = h, bottom = -1;
    for (int y = 0; y < h; ++y) {
        const uint8_t* row = pixels + y * rgba->pitch;
        for (int x = 0; x < w; ++x) {
            if (row[x * 4 + 3] != 0) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    if (right < 0) {
        SDL_FreeSurface(rgba);
        return true;
    }
    const int gw = right - left + 1, gh = bottom - top + 1;
    SdlTexture* page = nullptr;
    SDL_Rect where{};
    if (allocate(gw, gh, &page, &where)) {
        std::vector<uint8_t> bitmap(size_t(gw) * gh * 4);
        for (int y = 0; y < gh; ++y)
            std::memcpy(&bitmap[size_t(y) * gw * 4], pixels + (top + y) * rgba->pitch + left * 4,
                        size_t(gw) * 4);
        page->update(where, bitmap.data(), gw * 4);
        glyph->texture = page;
        glyph->textureRect = Rect(float(where.x), float(where.y), float(gw), float(gh));
        glyph->width = float(gw);
        glyph->height = float(gh);
        glyph->bearingX = float(std::min(minX, 0) + left);
        glyph->bearingY = ascent_ - float(top);
    }
    SDL_FreeSurface(rgba);
    return true;
}

bool SdlFont::allocate(int w, int h, SdlTexture** page, SDL_Rect* where) {
    if (w + 2 * kPadding > kPageSize || h + 2 * kPadding > kPageSize) return false;
    if (!pages_.empty() && shelfX_ + w + kPadding > kPageSize) {
        shelfX_ = kPadding;
        shelfY_ += shelfHeight_ + kPadding;
        shelfHeight_ = 0;
    }
    if (pages_.empty() || shelfY_ + h + kPadding > kPageSize) {
        SdlTexture* fresh = renderer_ ? renderer_->createBlankTexture(kPageSize, kPageSize) : nullptr;
        if (!fresh) return false;
        fresh->retain();
        pages_.push_back(fresh);
        shelfX_ = kPadding;
        shelfY_ = kPadding;
        shelfHeight_ = 0;
    }
    *page = pages_.back();
    *where = SDL_Rect{shelfX_, shelfY_, w, h};
    shelfX_ += w + kPadding;
    shelfHeight_ = std::max(shelfHeight_, h);
    return true;
}

}  // namespace engine
