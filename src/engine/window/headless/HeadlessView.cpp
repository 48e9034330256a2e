// Offscreen view for headless runs and tests.
#include "engine/window/headless/HeadlessView.h"

#include "engine/render/sdl/SdlRenderer.h"

namespace engine {

// Builds an offscreen view whose frame size is set once, before sized_ closes setFrameSize() to
// later callers. The renderer is made at the same size, so the two stay in step.
HeadlessView* HeadlessView::create(int width, int height) {
    auto* view = new HeadlessView();
    view->setFrameSize(float(width), float(height));
    view->sized_ = true;
    view->renderer_ = SdlRenderer::createOffscreen(width, height);
    view->autorelease();
    return view;
}

View* createHeadlessView(int width, int height) {
    return HeadlessView::create(width, height);
}

HeadlessView::HeadlessView() : View("duskfall") {}

// Defined here, where SdlRenderer is a complete type that unique_ptr can delete.
HeadlessView::~HeadlessView() = default;

Renderer* HeadlessView::getRenderer() {
    return renderer_.get();
}

void HeadlessView::setFrameSize(float width, float height) {
    if (sized_) return;
    View::setFrameSize(width, height);
}

}  // namespace engine
