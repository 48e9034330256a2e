// A texture owned by a renderer backend.
#pragma once

#include "engine/base/Math.h"
#include "engine/base/Ref.h"

namespace engine {

class Texture : public Ref {
public:
    int getPixelsWide() const { return width_; }
    int getPixelsHigh() const { return height_; }
    Size getContentSize() const { return Size(float(width_), float(height_)); }

protected:
    Texture(int width, int height) : width_(width), height_(height) {}

private:
    int width_, height_;
};

}  // namespace engine
