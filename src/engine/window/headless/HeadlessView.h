// A view without a window: a fixed-size software surface drawn by the same SDL renderer as the
// window, so screenshots of headless runs are real pixels. No events, no sound device.
#pragma once

#include <memory>

#include "engine/window/View.h"

namespace engine {

class SdlRenderer;

class HeadlessView : public View {
public:
    /// Autoreleased; its renderer is null only when SDL cannot make a software surface.
    static HeadlessView* create(int width, int height);
    ~HeadlessView() override;

    Renderer* getRenderer() override;
    bool pollEvents() override { return true; }
    void present() override {}
    bool isHeadless() const override { return true; }
    /// The frame is fixed when the view is made; later sizes are ignored.
    void setFrameSize(float width, float height) override;

private:
    HeadlessView();
    std::unique_ptr<SdlRenderer> renderer_;
    bool sized_ = false;
};

}  // namespace engine
