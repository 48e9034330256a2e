// The SDL_Renderer backend: textures through the texture cache, fonts through the font cache, and
// screen-space triangles. Three targets share it: a window drawn by the GPU (frames go into an
// offscreen texture copied to the window on present, so the last frame can always be read back),
// a software surface for headless runs, and, on a machine without a GPU, the window's own pixels
// (no OpenGL emulated on the CPU is loaded: that alone cost a third of a second and tens of
// megabytes). On both surfaces our own SoftwareBlitter fills triangles and rectangles (SDL 2.26's
// software rasteriser warps and can crash on large textured triangles, and takes a slow path for
// tinted, scaled blits); clears and read-back stay with SDL. Surfaces keep their last frame, so a
// frame that changed in a few places redraws, and shows anew, only those. A window whose GPU
// renderer cannot be made falls back to SDL's rasteriser, with big triangles cut into pieces it
// draws right.
#pragma once

#include <SDL.h>

#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/render/FontCache.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "engine/render/sdl/PictureDecoder.h"

namespace engine {

class SdlTexture;

class SdlRenderer : public Renderer {
public:
    /// A software renderer over a surface of width x height pixels; null when SDL refuses.
    static std::unique_ptr<SdlRenderer> createOffscreen(int width, int height);
    /// GPU: through SDL's GPU renderer whatever draws it (asked for by name); GPU_IF_HARDWARE:
    /// the same unless its OpenGL turns out to be emulated on the CPU, then SOFTWARE: our own
    /// renderer into the window's pixels.
    enum class WindowDrawing { GPU, GPU_IF_HARDWARE, SOFTWARE };
    /// How to draw windows here: DUSKFALL_RENDERER=gpu|software decides when set; otherwise the
    /// GPU, if it is no CPU emulation, when the machine has a device that renders, else software.
    static WindowDrawing chooseWindowDrawing();
    /// Whether an OpenGL renderer string (GL_RENDERER) names a rasteriser that runs on the CPU
    /// (Mesa's llvmpipe, softpipe or swrast, Windows' basic render driver).
    static bool isCpuEmulation(const char* glRenderer);
    /// A renderer for a window; null when SDL refuses. GPU falls back to SDL's software renderer.
    static std::unique_ptr<SdlRenderer> createForWindow(SDL_Window* window, bool vsync,
                                                        WindowDrawing drawing);
    ~SdlRenderer() override;
    /// SDL_image and SDL_ttf set up once for the process; false when they cannot be.
    static bool initLibraries();

    Texture* getTexture(const std::string& fullPath) override;
    Texture* createTexture(const uint8_t* rgba, int width, int height) override;
    Font* getFont(const std::string& fullPath, int pixelSize) override;
    void purgeCaches() override;
    /// Drops the cached pictures alone (fonts stay): the next use of each reads it afresh.
    void purgePictures();
    void takeFinishedPictures() override;
    void sceneShown() override;
    /// Pictures cached beyond this many bytes are released (see TextureCache).
    void setTextureBudget(size_t bytes) { textures_.setBudget(bytes); }
    const TextureCache& getTextureCache() const { return textures_; }
    /// Textures whose pictures are still being read.
    size_t getPicturesLoading() const { return loading_.size(); }

    Size getOutputSize() const override;
    void beginFrame(const Color4B& clearColor) override;
    void drawTriangles(Texture* texture, const Vertex* vertices, int vertexCount, const int* indices,
                       int indexCount) override;
    void setClipRect(const Rect* framePixels) override;
    void endFrame() override;
    bool saveScreenshot(const std::string& path) override;
    void setDiscardPixels(bool discard) override { discardPixels_ = discard; }
    bool isDiscardingPixels() const override { return discardPixels_; }
    /// Our blitter interpolates in perspective; SDL's geometry does not.
    bool drawsPerspective() const override { return blitsEverything(); }
    /// Surfaces (offscreen and the software window) keep their pixels from frame to frame.
    bool keepsLastFrame() const override { return surface_ != nullptr || windowSurface_; }
    void setDamage(const Rect* parts, int count) override;

    /// Colours the fully transparent pixels next to drawn ones (alpha kept 0) with their
    /// neighbours' mean, so filtered edges of scaled pictures do not darken. 32-bit surfaces with
    /// 8-bit channels (RGBA32, ARGB8888).
    static void bleedIntoTransparent(SDL_Surface* picture);
    /// Copies the last frame to the window and shows it (window targets only).
    void present();
    /// Reads the last frame as RGBA8 rows, top row first; empty when nothing was drawn.
    std::vector<uint8_t> readPixels(int* width, int* height);
    /// A transparent RGBA texture to fill with SDL_UpdateTexture (glyph pages); autoreleased.
    SdlTexture* createBlankTexture(int width, int height);
    SDL_Renderer* getSdlRenderer() const { return renderer_; }
    /// Our own blitter fills the window's pixels (a window without a GPU).
    bool drawsWindowSurface() const { return windowSurface_; }
    /// The last frame redrew only the places that changed.
    bool redrewOnlyParts() const { return showParts_; }
    /// Frames shown (present) since the renderer was made (benchmarks).
    long getFramesShown() const { return framesShown_; }
    /// Triangles drawn since the last beginFrame (benchmarks and tests).
    int getTrianglesDrawn() const { return trianglesDrawn_; }

    void registerTexture(SdlTexture* texture) { liveTextures_.insert(texture); }
    void unregisterTexture(SdlTexture* texture);

private:
    SdlRenderer(SDL_Renderer* renderer, SDL_Surface* surface, SDL_Window* window, bool windowSurface = false);
    /// Largest extent of a textured triangle handed to the software rasteriser, on screen (pixels)
    /// and in the texture (texels); its fixed-point maths fails on triangles far above these.
    static constexpr float kSoftwareTriangleSpan = 256;
    /// Blocks of memory this large or more are mapped on their own (pictures, their copies).
    static constexpr int kOwnMappingBytes = 512 * 1024;
    static constexpr float kSoftwareTexelSpan = 512;
    /// Software targets: draws an axis-aligned, one-coloured quad with the blitter; false when the
    /// triangles are anything else.
    /// Makes the picture read for `texture` its texels (or SDL texture); a picture that could
    /// not be read leaves it empty, reported once.
    void takeIn(SdlTexture* texture, DecodedPicture picture, const std::string& path);
    /// Takes in the picture `texture` is loading, when it is there or `wait` says to wait for it.
    void finishLoading(SdlTexture* texture, bool wait);
    bool drawAsRectangle(Texture* texture, SDL_Texture* sdlTexture, const Vertex* v, int vertexCount,
                         const int* indices, int indexCount);
    void splitForSoftware(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c, float texW,
                          float texH, int depth);
    /// Window targets: makes sure the frame texture matches the output size.
    bool ensureFrameTarget();
    /// The surface our blitter fills: the offscreen one or the window's; null for GPU windows.
    SDL_Surface* pixelTarget() const;
    /// Our blitter draws every texture (a pixel target it can write): SDL holds none of them.
    bool blitsEverything() const;
    /// Calls `draw` with each rectangle the blitter may fill now for a draw within `box` (frame
    /// pixels): the clip rectangle, within each damaged part `box` touches when the frame redraws
    /// only those.
    template <class Draw>
    void forEachArea(const SDL_Surface* target, const Rect& box, Draw draw) const;

    SDL_Renderer* renderer_;
    SDL_Surface* surface_;          // offscreen target, owned
    SDL_Window* window_;            // not owned
    SDL_Texture* frame_ = nullptr;  // window frames are drawn here
    int frameW_ = 0, frameH_ = 0;
    bool drewFrame_ = false;
    bool software_ = false;
    bool discardPixels_ = false;
    int trianglesDrawn_ = 0;
    long framesShown_ = 0;
    TextureCache textures_;
    FontCache fonts_;
    std::vector<SDL_Vertex> scratch_;
    std::vector<SDL_Vertex> split_;
    Rect clip_;                        // the clip rectangle in frame pixels, while clipped_
    SDL_Rect clipPixels_{0, 0, 0, 0};  // the whole pixels of it
    bool clipped_ = false;
    bool windowSurface_ = false;
    bool damaged_ = false;  // this frame redraws only damage_
    std::vector<SDL_Rect> damage_;
    bool showParts_ = false;  // the frame drawn last changed only shownParts_
    std::vector<SDL_Rect> shownParts_;
    Rect cull_;  // what pieces must touch to be drawn
    std::unordered_set<SdlTexture*> liveTextures_;
    struct Loading {
        SdlTexture* texture;
        std::string path;
    };
    std::vector<Loading> loading_;  // textures whose pictures are being read
};

}  // namespace engine
