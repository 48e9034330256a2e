// Picture reading, here or ahead on worker threads.
#include "engine/render/sdl/PictureDecoder.h"

#include <SDL_image.h>

#include <cstring>

#include "engine/base/Log.h"
#include "engine/render/PicturePrefetch.h"
#include "engine/render/sdl/SdlRenderer.h"

namespace engine {

PictureDecoder& PictureDecoder::shared() {
    static PictureDecoder decoder;
    return decoder;
}

PictureDecoder::~PictureDecoder() {
    clear();
}

SDL_Surface* PictureDecoder::decodeAs(SDL_RWops* source, const PictureSize& declared) {
    if (!source) return nullptr;
    SDL_Surface* surface =
        declared.format == PictureSize::Format::PNG ? IMG_LoadPNG_RW(source) : IMG_LoadJPG_RW(source);
    SDL_RWclose(source);
    return surface;
}

DecodedPicture PictureDecoder::decode(const std::string& fullPath) {
    DecodedPicture picture;
    // The header first: decoding a picture larger than the bound would take gigabytes.
    PictureSize declared;
    std::string problem;
    if (!readPictureFileSize(fullPath, &declared, &problem)) {
        logOnce("ASSET", fullPath + ": " + problem);
        return picture;
    }
    SDL_Surface* raw = decodeAs(SDL_RWFromFile(fullPath.c_str(), "rb"), declared);
    if (!raw) return picture;
    if (raw->w != declared.width || raw->h != declared.height) {
        SDL_FreeSurface(raw);
        return picture;
    }
    // One pixel layout for every picture (PNGs come paletted, grey, RGB or RGBA), so the drawing
    // paths of each backend see what they expect.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    if (!rgba) return picture;
    const int w = rgba->w, h = rgba->h;
    picture.rgba.resize(size_t(w) * h * 4);
    for (int y = 0; y < h; ++y)
        std::memcpy(&picture.rgba[size_t(y) * w * 4],
                    static_cast<const uint8_t*>(rgba->pixels) + size_t(y) * size_t(rgba->pitch),
                    size_t(w) * 4);
    SDL_FreeSurface(rgba);
    for (size_t i = 3; i < picture.rgba.size() && picture.opaque; i += 4)
        picture.opaque = picture.rgba[i] == 255;
    if (!picture.opaque) {
        SDL_Surface* view =
            SDL_CreateRGBSurfaceWithFormatFrom(picture.rgba.data(), w, h, 32, w * 4, SDL_PIXELFORMAT_RGBA32);
        if (view) {
            SdlRenderer::bleedIntoTransparent(view);
            SDL_FreeSurface(view);
        }
    }
    picture.width = w;
    picture.height = h;
    picture.ok = true;
    return picture;
}

void PictureDecoder::prefetch(const std::string& fullPath) {
    if (fullPath.empty()) return;
    SdlRenderer::initLibraries();  // the image library's set-up is not for worker threads to race on
    std::lock_guard<std::mutex> lock(mutex_);
    if (pending_.count(fullPath) || pending_.size() >= kMostPending) return;
    pending_.emplace(fullPath, std::async(std::launch::async, [fullPath] {
                         DecodedPicture picture = decode(fullPath);
                         // SDL keeps an error message per thread; this thread is not SDL's own, so
                         // it frees it here before it ends.
                         SDL_TLSCleanup();
                         return picture;
                     }));
}

DecodedPicture PictureDecoder::take(const std::string& fullPath) {
    std::future<DecodedPicture> ahead;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        auto it = pending_.find(fullPath);
        if (it != pending_.end()) {
            ahead = std::move(it->second);
            pending_.erase(it);
        }
    }
    return ahead.valid() ? ahead.get() : decode(fullPath);
}

void PictureDecoder::clear() {
    std::unordered_map<std::string, std::future<DecodedPicture>> pending;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        pending.swap(pending_);
    }
    // Each future waits for its thread as it goes.
}

void prefetchPicture(const std::string& fullPath) {
    PictureDecoder::shared().prefetch(fullPath);
}

}  // namespace engine
