// Pictures read from files into RGBA8 texels ready to become textures: every picture the same
// pixel layout, opacity known, transparent edges coloured like their neighbours. Reading can start
// ahead on worker threads (prefetchPicture); the renderer takes the results.
#pragma once

#include <cstdint>
#include <future>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/PictureSize.h"

struct SDL_RWops;
struct SDL_Surface;

namespace engine {

struct DecodedPicture {
    bool ok = false;
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;  // rows top first, tightly packed
    bool opaque = true;
};

class PictureDecoder {
public:
    static PictureDecoder& shared();
    ~PictureDecoder();

    /// Reads a picture on this thread.
    static DecodedPicture decode(const std::string& fullPath);
    /// Decodes `source` (freed here) as the format its header named, and as no other.
    static SDL_Surface* decodeAs(SDL_RWops* source, const PictureSize& declared);
    /// Starts reading `fullPath` on a worker thread, unless it is under way or too many are.
    void prefetch(const std::string& fullPath);
    /// The picture prefetched from `fullPath` (waiting for it to finish), else decoded here.
    DecodedPicture take(const std::string& fullPath);
    /// Drops pictures read ahead that nothing took.
    void clear();

private:
    /// More pictures read ahead at once than this are left for their owners to read.
    static constexpr size_t kMostPending = 16;
    std::mutex mutex_;
    std::unordered_map<std::string, std::future<DecodedPicture>> pending_;
};

}  // namespace engine
