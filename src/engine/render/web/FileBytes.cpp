// Bounded whole-file reads.
#include "engine/render/web/FileBytes.h"

#include <cstdio>

namespace engine {

// Reads in chunks and checks the bound before each append, so `out` never grows past `most`; a
// file of exactly `most` bytes still passes. Every failure leaves `out` empty, whatever it held
// before the call.
bool readFileBytes(const std::string& fullPath, size_t most, std::vector<uint8_t>* out,
                   std::string* problem) {
    out->clear();
    FILE* file = std::fopen(fullPath.c_str(), "rb");
    if (!file) {
        if (problem) *problem = "cannot open " + fullPath;
        return false;
    }
    uint8_t chunk[65536];
    size_t got = 0;
    bool tooLarge = false;
    while (!tooLarge && (got = std::fread(chunk, 1, sizeof chunk, file)) > 0) {
        tooLarge = out->size() + got > most;
        if (!tooLarge) out->insert(out->end(), chunk, chunk + got);
    }
    // Asked before fclose, which ends the handle: fread returns 0 both at the end of the file and
    // on an error.
    const bool readError = std::ferror(file) != 0;
    std::fclose(file);
    if (tooLarge || readError) {
        if (problem)
            *problem = fullPath + (tooLarge ? ": larger than " + std::to_string(most >> 20) + " MiB"
                                            : ": cannot be read");
        out->clear();
        return false;
    }
    return true;
}

}  // namespace engine
