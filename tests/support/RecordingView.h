// A view with no window for engine tests: its frames go to a recording renderer the test reads,
// its presents are counted, and the test can raise the view's repaint request.
#pragma once

#include "engine/window/View.h"
#include "support/RecordingRenderer.h"

namespace testing_support {

/// `R` is the renderer: RecordingRenderer or one made from it.
template <class R = RecordingRenderer>
class RecordingView : public engine::View {
public:
    /// A frame of width x height pixels showing the 960 x 540 design area; autoreleased.
    static RecordingView* create(float width = 960, float height = 540) {
        auto* view = new RecordingView(width, height);
        view->autorelease();
        return view;
    }
    engine::Renderer* getRenderer() override { return &renderer; }
    bool pollEvents() override { return true; }
    void present() override { ++presented; }
    bool isHeadless() const override { return true; }
    bool takeRepaintRequest() override {
        const bool asked = repaint;
        repaint = false;
        return asked;
    }

    R renderer;
    int presented = 0;
    bool repaint = false;

private:
    RecordingView(float width, float height)
        : engine::View("recording"), renderer(engine::Size(width, height)) {
        setFrameSize(width, height);
        setDesignResolutionSize(960, 540, engine::ResolutionPolicy::SHOW_ALL);
    }
};

}  // namespace testing_support
