// Pictures read from files into texels ready to become textures: every picture the same
// pixel layout, opacity known, transparent edges coloured like their neighbours. Reading runs on
// a few worker threads (below the game's priority): the renderer starts it when a texture is asked for (its
// size comes from the file's header at once) and takes the result before the texture is first drawn. Before
// there is a renderer (while the window opens), prefetchPicture starts reading for the renderer to take.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "engine/render/PictureSize.h"

struct SDL_RWops;
struct SDL_Surface;

namespace engine {

struct DecodedPicture {
    bool ok = false;
    int width = 0, height = 0;
    std::vector<uint32_t> texels;  // 0xAARRGGBB words (ARGB8888), rows top first, tightly packed
    bool opaque = true;
};

/// `count` RGBA8 pixels (bytes red, green, blue, alpha) as 0xAARRGGBB texels.
inline std::vector<uint32_t> packRgba(const uint8_t* rgba, size_t count) {
    std::vector<uint32_t> texels(count);
    for (size_t i = 0; i < count; ++i, rgba += 4)
        texels[i] =
            (uint32_t(rgba[3]) << 24) | (uint32_t(rgba[0]) << 16) | (uint32_t(rgba[1]) << 8) | rgba[2];
    return texels;
}

class PictureDecoder {
public:
    /// Reading ahead with no renderer to take the results is for the few pictures of the first
    /// screen; more than this at once are left for their owners to read.
    static constexpr size_t kMostPending = 16;

    static PictureDecoder& shared();
    ~PictureDecoder();

    /// Reads a picture on this thread.
    static DecodedPicture decode(const std::string& fullPath);
    /// Decodes `source` (freed here) as the format its header named, and as no other.
    static SDL_Surface* decodeAs(SDL_RWops* source, const PictureSize& declared);
    /// Reading `fullPath` on a worker thread: the one prefetched, else one started now.
    std::future<DecodedPicture> start(const std::string& fullPath);
    /// Starts reading `fullPath` on a worker thread for a later start() or take(), unless it is
    /// under way or too many are.
    void prefetch(const std::string& fullPath);
    /// The picture prefetched from `fullPath` (waiting for it to finish), else decoded here.
    DecodedPicture take(const std::string& fullPath);
    /// A picture waited for now is read next, before those asked for earlier.
    void hurry(const std::string& fullPath);
    /// Drops pictures read ahead that nothing took.
    void clear();
    /// Pictures read ahead that nothing has taken yet.
    size_t pendingCount();

private:
    /// Pictures are read by a few worker threads, at a lower priority than the game's own.
    static constexpr unsigned kMostWorkers = 3;
    static constexpr int kWorkerNiceness = 10;
    struct Job {
        std::string path;
        std::promise<DecodedPicture> result;
    };
    std::future<DecodedPicture> launch(const std::string& fullPath);
    void work();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Job> queue_;
    std::vector<std::thread> workers_;
    bool stopping_ = false;
    std::unordered_map<std::string, std::future<DecodedPicture>> pending_;
};

}  // namespace engine
