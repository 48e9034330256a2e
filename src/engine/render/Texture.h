// A texture owned by a renderer backend.
#pragma once

#include <cstddef>

#include "engine/base/Math.h"
#include "engine/base/Ref.h"

namespace engine {

class Texture : public Ref {
public:
    int getPixelsWide() const { return width_; }
    int getPixelsHigh() const { return height_; }
    Size getContentSize() const { return Size(float(width_), float(height_)); }
    /// The memory its texels take (the renderer's cache keeps pictures within a budget of these).
    virtual size_t getByteSize() const { return size_t(width_) * size_t(height_) * 4; }
    /// The scene (numbered by the renderer's texture cache) that last asked for or drew it.
    unsigned getLastUsed() const { return lastUsed_; }
    void markUsed(unsigned scene) { lastUsed_ = scene; }

protected:
    Texture(int width, int height) : width_(width), height_(height) {}

private:
    int width_, height_;
    unsigned lastUsed_ = 0;
};

}  // namespace engine
