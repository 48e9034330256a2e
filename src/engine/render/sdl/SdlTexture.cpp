// SDL texture wrapper.
#include "engine/render/sdl/SdlTexture.h"

#include <algorithm>
#include <chrono>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/render/sdl/SdlRenderer.h"

namespace engine {

SdlTexture* SdlTexture::create(SdlRenderer* owner, SDL_Texture* texture, int width, int height) {
    auto* t = new SdlTexture(owner, texture, width, height);
    t->autorelease();
    return t;
}

SdlTexture::SdlTexture(SdlRenderer* owner, SDL_Texture* texture, int width, int height)
    : Texture(width, height), owner_(owner), texture_(texture) {
    if (owner_) owner_->registerTexture(this);
}

SdlTexture::~SdlTexture() {
    if (owner_) owner_->unregisterTexture(this);
    if (texture_) SDL_DestroyTexture(texture_);
}

void SdlTexture::setSdlTexture(SDL_Texture* texture) {
    if (texture_) SDL_DestroyTexture(texture_);
    texture_ = texture;
}

namespace {

/// The mean of four texels, channel by channel, rounded.
uint32_t mean4(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    uint32_t mean = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const uint32_t sum =
            ((a >> shift) & 0xFF) + ((b >> shift) & 0xFF) + ((c >> shift) & 0xFF) + ((d >> shift) & 0xFF) + 2;
        mean |= (sum / 4) << shift;
    }
    return mean;
}

/// `source` (w x h texels) halved, rounded up: each texel the mean of the up to four it covers.
/// Made when a picture is first drawn small, so it is quick: two texels at a time where the
/// vector unit allows, with the same sums.
std::vector<uint32_t> halve(const uint32_t* source, int w, int h, int* halfW, int* halfH) {
    const int hw = (w + 1) / 2, hh = (h + 1) / 2;
    std::vector<uint32_t> half(size_t(hw) * hh);
    for (int y = 0; y < hh; ++y) {
        const uint32_t* row0 = source + size_t(2 * y) * w;
        const uint32_t* row1 = source + size_t(std::min(2 * y + 1, h - 1)) * w;
        uint32_t* out = &half[size_t(y) * hw];
        int x = 0;
#if defined(__SSE2__)
        const __m128i zero = _mm_setzero_si128(), two = _mm_set1_epi16(2);
        for (; 2 * x + 4 <= w; x += 2) {
            const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row0 + 2 * x));
            const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row1 + 2 * x));
            // Lanes of 16 bits: each column's two rows, then each pair of columns.
            const __m128i left = _mm_add_epi16(_mm_unpacklo_epi8(a, zero), _mm_unpacklo_epi8(b, zero));
            const __m128i right = _mm_add_epi16(_mm_unpackhi_epi8(a, zero), _mm_unpackhi_epi8(b, zero));
            __m128i sums = _mm_unpacklo_epi64(_mm_add_epi16(left, _mm_srli_si128(left, 8)),
                                              _mm_add_epi16(right, _mm_srli_si128(right, 8)));
            sums = _mm_srli_epi16(_mm_add_epi16(sums, two), 2);
            _mm_storel_epi64(reinterpret_cast<__m128i*>(out + x), _mm_packus_epi16(sums, sums));
        }
#endif
        for (; x < hw; ++x) {
            const int x0 = 2 * x, x1 = std::min(2 * x + 1, w - 1);
            out[x] = mean4(row0[x0], row0[x1], row1[x0], row1[x1]);
        }
    }
    *halfW = hw;
    *halfH = hh;
    return half;
}

}  // namespace

const uint32_t* SdlTexture::texelsFor(float texelsPerPixel, int* width, int* height) {
    *width = getPixelsWide();
    *height = getPixelsHigh();
    if (texels_.empty()) return nullptr;
    const uint32_t* texels = texels_.data();
    if (!mipmapped_) return texels;
    // Drawn at a half or less, nearest texels skip over most of the picture: it shimmers as it
    // moves and each pixel reads memory far from the last. A copy at the drawn size fixes both.
    for (size_t level = 0; texelsPerPixel >= 2 && (*width > 1 || *height > 1); ++level) {
        if (level == levels_.size()) {
            Level half;
            half.texels = halve(texels, *width, *height, &half.width, &half.height);
            levels_.push_back(std::move(half));
        }
        texels = levels_[level].texels.data();
        *width = levels_[level].width;
        *height = levels_[level].height;
        texelsPerPixel /= 2;
    }
    return texels;
}

size_t SdlTexture::getByteSize() const {
    size_t bytes = texels_.size() * 4;
    for (const Level& level : levels_) bytes += level.texels.size() * 4;
    if (texture_) bytes += Texture::getByteSize();
    return bytes;
}

bool SdlTexture::isLoaded() const {
    return loading_.valid() && loading_.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

void SdlTexture::update(const SDL_Rect& rect, const uint8_t* rgba, int pitch) {
    if (texture_) SDL_UpdateTexture(texture_, &rect, rgba, pitch);
    levels_.clear();
    if (texels_.empty()) return;
    const int w = getPixelsWide();
    for (int y = 0; y < rect.h; ++y) {
        if (rect.y + y < 0 || rect.y + y >= getPixelsHigh()) continue;
        const std::vector<uint32_t> row = packRgba(rgba + size_t(y) * pitch, size_t(rect.w));
        std::copy(row.begin(), row.end(), texels_.begin() + long(size_t(rect.y + y) * w + size_t(rect.x)));
    }
}

void SdlTexture::detach() {
    if (texture_) SDL_DestroyTexture(texture_);
    texture_ = nullptr;
    texels_ = std::vector<uint32_t>();
    levels_ = std::vector<Level>();
    loading_ = std::future<DecodedPicture>();
    owner_ = nullptr;
}

}  // namespace engine
