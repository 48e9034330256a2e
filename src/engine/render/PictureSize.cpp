// PNG and JPEG headers.
#include "engine/render/PictureSize.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <functional>

namespace engine {

namespace {

/// Reads `n` bytes at `offset`; false when the file ends first.
using ReadAt = std::function<bool(uint64_t offset, uint8_t* into, size_t n)>;

// Most significant byte first, as both formats store their numbers: 0x02 0x58 gives 2 * 256 + 88 =
// 600. The result has room for four bytes.
unsigned bigEndian(const uint8_t* p, int bytes) {
    unsigned v = 0;
    for (int i = 0; i < bytes; ++i) v = (v << 8) | p[i];
    return v;
}

bool fail(std::string* problem, const std::string& why) {
    if (problem) *problem = why;
    return false;
}

// The sides are compared unsigned, so a declared width of 0x80000000 is refused here instead of
// turning negative in the cast to int. `out` gets its sides only when every check has passed.
bool withinBound(unsigned width, unsigned height, PictureSize* out, std::string* problem) {
    const std::string size = std::to_string(width) + " x " + std::to_string(height) + " pixels";
    if (width == 0 || height == 0) return fail(problem, "a picture of " + size);
    if (width > unsigned(kMaxPictureSide) || height > unsigned(kMaxPictureSide))
        return fail(problem, size + ", more than " + std::to_string(kMaxPictureSide) + " on a side");
    // Two allowed sides can still make too many pixels: 8192 x 4096 is exactly the limit and
    // passes, 8192 x 4097 does not.
    if (int64_t(width) * height > kMaxPicturePixels)
        return fail(problem, size + ", more than " + std::to_string(kMaxPicturePixels) + " pixels in all");
    out->width = int(width);
    out->height = int(height);
    return true;
}

bool pngSize(const ReadAt& read, PictureSize* out, std::string* problem) {
    // The signature, then the IHDR chunk: length 13, "IHDR", width, height.
    uint8_t h[24];
    if (!read(0, h, sizeof h)) return fail(problem, "a PNG cut short before its size");
    if (bigEndian(h + 8, 4) != 13 || std::memcmp(h + 12, "IHDR", 4) != 0)
        return fail(problem, "a PNG that does not start with its header chunk");
    return withinBound(bigEndian(h + 16, 4), bigEndian(h + 20, 4), out, problem);
}

bool jpegSize(const ReadAt& read, PictureSize* out, std::string* problem) {
    // Segments one after the other up to the frame header (SOFn), which holds the size.
    uint64_t at = 2;
    // Marker (2 bytes), length (2), sample precision (1), height (2), width (2).
    uint8_t m[9];
    while (true) {
        if (!read(at, m, 2)) return fail(problem, "a JPEG cut short before its size");
        if (m[0] != 0xFF) return fail(problem, "a JPEG with a damaged segment");
        const uint8_t marker = m[1];
        // Several 0xFF may precede a marker code, so this moves one byte only: in FF FF C0 the
        // second FF then pairs with C0.
        if (marker == 0xFF) {  // fill byte
            ++at;
            continue;
        }
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {  // segments without a length
            at += 2;
            continue;
        }
        if (marker == 0xD8 || marker == 0xD9 || marker == 0xDA)
            return fail(problem, "a JPEG without a frame header before its data");
        if (!read(at + 2, m + 2, 2)) return fail(problem, "a JPEG cut short before its size");
        const unsigned length = bigEndian(m + 2, 2);
        if (length < 2) return fail(problem, "a JPEG with a damaged segment");
        // C4, C8 and CC lie in the same range but are no frame headers: Huffman tables, a reserved
        // code and arithmetic coding settings.
        const bool frame =
            marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            // The shortest length that can be right: 2 for itself, 1 precision, 2 height, 2 width,
            // 1 component count.
            if (length < 8 || !read(at + 4, m + 4, 5))
                return fail(problem, "a JPEG cut short before its size");
            // JPEG stores the height before the width, the reverse of PNG.
            return withinBound(bigEndian(m + 7, 2), bigEndian(m + 5, 2), out, problem);
        }
        // The length counts its own two bytes but not the marker's: a segment at 2 with length 16
        // puts the next at 20. Every pass moves forward, so a file without a frame header ends in
        // a failed read.
        at += 2 + length;
    }
}

// The contents decide the format, not the file's name. `format` is set before the size is checked,
// so it may be changed even when the result is false.
bool sizeOf(const ReadAt& read, PictureSize* out, std::string* problem) {
    static const uint8_t kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    uint8_t start[8];
    if (read(0, start, 8) && std::memcmp(start, kPng, 8) == 0) {
        out->format = PictureSize::Format::PNG;
        return pngSize(read, out, problem);
    }
    // Read again as three bytes, so that a JPEG cut to under eight is still recognised and
    // reported as cut short.
    if (read(0, start, 3) && start[0] == 0xFF && start[1] == 0xD8 && start[2] == 0xFF) {
        out->format = PictureSize::Format::JPEG;
        return jpegSize(read, out, problem);
    }
    return fail(problem, "not a PNG or JPEG picture");
}

}  // namespace

bool readPictureSize(const uint8_t* data, size_t size, PictureSize* out, std::string* problem) {
    return sizeOf(
        [&](uint64_t offset, uint8_t* into, size_t n) {
            // Written as a subtraction because offset + n could wrap round; the first test keeps
            // size - offset from doing so.
            if (offset > size || n > size - offset) return false;
            std::memcpy(into, data + offset, n);
            return true;
        },
        out, problem);
}

bool readPictureFileSize(const std::string& fullPath, PictureSize* out, std::string* problem) {
    const int fd = ::open(fullPath.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return fail(problem, std::strerror(errno));
    // pread takes its own offset, so reads may jump about the file; a short read or an error
    // counts as false.
    const bool ok = sizeOf([fd](uint64_t offset, uint8_t* into,
                                size_t n) { return ::pread(fd, into, n, off_t(offset)) == ssize_t(n); },
                           out, problem);
    ::close(fd);
    return ok;
}

}  // namespace engine
