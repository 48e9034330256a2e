// Picture reading, here or ahead on worker threads.
#include "engine/render/sdl/PictureDecoder.h"

#include <SDL_image.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#ifdef __linux__
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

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

DecodedPicture PictureDecoder::decode(const std::string& fullPath) {
    DecodedPicture picture;
    SDL_Surface* raw = IMG_Load(fullPath.c_str());
    if (!raw) return picture;
    // One pixel layout for every picture (PNGs come paletted, grey, RGB or RGBA): the texels of
    // the renderer's textures, so that taking a picture in is a move.
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(raw);
    if (!argb) return picture;
    const int w = argb->w, h = argb->h;
    picture.texels.resize(size_t(w) * h);
    for (int y = 0; y < h; ++y)
        std::memcpy(&picture.texels[size_t(y) * w],
                    static_cast<const uint8_t*>(argb->pixels) + y * argb->pitch, size_t(w) * 4);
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

namespace {

uint32_t bigEndian(const unsigned char* p, int bytes) {
    uint32_t value = 0;
    for (int i = 0; i < bytes; ++i) value = (value << 8) | p[i];
    return value;
}

/// Width and height from the start of a JPEG: the first frame header (SOF0..SOF15 but for the
/// markers that share their numbers: DHT, JPG and DAC).
bool jpegSize(FILE* file, int* width, int* height) {
    unsigned char head[2];
    if (std::fread(head, 1, 2, file) != 2 || head[0] != 0xFF || head[1] != 0xD8) return false;
    for (int markers = 0; markers < 256; ++markers) {
        unsigned char m[4];
        if (std::fread(m, 1, 4, file) != 4 || m[0] != 0xFF) return false;
        const unsigned marker = m[1];
        const uint32_t length = bigEndian(m + 2, 2);
        if (length < 2) return false;
        if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC) {
            unsigned char sof[5];
            if (std::fread(sof, 1, 5, file) != 5) return false;
            *height = int(bigEndian(sof + 1, 2));
            *width = int(bigEndian(sof + 3, 2));
            return true;
        }
        if (std::fseek(file, long(length) - 2, SEEK_CUR) != 0) return false;
    }
    return false;
}

}  // namespace

bool PictureDecoder::readSize(const std::string& fullPath, int* width, int* height) {
    FILE* file = std::fopen(fullPath.c_str(), "rb");
    if (!file) return false;
    unsigned char head[24];
    bool ok = false;
    int w = 0, h = 0;
    if (std::fread(head, 1, sizeof head, file) == sizeof head &&
        std::memcmp(head, "\x89PNG\r\n\x1a\n", 8) == 0 && std::memcmp(head + 12, "IHDR", 4) == 0) {
        w = int(bigEndian(head + 16, 4) & 0x7FFFFFFFu);
        h = int(bigEndian(head + 20, 4) & 0x7FFFFFFFu);
        ok = true;
    } else if (std::fseek(file, 0, SEEK_SET) == 0) {
        ok = jpegSize(file, &w, &h);
    }
    std::fclose(file);
    if (!ok || w <= 0 || h <= 0) return false;
    *width = w;
    *height = h;
    return true;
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
