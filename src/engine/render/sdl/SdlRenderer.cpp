// SDL_Renderer backend.
#include "engine/render/sdl/SdlRenderer.h"

#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>

#ifdef __linux__
#include <unistd.h>
#endif
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "engine/base/Log.h"
#include "engine/files/WholeFile.h"
#include "engine/render/sdl/PictureDecoder.h"
#include "engine/render/sdl/SdlFont.h"
#include "engine/render/sdl/SdlTexture.h"
#include "engine/render/sdl/SoftwareBlitter.h"

namespace engine {

bool SdlRenderer::initLibraries() {
    // SDL_ttf and SDL_image keep process-wide state; they are set up once and never torn down,
    // so fonts and textures freed late (static caches, test teardown) stay valid to free.
    static bool ok = [] {
#ifdef __GLIBC__
        // Pictures take megabytes each. Once one is freed, glibc raises its threshold for giving
        // big blocks their own mappings to that size, and later pictures then come from its
        // heaps, which seldom give freed memory back: the process would grow with every location
        // visited. A fixed threshold keeps each picture in a mapping of its own, returned to the
        // system when the picture goes.
        mallopt(M_MMAP_THRESHOLD, kOwnMappingBytes);
#endif
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
        if (TTF_WasInit() == 0 && TTF_Init() != 0) {
            logLine("RENDER", std::string("SDL_ttf: ") + TTF_GetError());
            return false;
        }
        IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
        return true;
    }();
    return ok;
}

std::unique_ptr<SdlRenderer> SdlRenderer::createOffscreen(int width, int height) {
    if (!initLibraries() || width <= 0 || height <= 0) return nullptr;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) {
        logLine("RENDER", std::string("offscreen surface: ") + SDL_GetError());
        return nullptr;
    }
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    if (!renderer) {
        logLine("RENDER", std::string("software renderer: ") + SDL_GetError());
        SDL_FreeSurface(surface);
        return nullptr;
    }
    return std::unique_ptr<SdlRenderer>(new SdlRenderer(renderer, surface, nullptr));
}

SdlRenderer::WindowDrawing SdlRenderer::chooseWindowDrawing() {
    if (const char* asked = SDL_getenv("DUSKFALL_RENDERER")) {
        if (SDL_strcasecmp(asked, "software") == 0) return WindowDrawing::SOFTWARE;
        if (SDL_strcasecmp(asked, "gpu") == 0) return WindowDrawing::GPU;
        logOnce("RENDER", std::string("DUSKFALL_RENDERER is \"gpu\" or \"software\", not \"") + asked + "\"");
    }
#ifdef __linux__
    // Without a device that renders (a DRM render node, or NVIDIA's own driver), OpenGL would be
    // emulated on the CPU, slower than our blitter. Display-only devices (a virtual machine's
    // plain frame buffer) have no render node.
    for (const char* device : {"/dev/dri/renderD128", "/dev/dri/renderD129", "/dev/nvidia0"})
        if (access(device, F_OK) == 0) return WindowDrawing::GPU_IF_HARDWARE;
    return WindowDrawing::SOFTWARE;
#else
    return WindowDrawing::GPU_IF_HARDWARE;
#endif
}

bool SdlRenderer::isCpuEmulation(const char* glRenderer) {
    if (!glRenderer) return false;
    std::string name(glRenderer);
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    for (const char* cpu : {"llvmpipe", "softpipe", "swrast", "software rasterizer", "basic render driver"})
        if (name.find(cpu) != std::string::npos) return true;
    return false;
}

namespace {

/// The GL_RENDERER string of an OpenGL renderer's context (current once SDL made the renderer);
/// null for other renderers.
const char* glRendererName(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) != 0 || !info.name || std::strncmp(info.name, "opengl", 6) != 0)
        return nullptr;
    using GetString = const unsigned char* (*)(unsigned);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    constexpr unsigned kGlRenderer = 0x1F01;
    return getString ? reinterpret_cast<const char*>(getString(kGlRenderer)) : nullptr;
}

}  // namespace

std::unique_ptr<SdlRenderer> SdlRenderer::createForWindow(SDL_Window* window, bool vsync,
                                                          WindowDrawing drawing) {
    if (!initLibraries() || !window) return nullptr;
    if (drawing == WindowDrawing::SOFTWARE) {
        // SDL would otherwise open an OpenGL context just to decide how to show window pixels.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        // SDL's software renderer of a window follows the window's surface as it is remade at
        // each change of size; clears and read-back go through it, triangles through our blitter.
        SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
        SDL_Surface* pixels = renderer ? SDL_GetWindowSurface(window) : nullptr;
        if (pixels && SoftwareBlitter::canDrawInto(pixels))
            return std::unique_ptr<SdlRenderer>(new SdlRenderer(renderer, nullptr, window, true));
        if (renderer) SDL_DestroyRenderer(renderer);
        logLine("RENDER", std::string("window pixels cannot be drawn directly, trying SDL: ") +
                              (pixels ? SDL_GetPixelFormatName(pixels->format->format) : SDL_GetError()));
    }
    Uint32 flags =
        SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE | (vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, flags);
    if (renderer && drawing == WindowDrawing::GPU_IF_HARDWARE) {
        // A render node does not promise a GPU that draws (a virtual machine's may hand OpenGL to
        // Mesa's CPU rasteriser): that would be slower than our own and cost its start-up.
        const char* name = glRendererName(renderer);
        if (isCpuEmulation(name)) {
            logLine("RENDER", std::string("OpenGL is drawn by the CPU here (") + name +
                                  "): drawing the window ourselves");
            SDL_DestroyRenderer(renderer);
            return createForWindow(window, vsync, WindowDrawing::SOFTWARE);
        }
    }
    if (!renderer)
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
    if (!renderer) {
        logLine("RENDER", std::string("window renderer: ") + SDL_GetError());
        return nullptr;
    }
    return std::unique_ptr<SdlRenderer>(new SdlRenderer(renderer, nullptr, window));
}

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, SDL_Surface* surface, SDL_Window* window, bool windowSurface)
    : renderer_(renderer), surface_(surface), window_(window), windowSurface_(windowSurface) {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_RendererInfo info{};
    software_ = surface_ != nullptr || windowSurface_ ||
                (SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE));
}

SdlRenderer::~SdlRenderer() {
    fonts_.clear();
    textures_.clear();
    // Whatever is still held elsewhere loses its SDL side before SDL_DestroyRenderer frees it.
    auto live = liveTextures_;
    for (SdlTexture* t : live) t->detach();
    liveTextures_.clear();
    if (frame_) SDL_DestroyTexture(frame_);
    SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
}

void SdlRenderer::bleedIntoTransparent(SDL_Surface* picture) {
    // Filtering mixes a drawn pixel with its transparent neighbours; with their colour left black
    // the edges of scaled pictures darken. Give each fully transparent pixel next to a drawn one
    // the mean colour of those neighbours (alpha stays 0, so nothing new shows).
    const SDL_PixelFormat* f = picture->format;
    const int w = picture->w, h = picture->h, stride = picture->pitch / 4;
    auto* px = static_cast<uint32_t*>(picture->pixels);
    const std::vector<uint32_t> source(px, px + size_t(stride) * h);
    const uint32_t shifts[3] = {f->Rshift, f->Gshift, f->Bshift};
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            uint32_t& p = px[size_t(y) * stride + x];
            if (p & f->Amask) continue;
            uint32_t sum[3] = {0, 0, 0}, n = 0;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    int nx = x + dx, ny = y + dy;
                    if ((dx == 0 && dy == 0) || nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
                    const uint32_t q = source[size_t(ny) * stride + nx];
                    if (!(q & f->Amask)) continue;
                    for (int c = 0; c < 3; ++c) sum[c] += (q >> shifts[c]) & 0xFF;
                    ++n;
                }
            if (n == 0) continue;
            p &= f->Amask;
            for (int c = 0; c < 3; ++c) p |= (sum[c] / n) << shifts[c];
        }
    }
}

Texture* SdlRenderer::getTexture(const std::string& fullPath) {
    return textures_.get(fullPath, [this](const std::string& path) -> Texture* {
        PictureSize size;
        std::string problem;
        if (readPictureFileSize(path, &size, &problem)) {
            // Read on a worker thread; taken in by a later frame, or by the first draw.
            SdlTexture* result = SdlTexture::create(this, nullptr, size.width, size.height);
            result->setLoading(PictureDecoder::shared().start(path));
            loading_.push_back({result, path});
            return result;
        }
        DecodedPicture picture = PictureDecoder::shared().take(path);
        if (!picture.ok) return nullptr;
        SdlTexture* result = SdlTexture::create(this, nullptr, picture.width, picture.height);
        takeIn(result, std::move(picture), path);
        return result;
    });
}

void SdlRenderer::takeIn(SdlTexture* texture, DecodedPicture picture, const std::string& path) {
    if (!picture.ok || picture.width != texture->getPixelsWide() ||
        picture.height != texture->getPixelsHigh()) {
        // The texture stays empty: its sprites keep their size and draw nothing.
        logOnce("ASSET", "cannot read image " + path);
        return;
    }
    texture->setOpaque(picture.opaque);
    const int w = picture.width, h = picture.height;
    if (blitsEverything()) {
        // Our blitter reads the texels itself; SDL keeps no copy of its own.
        texture->setTexels(std::move(picture.texels));
        texture->setMipmapped(true);
    } else if (SDL_Texture* sdlTexture =
                   SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h)) {
        SDL_UpdateTexture(sdlTexture, nullptr, picture.texels.data(), w * 4);
        SDL_SetTextureBlendMode(sdlTexture, SDL_BLENDMODE_BLEND);
        texture->setSdlTexture(sdlTexture);
    } else {
        logOnce("RENDER", "cannot make a texture of " + path + ": " + SDL_GetError());
    }
}

void SdlRenderer::finishLoading(SdlTexture* texture, bool wait) {
    if (!texture->isLoading() || (!wait && !texture->isLoaded())) return;
    auto it = std::find_if(loading_.begin(), loading_.end(),
                           [texture](const Loading& l) { return l.texture == texture; });
    const std::string path = it != loading_.end() ? it->path : std::string();
    if (it != loading_.end()) loading_.erase(it);
    if (!texture->isLoaded()) PictureDecoder::shared().hurry(path);
    takeIn(texture, texture->takeLoaded(), path);
}

void SdlRenderer::takeFinishedPictures() {
    bool tookAny = false;
    for (size_t i = 0; i < loading_.size();) {
        SdlTexture* texture = loading_[i].texture;
        if (texture->isLoaded()) {
            finishLoading(texture, false);
            tookAny = true;
        } else {
            ++i;
        }
    }
    if (tookAny) textures_.trim();
}

void SdlRenderer::sceneShown() {
    textures_.nextScene();
}

void SdlRenderer::unregisterTexture(SdlTexture* texture) {
    liveTextures_.erase(texture);
    loading_.erase(std::remove_if(loading_.begin(), loading_.end(),
                                  [texture](const Loading& l) { return l.texture == texture; }),
                   loading_.end());
}

Texture* SdlRenderer::createTexture(const uint8_t* rgba, int width, int height) {
    if (!rgba || width <= 0 || height <= 0) return nullptr;
    if (blitsEverything()) {
        SdlTexture* result = SdlTexture::create(this, nullptr, width, height);
        result->setTexels(packRgba(rgba, size_t(width) * size_t(height)));
        return result;
    }
    SDL_Texture* texture =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, width, height);
    if (!texture) return nullptr;
    SDL_UpdateTexture(texture, nullptr, rgba, width * 4);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    return SdlTexture::create(this, texture, width, height);
}

SdlTexture* SdlRenderer::createBlankTexture(int width, int height) {
    // Transparent white: glyphs are white, so filtering at their edges blends towards white, not
    // into a dark fringe.
    std::vector<uint8_t> clear(size_t(width) * height * 4, 255);
    for (size_t i = 3; i < clear.size(); i += 4) clear[i] = 0;
    return static_cast<SdlTexture*>(createTexture(clear.data(), width, height));
}

Font* SdlRenderer::getFont(const std::string& fullPath, int pixelSize) {
    return fonts_.get(fullPath, pixelSize, [this](const std::string& path, int size) -> Font* {
        return SdlFont::open(this, path, size);
    });
}

void SdlRenderer::purgeCaches() {
    fonts_.clear();
    purgePictures();
}

void SdlRenderer::purgePictures() {
    textures_.clear();
    PictureDecoder::shared().clear();
}

bool SdlRenderer::blitsEverything() const {
    return SoftwareBlitter::canDrawInto(pixelTarget());
}

SDL_Surface* SdlRenderer::pixelTarget() const {
    if (surface_) return surface_;
    // The window's surface is made anew when the window changes size; SDL hands out the current one.
    return windowSurface_ ? SDL_GetWindowSurface(window_) : nullptr;
}

namespace {

/// Whether a draw within `box` (frame pixels) comes within a pixel of the whole-pixel `part`.
bool touches(const Rect& box, const SDL_Rect& part) {
    return box.getMaxX() + 1 >= float(part.x) && box.getMinX() - 1 <= float(part.x + part.w) &&
           box.getMaxY() + 1 >= float(part.y) && box.getMinY() - 1 <= float(part.y + part.h);
}

bool touchesAny(const Rect& box, const std::vector<SDL_Rect>& parts) {
    for (const SDL_Rect& part : parts)
        if (touches(box, part)) return true;
    return false;
}

}  // namespace

template <class Draw>
void SdlRenderer::forEachArea(const SDL_Surface* target, const Rect& box, Draw draw) const {
    const SDL_Rect area = clipped_ ? clipPixels_ : SDL_Rect{0, 0, target->w, target->h};
    if (!damaged_) {
        draw(area);
        return;
    }
    for (const SDL_Rect& part : damage_) {
        SDL_Rect inside;
        if (touches(box, part) && SDL_IntersectRect(&area, &part, &inside)) draw(inside);
    }
}

void SdlRenderer::setDamage(const Rect* parts, int count) {
    damaged_ = parts != nullptr;
    damage_.clear();
    if (!parts) return;
    // Only pixels of the frame may be sent to the window (X refuses a rectangle past its edge).
    const Size frame = getOutputSize();
    const SDL_Rect whole{0, 0, int(frame.width), int(frame.height)};
    for (int i = 0; i < count; ++i) {
        const Rect& p = parts[i];
        SDL_Rect r{int(std::floor(p.getMinX())), int(std::floor(p.getMinY())), 0, 0};
        r.w = std::max(0, int(std::ceil(p.getMaxX())) - r.x);
        r.h = std::max(0, int(std::ceil(p.getMaxY())) - r.y);
        if (SDL_IntersectRect(&r, &whole, &r)) damage_.push_back(r);
    }
}

Size SdlRenderer::getOutputSize() const {
    if (surface_) return Size(float(surface_->w), float(surface_->h));
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return Size(float(w), float(h));
}

bool SdlRenderer::ensureFrameTarget() {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    if (w <= 0 || h <= 0) return false;
    if (frame_ && w == frameW_ && h == frameH_) return true;
    if (frame_) SDL_DestroyTexture(frame_);
    frame_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    frameW_ = w;
    frameH_ = h;
    drewFrame_ = false;
    return frame_ != nullptr;
}

void SdlRenderer::beginFrame(const Color4B& clearColor) {
    trianglesDrawn_ = 0;
    if (discardPixels_) return;
    if (!pixelTarget() && ensureFrameTarget()) SDL_SetRenderTarget(renderer_, frame_);
    clipped_ = false;
    SDL_Surface* target = pixelTarget();
    if (damaged_ && target) {
        // Only the damaged parts are drawn again; SDL's clear would wipe everything.
        SDL_RenderFlush(renderer_);
        const Uint32 colour = SDL_MapRGBA(target->format, clearColor.r, clearColor.g, clearColor.b, 255);
        SDL_FillRects(target, damage_.data(), int(damage_.size()), colour);
        return;
    }
    damaged_ = false;
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, clearColor.r, clearColor.g, clearColor.b, clearColor.a);
    SDL_RenderClear(renderer_);
}

namespace {

/// How many texels (of a w x h texture) one pixel steps over, along x or y, whichever is more.
float texelsPerPixel(const Vertex (&corners)[3], float w, float h) {
    const Vertex &a = corners[0], &b = corners[1], &c = corners[2];
    const float area = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
    if (!(std::fabs(area) > 1e-6f)) return 1;
    const float dudx = ((b.u - a.u) * (c.y - a.y) - (c.u - a.u) * (b.y - a.y)) / area * w;
    const float dvdx = ((b.v - a.v) * (c.y - a.y) - (c.v - a.v) * (b.y - a.y)) / area * h;
    const float dudy = ((c.u - a.u) * (b.x - a.x) - (b.u - a.u) * (c.x - a.x)) / area * w;
    const float dvdy = ((c.v - a.v) * (b.x - a.x) - (b.v - a.v) * (c.x - a.x)) / area * h;
    return std::sqrt(std::max(dudx * dudx + dvdx * dvdx, dudy * dudy + dvdy * dvdy));
}

SDL_Vertex midpoint(const SDL_Vertex& a, const SDL_Vertex& b) {
    auto mid = [](Uint8 x, Uint8 y) { return Uint8((int(x) + int(y) + 1) / 2); };
    return SDL_Vertex{{(a.position.x + b.position.x) / 2, (a.position.y + b.position.y) / 2},
                      {mid(a.color.r, b.color.r), mid(a.color.g, b.color.g), mid(a.color.b, b.color.b),
                       mid(a.color.a, b.color.a)},
                      {(a.tex_coord.x + b.tex_coord.x) / 2, (a.tex_coord.y + b.tex_coord.y) / 2}};
}

float longestEdge(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c) {
    auto span = [](const SDL_Vertex& p, const SDL_Vertex& q) {
        return std::max(std::fabs(p.position.x - q.position.x), std::fabs(p.position.y - q.position.y));
    };
    return std::max(span(a, b), std::max(span(b, c), span(c, a)));
}

float longestTexelEdge(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c, float w, float h) {
    auto span = [w, h](const SDL_Vertex& p, const SDL_Vertex& q) {
        return std::max(std::fabs(p.tex_coord.x - q.tex_coord.x) * w,
                        std::fabs(p.tex_coord.y - q.tex_coord.y) * h);
    };
    return std::max(span(a, b), std::max(span(b, c), span(c, a)));
}

}  // namespace

void SdlRenderer::splitForSoftware(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c, float texW,
                                   float texH, int depth) {
    // Pieces wholly outside the frame (the world is wider than the screen) are dropped here, so
    // they are neither cut further nor handed to SDL.
    const float minX = std::min({a.position.x, b.position.x, c.position.x});
    const float maxX = std::max({a.position.x, b.position.x, c.position.x});
    const float minY = std::min({a.position.y, b.position.y, c.position.y});
    const float maxY = std::max({a.position.y, b.position.y, c.position.y});
    if (maxX < cull_.getMinX() || minX > cull_.getMaxX() || maxY < cull_.getMinY() || minY > cull_.getMaxY())
        return;
    if (depth >= 8 || (longestEdge(a, b, c) <= kSoftwareTriangleSpan &&
                       longestTexelEdge(a, b, c, texW, texH) <= kSoftwareTexelSpan)) {
        split_.push_back(a);
        split_.push_back(b);
        split_.push_back(c);
        return;
    }
    SDL_Vertex ab = midpoint(a, b), bc = midpoint(b, c), ca = midpoint(c, a);
    splitForSoftware(a, ab, ca, texW, texH, depth + 1);
    splitForSoftware(ab, b, bc, texW, texH, depth + 1);
    splitForSoftware(ca, bc, c, texW, texH, depth + 1);
    splitForSoftware(ab, bc, ca, texW, texH, depth + 1);
}

bool SdlRenderer::drawAsRectangle(Texture* texture, SDL_Texture* sdlTexture, const Vertex* v, int vertexCount,
                                  const int* indices, int indexCount) {
    if (vertexCount != 4 || (indices && indexCount != 6) || (!indices && vertexCount != 4)) return false;
    // Corners at different depths make a quad in perspective, not a flat rectangle.
    for (int i = 1; i < 4; ++i)
        if (v[i].q != v[0].q) return false;
    // Two triangles covering an axis-aligned rectangle, one colour, texture coordinates that
    // follow x and y alone: the blitter draws that much faster than the triangle filler.
    for (int i = 1; i < 4; ++i)
        if (v[i].r != v[0].r || v[i].g != v[0].g || v[i].b != v[0].b || v[i].a != v[0].a) return false;
    float x0 = v[0].x, x1 = v[0].x, y0 = v[0].y, y1 = v[0].y;
    for (int i = 1; i < 4; ++i) {
        x0 = std::min(x0, v[i].x);
        x1 = std::max(x1, v[i].x);
        y0 = std::min(y0, v[i].y);
        y1 = std::max(y1, v[i].y);
    }
    if (x1 - x0 < 0.5f || y1 - y0 < 0.5f) return false;
    // Corners projected through a camera land a rounding error off the exact rectangle; a
    // thousandth of a pixel is no difference on screen.
    constexpr float kPixelSlack = 1e-3f, kTexelSlack = 1e-6f;
    auto near = [](float a, float b, float slack) { return std::fabs(a - b) <= slack; };
    float uLeft = 0, uRight = 0, vTop = 0, vBottom = 0;
    bool left[4], top[4];
    unsigned corners = 0;
    for (int i = 0; i < 4; ++i) {
        left[i] = near(v[i].x, x0, kPixelSlack);
        top[i] = near(v[i].y, y0, kPixelSlack);
        if (!left[i] && !near(v[i].x, x1, kPixelSlack)) return false;
        if (!top[i] && !near(v[i].y, y1, kPixelSlack)) return false;
        const unsigned corner = 1u << ((top[i] ? 0 : 2) + (left[i] ? 0 : 1));
        if (corners & corner) return false;
        corners |= corner;
        (left[i] ? uLeft : uRight) = v[i].u;
        (top[i] ? vTop : vBottom) = v[i].v;
    }
    for (int i = 0; i < 4; ++i) {
        if (!near(v[i].u, left[i] ? uLeft : uRight, kTexelSlack) ||
            !near(v[i].v, top[i] ? vTop : vBottom, kTexelSlack))
            return false;
    }
    if (indices) {
        // The two triangles must be the two halves of the rectangle, not one triangle twice.
        unsigned used = 0;
        for (int i = 0; i < 6; ++i) {
            if (indices[i] < 0 || indices[i] > 3) return false;
            used |= 1u << indices[i];
        }
        if (used != 0xFu) return false;
    }
    SDL_Surface* target = pixelTarget();
    if (target && SoftwareBlitter::canDrawInto(target)) {
        auto* sdlTex = static_cast<SdlTexture*>(texture);
        if (!sdlTex || !sdlTex->getTexels().empty()) {
            SDL_RenderFlush(renderer_);  // what SDL has queued goes first
            const Color4B tint(v[0].r, v[0].g, v[0].b, v[0].a);
            const Rect box(x0, y0, x1 - x0, y1 - y0);
            if (!sdlTex) {
                forEachArea(target, box, [&](const SDL_Rect& clip) {
                    SoftwareBlitter::fill(target, clip, x0, y0, x1, y1, tint);
                });
            } else {
                const float span =
                    std::max(std::fabs(uRight - uLeft) * float(sdlTex->getPixelsWide()) / (x1 - x0),
                             std::fabs(vBottom - vTop) * float(sdlTex->getPixelsHigh()) / (y1 - y0));
                SoftwareBlitter::Source source;
                source.texels = sdlTex->texelsFor(span, &source.width, &source.height);
                source.opaque = sdlTex->isOpaque();
                const float tw = float(source.width), th = float(source.height);
                forEachArea(target, box, [&](const SDL_Rect& clip) {
                    SoftwareBlitter::blit(target, clip, source, uLeft * tw, vTop * th, uRight * tw,
                                          vBottom * th, x0, y0, x1, y1, tint);
                });
            }
            return true;
        }
    }
    if (texture && !sdlTexture) return false;
    const SDL_FRect dst{x0, y0, x1 - x0, y1 - y0};
    if (!sdlTexture) {
        SDL_SetRenderDrawColor(renderer_, v[0].r, v[0].g, v[0].b, v[0].a);
        SDL_RenderFillRectF(renderer_, &dst);
        return true;
    }
    const float tw = float(texture->getPixelsWide()), th = float(texture->getPixelsHigh());
    int flip = SDL_FLIP_NONE;
    if (uLeft > uRight) {
        std::swap(uLeft, uRight);
        flip |= SDL_FLIP_HORIZONTAL;
    }
    if (vTop > vBottom) {
        std::swap(vTop, vBottom);
        flip |= SDL_FLIP_VERTICAL;
    }
    const SDL_Rect src{int(std::lround(uLeft * tw)), int(std::lround(vTop * th)),
                       int(std::lround((uRight - uLeft) * tw)), int(std::lround((vBottom - vTop) * th))};
    if (src.w <= 0 || src.h <= 0) return false;
    // An opaque picture drawn untinted needs no blending: a plain copy or stretch.
    const bool plain = static_cast<SdlTexture*>(texture)->isOpaque() && v[0].a == 255 && v[0].r == 255 &&
                       v[0].g == 255 && v[0].b == 255;
    if (plain) SDL_SetTextureBlendMode(sdlTexture, SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(sdlTexture, v[0].r, v[0].g, v[0].b);
    SDL_SetTextureAlphaMod(sdlTexture, v[0].a);
    SDL_RenderCopyExF(renderer_, sdlTexture, &src, &dst, 0, nullptr, SDL_RendererFlip(flip));
    SDL_SetTextureColorMod(sdlTexture, 255, 255, 255);
    SDL_SetTextureAlphaMod(sdlTexture, 255);
    if (plain) SDL_SetTextureBlendMode(sdlTexture, SDL_BLENDMODE_BLEND);
    return true;
}

void SdlRenderer::drawTriangles(Texture* texture, const Vertex* vertices, int vertexCount, const int* indices,
                                int indexCount) {
    if (!vertices || vertexCount <= 0) return;
    if (texture) texture->markUsed(textures_.currentScene());
    if (discardPixels_) {
        trianglesDrawn_ += (indices ? indexCount : vertexCount) / 3;
        return;
    }
    SDL_Texture* sdlTexture = nullptr;
    if (texture) {
        auto* t = static_cast<SdlTexture*>(texture);
        finishLoading(t, true);  // a picture still being read is waited for when first drawn
        sdlTexture = t->getSdlTexture();
        if (!sdlTexture && t->getTexels().empty()) return;  // its renderer is gone, or it is unreadable
    }
    if (software_ && drawAsRectangle(texture, sdlTexture, vertices, vertexCount, indices, indexCount)) {
        trianglesDrawn_ += 2;
        return;
    }
    const int count = indices ? indexCount : vertexCount;
    trianglesDrawn_ += count / 3;
    SDL_Surface* target = pixelTarget();
    if (target && SoftwareBlitter::canDrawInto(target) &&
        (!texture || !static_cast<SdlTexture*>(texture)->getTexels().empty())) {
        SDL_RenderFlush(renderer_);  // what SDL has queued goes first
        // A frame redrawn in a few small places skips most triangles at a glance.
        if (damaged_ && !touchesAny(boundsOf(vertices, size_t(vertexCount)), damage_)) return;
        auto* sdlTex = static_cast<SdlTexture*>(texture);
        SoftwareBlitter::Source source;
        if (sdlTex) {
            source.opaque = sdlTex->isOpaque();
            source.forDensity = [sdlTex](float texelsPerPixel) {
                SoftwareBlitter::Source level;
                level.texels = sdlTex->texelsFor(texelsPerPixel, &level.width, &level.height);
                level.opaque = sdlTex->isOpaque();
                return level;
            };
        }
        for (int t = 0; t + 2 < count; t += 3) {
            const int i0 = indices ? indices[t] : t, i1 = indices ? indices[t + 1] : t + 1,
                      i2 = indices ? indices[t + 2] : t + 2;
            if (i0 < 0 || i1 < 0 || i2 < 0 || i0 >= vertexCount || i1 >= vertexCount || i2 >= vertexCount)
                continue;
            const Vertex corners[3] = {vertices[i0], vertices[i1], vertices[i2]};
            if (sdlTex) {
                // Flat triangles draw from one copy of the picture; those in perspective choose
                // row by row (forDensity), starting from the whole picture.
                const bool flat = corners[0].q == corners[1].q && corners[0].q == corners[2].q;
                const float span = flat ? texelsPerPixel(corners, float(sdlTex->getPixelsWide()),
                                                         float(sdlTex->getPixelsHigh()))
                                        : 1;
                source.texels = sdlTex->texelsFor(span, &source.width, &source.height);
            }
            forEachArea(target, boundsOf(corners, 3), [&](const SDL_Rect& clip) {
                SoftwareBlitter::triangle(target, clip, source, corners[0], corners[1], corners[2]);
            });
        }
        return;
    }
    if (texture && !sdlTexture) return;  // only our blitter holds its texels
    scratch_.resize(size_t(vertexCount));
    for (int i = 0; i < vertexCount; ++i) {
        const Vertex& v = vertices[i];
        scratch_[size_t(i)] = SDL_Vertex{{v.x, v.y}, {v.r, v.g, v.b, v.a}, {v.u, v.v}};
    }
    if (software_ && sdlTexture) {
        // SDL's software rasteriser loses texture coordinates on triangles that are large on
        // screen and in the texture (the picture wraps and shears), so big textured triangles
        // are cut into pieces it draws right.
        split_.clear();
        const Size frame = getOutputSize();
        cull_ = clipped_ ? clip_ : Rect(0, 0, frame.width, frame.height);
        for (int t = 0; t + 2 < count; t += 3) {
            const int i0 = indices ? indices[t] : t, i1 = indices ? indices[t + 1] : t + 1,
                      i2 = indices ? indices[t + 2] : t + 2;
            if (i0 < 0 || i1 < 0 || i2 < 0 || i0 >= vertexCount || i1 >= vertexCount || i2 >= vertexCount)
                continue;
            splitForSoftware(scratch_[size_t(i0)], scratch_[size_t(i1)], scratch_[size_t(i2)],
                             float(texture->getPixelsWide()), float(texture->getPixelsHigh()), 0);
        }
        SDL_RenderGeometry(renderer_, sdlTexture, split_.data(), int(split_.size()), nullptr, 0);
        return;
    }
    SDL_RenderGeometry(renderer_, sdlTexture, scratch_.data(), vertexCount, indices,
                       indices ? indexCount : 0);
}

void SdlRenderer::setClipRect(const Rect* framePixels) {
    clipped_ = framePixels != nullptr;
    if (framePixels) clip_ = *framePixels;
    if (!framePixels) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        return;
    }
    // Whole pixels that the rectangle covers at least half of, as a rasteriser would.
    int x0 = int(std::lround(framePixels->getMinX())), y0 = int(std::lround(framePixels->getMinY()));
    int x1 = int(std::lround(framePixels->getMaxX())), y1 = int(std::lround(framePixels->getMaxY()));
    SDL_Rect r{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    if (r.w == 0 || r.h == 0) {
        // SDL reads an empty clip rectangle as "no clipping"; clip everything away instead.
        r = SDL_Rect{-2, -2, 1, 1};
    }
    clipPixels_ = r;
    SDL_RenderSetClipRect(renderer_, &r);
}

void SdlRenderer::endFrame() {
    if (discardPixels_) return;  // the last frame with pixels stays the one to read
    SDL_RenderSetClipRect(renderer_, nullptr);
    if (pixelTarget()) SDL_RenderFlush(renderer_);
    drewFrame_ = true;
    // The damage was for this frame alone; what it changed is what present shows anew.
    showParts_ = damaged_;
    shownParts_.swap(damage_);
    damage_.clear();
    damaged_ = false;
}

void SdlRenderer::present() {
    ++framesShown_;
    if (windowSurface_) {
        if (!showParts_)
            SDL_UpdateWindowSurface(window_);
        else if (!shownParts_.empty())
            SDL_UpdateWindowSurfaceRects(window_, shownParts_.data(), int(shownParts_.size()));
        return;
    }
    if (surface_ || !frame_) return;
    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, frame_, nullptr, nullptr);
    SDL_RenderPresent(renderer_);
}

std::vector<uint8_t> SdlRenderer::readPixels(int* width, int* height) {
    std::vector<uint8_t> pixels;
    *width = 0;
    *height = 0;
    if (!drewFrame_) return pixels;
    int w = 0, h = 0;
    if (SDL_Surface* target = pixelTarget()) {
        w = target->w;
        h = target->h;
    } else {
        if (!frame_) return pixels;
        w = frameW_;
        h = frameH_;
        SDL_SetRenderTarget(renderer_, frame_);
    }
    pixels.resize(size_t(w) * h * 4);
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, pixels.data(), w * 4) != 0) {
        pixels.clear();
        return pixels;
    }
    *width = w;
    *height = h;
    return pixels;
}

bool SdlRenderer::saveScreenshot(const std::string& path) {
    int w = 0, h = 0;
    std::vector<uint8_t> pixels = readPixels(&w, &h);
    if (pixels.empty()) {
        logLine("RENDER", "no frame drawn yet for screenshot " + path);
        return false;
    }
    // The PNG is made in memory and written whole, so that a full disk leaves no partial
    // picture behind. Frames compress well; a frame of noise needs a little more than its pixels.
    std::vector<uint8_t> png(pixels.size() + pixels.size() / 8 + (size_t(1) << 16));
    SDL_Surface* shot =
        SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), w, h, 32, w * 4, SDL_PIXELFORMAT_RGBA32);
    SDL_RWops* memory = SDL_RWFromMem(png.data(), int(png.size()));
    bool ok = shot && memory && IMG_SavePNG_RW(shot, memory, 0) == 0;
    const Sint64 written = memory ? SDL_RWtell(memory) : -1;
    if (memory) SDL_RWclose(memory);
    if (shot) SDL_FreeSurface(shot);
    std::string error = SDL_GetError();
    ok = ok && written > 0 && writeWholeFile(path, std::string(png.begin(), png.begin() + written), &error);
    if (!ok) logLine("RENDER", "cannot write screenshot " + path + ": " + error);
    return ok;
}

}  // namespace engine
