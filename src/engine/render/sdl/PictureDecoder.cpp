// Picture reading, here or ahead on worker threads.
#include "engine/render/sdl/PictureDecoder.h"

#include <SDL_image.h>

#include <algorithm>
#include <cstring>

#ifdef __linux__
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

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
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    for (std::thread& worker : workers_) worker.join();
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
    // One pixel layout for every picture (PNGs come paletted, grey, RGB or RGBA): the texels of
    // the renderer's textures, so that taking a picture in is a move.
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(raw);
    if (!argb) return picture;
    const int w = argb->w, h = argb->h;
    picture.texels.resize(size_t(w) * h);
    for (int y = 0; y < h; ++y)
        std::memcpy(&picture.texels[size_t(y) * w],
                    static_cast<const uint8_t*>(argb->pixels) + size_t(y) * size_t(argb->pitch),
                    size_t(w) * 4);
    SDL_FreeSurface(argb);
    for (size_t i = 0; i < picture.texels.size() && picture.opaque; ++i)
        picture.opaque = picture.texels[i] >= 0xFF000000u;
    if (!picture.opaque) {
        SDL_Surface* view = SDL_CreateRGBSurfaceWithFormatFrom(picture.texels.data(), w, h, 32, w * 4,
                                                               SDL_PIXELFORMAT_ARGB8888);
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

std::future<DecodedPicture> PictureDecoder::launch(const std::string& fullPath) {
    SdlRenderer::initLibraries();  // the image library's set-up is not for worker threads to race on
    std::lock_guard<std::mutex> lock(mutex_);
    if (workers_.empty()) {
        const unsigned cores = std::max(2u, std::thread::hardware_concurrency());
        for (unsigned i = 0; i < std::min(kMostWorkers, cores - 1); ++i)
            workers_.emplace_back([this] { work(); });
    }
    queue_.push_back(Job{fullPath, std::promise<DecodedPicture>()});
    std::future<DecodedPicture> result = queue_.back().result.get_future();
    wake_.notify_one();
    return result;
}

void PictureDecoder::work() {
#ifdef __linux__
    // Reading pictures ahead must not take the main thread's time on a busy machine: frames go
    // first, pictures in what is left (a location's pictures take a fraction of the fade).
    setpriority(PRIO_PROCESS, pid_t(syscall(SYS_gettid)), kWorkerNiceness);
#endif
    while (true) {
        Job job;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            if (stopping_) break;
            job = std::move(queue_.front());
            queue_.pop_front();
        }
        job.result.set_value(decode(job.path));
    }
    // SDL keeps an error message per thread; this thread is not SDL's own, so it frees it here.
    SDL_TLSCleanup();
}

void PictureDecoder::hurry(const std::string& fullPath) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it =
        std::find_if(queue_.begin(), queue_.end(), [&](const Job& job) { return job.path == fullPath; });
    if (it == queue_.end() || it == queue_.begin()) return;
    Job job = std::move(*it);
    queue_.erase(it);
    queue_.push_front(std::move(job));
}

std::future<DecodedPicture> PictureDecoder::start(const std::string& fullPath) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        auto it = pending_.find(fullPath);
        if (it != pending_.end()) {
            std::future<DecodedPicture> ahead = std::move(it->second);
            pending_.erase(it);
            return ahead;
        }
    }
    return launch(fullPath);
}

void PictureDecoder::prefetch(const std::string& fullPath) {
    if (fullPath.empty()) return;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (pending_.count(fullPath) || pending_.size() >= kMostPending) return;
    }
    std::future<DecodedPicture> ahead = launch(fullPath);
    std::lock_guard<std::mutex> lock(mutex_);
    pending_.emplace(fullPath, std::move(ahead));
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
}

size_t PictureDecoder::pendingCount() {
    std::lock_guard<std::mutex> lock(mutex_);
    return pending_.size();
}

void prefetchPicture(const std::string& fullPath) {
    PictureDecoder::shared().prefetch(fullPath);
}

}  // namespace engine
