// Pictures read with stb_image, for platforms without SDL_image (the browser): PNG and JPEG only,
// each held to the desktop's size bound by its header before a pixel is decoded, into the same
// RGBA8 layout and opacity flag that the desktop's decoder hands to the renderer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/render/sdl/PictureDecoder.h"

namespace engine {

/// The longest side and the most pixels a picture may have (the desktop's bound).
constexpr int kStbMostPictureSide = 8192;
constexpr int64_t kStbMostPicturePixels = int64_t(32) << 20;
/// Picture files larger than this are not read at all.
constexpr size_t kStbMostPictureFileBytes = size_t(64) << 20;

/// A whole PNG or JPEG file held in memory. Not ok, with the reason in `problem` (when given),
/// for any other format, a damaged file, or one larger than the bound.
DecodedPicture decodePictureBytes(const uint8_t* data, size_t size, std::string* problem = nullptr);
/// The same for a file on disk (or in the browser's file system).
DecodedPicture decodePictureFile(const std::string& fullPath, std::string* problem = nullptr);

}  // namespace engine
