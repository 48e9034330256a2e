// A picture's size read from its file header, before anything is decoded, and the bound that
// every picture the game decodes must keep: a small file can declare a picture of gigabytes
// (a 30000 x 30000 PNG of one colour is 3.5 MB on disk). The content checker holds pictures to
// the same bound.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace engine {

/// No side of a picture may be longer, and no picture may have more pixels in all (128 MiB of
/// texels); the largest shipped picture is 4608 x 607.
constexpr int kMaxPictureSide = 8192;
constexpr int64_t kMaxPicturePixels = int64_t(32) << 20;

struct PictureSize {
    int width = 0, height = 0;
    /// The one format the decoder may read the file as: the image library would otherwise guess
    /// from the contents, and try formats the game never ships (SVG, TGA...).
    enum class Format { PNG, JPEG } format = Format::PNG;
};

/// The size in a PNG or JPEG header at the start of `data` (a whole file, or as much of its
/// start as holds the header). False with the reason in `problem` when it is neither, is cut
/// short before its size, or is larger than the bound.
bool readPictureSize(const uint8_t* data, size_t size, PictureSize* out, std::string* problem);
/// The same for a file, reading only its header.
bool readPictureFileSize(const std::string& fullPath, PictureSize* out, std::string* problem);

}  // namespace engine
