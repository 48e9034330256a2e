// The letter-box of the view and the content scale factor chosen from the frame height.
#include <gtest/gtest.h>

#include "app/GameApplication.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/window/View.h"

using namespace engine;

namespace {

// One frame size in pixels with the scale and viewport expected for it; the viewport is in frame
// pixels too, bars excluded.
struct LetterBoxCase {
    float frameW, frameH;
    float scale;
    Rect viewport;
};

TEST(ViewLetterBox, OneUniformScaleCentredWithEmptyBars) {
    // The expected scale is the smaller of frameW / 960 and frameH / 540, and the space left over
    // is split evenly. For 1280x1024 that is min(1.333, 1.896) = 1.333, so the picture is 720 high
    // and each bar is (1024 - 720) / 2 = 152.
    const LetterBoxCase cases[] = {
        {960, 540, 1, Rect(0, 0, 960, 540)},
        {1920, 1080, 2, Rect(0, 0, 1920, 1080)},
        {1280, 1024, 1280.0f / 960, Rect(0, 152, 1280, 720)},  // taller: bars above and below
        {2560, 1080, 2, Rect(320, 0, 1920, 1080)},             // wider: bars left and right
        {480, 320, 0.5f, Rect(0, 25, 480, 270)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.frameW << "x" << c.frameH);
        View* view = createHeadlessView(int(c.frameW), int(c.frameH));
        view->setDesignResolutionSize(960, 540, ResolutionPolicy::SHOW_ALL);
        EXPECT_FLOAT_EQ(view->getScale(), c.scale);
        Rect vp = view->getViewportRect();
        EXPECT_NEAR(vp.origin.x, c.viewport.origin.x, 0.01);
        EXPECT_NEAR(vp.origin.y, c.viewport.origin.y, 0.01);
        EXPECT_NEAR(vp.size.width, c.viewport.size.width, 0.01);
        EXPECT_NEAR(vp.size.height, c.viewport.size.height, 0.01);
        // The bars cost no design space: the full 960x540 stays visible at every frame size.
        EXPECT_EQ(view->getVisibleSize(), Size(960, 540));
        // Frame pixels back to design points: the bar is taken off, the scale undone, y flipped.
        Vec2 bottomLeft = view->frameToDesign(Vec2(vp.getMinX(), vp.getMaxY()));
        // Frame y grows downwards and design y upwards, so the viewport's smallest y is the
        // design's top. At 1280x1024, frame (1280, 152) becomes (960, 540) and (0, 872) becomes
        // (0, 0).
        Vec2 topRight = view->frameToDesign(Vec2(vp.getMaxX(), vp.getMinY()));
        EXPECT_NEAR(bottomLeft.x, 0, 0.01);
        EXPECT_NEAR(bottomLeft.y, 0, 0.01);
        EXPECT_NEAR(topRight.x, 960, 0.01);
        EXPECT_NEAR(topRight.y, 540, 0.01);
    }
    AutoreleasePool::getInstance().drain();
}

TEST(ViewLetterBox, HeadlessFrameKeepsItsSize) {
    View* view = createHeadlessView(800, 600);
    // A headless view ignores the request, so the size given at creation must still be reported.
    view->setFrameSize(100, 100);
    EXPECT_EQ(view->getFrameSize(), Size(800, 600));
    EXPECT_TRUE(view->isHeadless());
    EXPECT_FALSE(view->isInBackground());
    AutoreleasePool::getInstance().drain();
}

TEST(ContentScaleFactor, ByFrameHeightBandStrictlyAbove) {
    // Neighbouring heights pin both limits: were the comparison "at least" instead of "above", 768
    // would give 2048 / 960 and 320 would give 1024 / 960.
    const struct {
        float frameHeight, factor;
    } cases[] = {
        {1080, 2048.0f / 960}, {769, 2048.0f / 960}, {768, 1024.0f / 960},  // exactly 768 is medium
        {720, 1024.0f / 960},  {321, 1024.0f / 960}, {320, 0.5f},           // exactly 320 is small
        {240, 0.5f},
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(GameApplication::contentScaleForFrameHeight(c.frameHeight), c.factor)
            << c.frameHeight;
}

}  // namespace
