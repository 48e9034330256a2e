// An offscreen view drawn by the real SDL renderer, as a headless game draws, attached to the
// director; tests draw the running scene and read back the pixels of the frame.
//
// The design resolution is 960 x 540, letter-boxed into the frame size asked for.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/render/sdl/SdlRenderer.h"
#include "engine/scene/Director.h"
#include "engine/window/View.h"

class OffscreenView {
public:
    /// A drawn frame, top row first.
    struct Frame {
        int width = 0, height = 0;
        std::vector<uint8_t> rgba;
        engine::Color4B at(int x, int y) const {
            if (x < 0 || y < 0 || x >= width || y >= height) return engine::Color4B(0, 0, 0, 0);
            const uint8_t* p = &rgba[(size_t(y) * width + x) * 4];
            return engine::Color4B(p[0], p[1], p[2], p[3]);
        }
    };

    /// Makes the view and gives it to the director; false when there is no offscreen renderer.
    bool open(const engine::Size& size) {
        view_ = engine::createHeadlessView(int(size.width), int(size.height));
        if (!view_) return false;
        view_->setDesignResolutionSize(960, 540, engine::ResolutionPolicy::SHOW_ALL);
        engine::Director::getInstance()->setView(view_);
        return renderer() != nullptr;
    }

    engine::View* view() const { return view_; }
    engine::SdlRenderer* renderer() const {
        return view_ ? static_cast<engine::SdlRenderer*>(view_->getRenderer()) : nullptr;
    }

    /// Draws the running scene once (no logic) and returns the pixels.
    Frame draw() const {
        engine::Director::getInstance()->drawScene();
        return lastFrame();
    }
    Frame lastFrame() const {
        Frame f;
        f.rgba = renderer()->readPixels(&f.width, &f.height);
        return f;
    }
    /// The frame pixel under a design point (y up), through the letter-box.
    void designToPixel(float x, float y, int* px, int* py) const {
        engine::Rect vp = view_->getViewportRect();
        float s = view_->getScale();
        *px = int(vp.origin.x + x * s);
        *py = int(vp.origin.y + (view_->getDesignResolutionSize().height - y) * s);
    }
    engine::Color4B pixelAtDesign(const Frame& f, float x, float y) const {
        int px = 0, py = 0;
        designToPixel(x, y, &px, &py);
        return f.at(px, py);
    }

private:
    engine::View* view_ = nullptr;
};
