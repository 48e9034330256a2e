// stb_image behind the picture bound.
#include "engine/render/web/StbPictures.h"

#include <vector>

#include "engine/render/web/FileBytes.h"

// Only the two formats the game ships are compiled in, so nothing else is ever guessed from a
// file's contents; stb_image reads no files itself (the bound is checked first).
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#define STBI_MAX_DIMENSIONS 8192
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include "stb_image.h"

namespace engine {

// The macro must be a plain define ahead of the stb_image include, apart from the header's
// constant; this stops the build if only one of them changes.
static_assert(STBI_MAX_DIMENSIONS == kStbMostPictureSide, "stb_image holds pictures to the same side");

namespace {

DecodedPicture fail(std::string* problem, const std::string& why) {
    if (problem) *problem = why;
    return DecodedPicture();
}

}  // namespace

DecodedPicture decodePictureBytes(const uint8_t* data, size_t size, std::string* problem) {
    if (!data || size == 0) return fail(problem, "an empty file");
    if (size > kStbMostPictureFileBytes) return fail(problem, "a file larger than 64 MiB");
    // stb_image takes the length as an int. The bound above is already lower, so this matters only
    // if that bound is raised past the int range.
    if (size > size_t(INT32_MAX)) return fail(problem, "a file too large to read");
    int w = 0, h = 0, channels = 0;
    // Reads just the header, so the size is judged before memory for the pixels is taken.
    if (!stbi_info_from_memory(data, int(size), &w, &h, &channels))
        return fail(problem, std::string("not a picture that can be read: ") + stbi_failure_reason());
    // Both limits count: 8192 x 4096 is exactly the most pixels and passes, 8192 x 8192 keeps to
    // the side but fails on the pixels.
    if (w <= 0 || h <= 0 || w > kStbMostPictureSide || h > kStbMostPictureSide ||
        int64_t(w) * h > kStbMostPicturePixels)
        return fail(problem, "a picture of " + std::to_string(w) + " x " + std::to_string(h) +
                                 " pixels, larger than the game reads");
    // The last argument asks for four channels whatever the file holds, the layout packRgba is
    // given.
    stbi_uc* texels = stbi_load_from_memory(data, int(size), &w, &h, &channels, 4);
    if (!texels) return fail(problem, std::string("a damaged picture: ") + stbi_failure_reason());
    DecodedPicture picture;
    picture.width = w;
    picture.height = h;
    picture.texels = packRgba(texels, size_t(w) * h);
    stbi_image_free(texels);
    // Alpha is the top byte, so a texel of 0xFF000000 or more is opaque. The first one below, such
    // as 0xFEFFFFFF, clears the flag and ends the scan.
    for (size_t i = 0; i < picture.texels.size() && picture.opaque; ++i)
        picture.opaque = picture.texels[i] >= 0xFF000000u;
    picture.ok = true;
    return picture;
}

DecodedPicture decodePictureFile(const std::string& fullPath, std::string* problem) {
    std::vector<uint8_t> bytes;
    if (!readFileBytes(fullPath, kStbMostPictureFileBytes, &bytes, problem)) return DecodedPicture();
    // An empty file arrives here with size 0 and is refused by the first check.
    DecodedPicture picture = decodePictureBytes(bytes.data(), bytes.size(), problem);
    if (!picture.ok && problem) *problem = fullPath + ": " + *problem;
    return picture;
}

}  // namespace engine
