// Launching the game on a view the platform supplies, and the frame loop stopping in the
// background.
#include <gtest/gtest.h>

#include "app/GameApplication.h"
#include "support/HeadlessTest.h"

using namespace engine;

namespace {

// Launches the real application on a headless 1920 x 1080 view and checks what it sets up: surface
// attributes, design size, scale and a running scene. The same launch is then sent to the
// background and back, with the director's frame total showing when frames run.
class FullHdLaunch : public HeadlessTest {
protected:
    Size frameSize() const override { return Size(1920, 1080); }
};

TEST_F(FullHdLaunch, KeepsTheGivenViewAndLetterBoxesTheDesignSize) {
    GameApplication app;
    app.initSurfaceAttributes();
    SurfaceAttributes a = View::getSurfaceAttributes();
    EXPECT_EQ(a.red + a.green + a.blue + a.alpha, 32);
    EXPECT_EQ(a.depth, 24);
    EXPECT_EQ(a.stencil, 8);
    EXPECT_EQ(a.multisamplingCount, 0);

    View* given = director()->getView();
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    EXPECT_EQ(director()->getView(), given) << "no window when the platform supplies a view";
    EXPECT_EQ(given->getDesignResolutionSize(), Size(960, 540));
    // 1920 / 960 and 1080 / 540 are both 2, so the design size fills this frame exactly.
    EXPECT_FLOAT_EQ(given->getScale(), 2);
    EXPECT_FLOAT_EQ(director()->getContentScaleFactor(), 2048.0f / 960);
    EXPECT_NE(director()->getRunningScene(), nullptr);

    Scene* shown = director()->getRunningScene();
    runFrames(2);
    // The baseline is read after two frames, so the later checks do not depend on what launching
    // itself ran.
    unsigned int frames = director()->getTotalFrames();
    app.applicationDidEnterBackground();
    runFrames(5);
    EXPECT_EQ(director()->getTotalFrames(), frames) << "no frames run in the background";
    app.applicationWillEnterForeground();
    runFrames(1);
    EXPECT_EQ(director()->getTotalFrames(), frames + 1);
    EXPECT_EQ(director()->getRunningScene(), shown) << "coming back does not rebuild the scene";
}

}  // namespace
