// What the director draws each frame: the shown scene in the letter-boxed design area, and the
// black veil of a scene fade over the old scene, then over the new one.
#include <gtest/gtest.h>

#include "engine/base/AutoreleasePool.h"
#include "engine/render/DrawContext.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/window/View.h"
#include "support/RecordingView.h"

using namespace engine;

namespace {

using FakeView = testing_support::RecordingView<>;

// A full-screen quad in one colour, so each scene is known by its red value.
class Backdrop : public Node {
public:
    static Backdrop* create(uint8_t red) {
        auto* n = createObject<Backdrop>();
        n->red_ = red;
        return n;
    }
    void draw(DrawContext& context, const Mat4& transform, uint8_t opacity) override {
        context.drawQuad(nullptr, transform, Rect(0, 0, 960, 540), Rect(0, 0, 1, 1),
                         Color4B(red_, 0, 0, opacity));
    }
    uint8_t red_ = 0;
};

Scene* sceneOf(uint8_t red) {
    Scene* scene = Scene::create();
    Backdrop* backdrop = Backdrop::create(red);
    backdrop->setAnchorPoint(Vec2(0, 0));
    scene->addChild(backdrop);
    return scene;
}

class DirectorDrawTest : public ::testing::Test {
protected:
    void SetUp() override {
        view = FakeView::create(1920, 1200);
        Director::getInstance()->setView(view);
    }
    void TearDown() override { Director::getInstance()->reset(); }
    // The scene drawn (red of the first batch) and the veil's alpha (0 when none).
    std::pair<int, int> frame() {
        Director::getInstance()->mainLoop(1.0f / 60);
        const auto& batches = view->renderer.batches;
        int red = batches.empty() ? -1 : batches[0].vertices[0].r;
        int veil = batches.size() > 1 ? batches.back().vertices[0].a : 0;
        return {red, veil};
    }
    FakeView* view = nullptr;
};

TEST_F(DirectorDrawTest, SceneFillsTheLetterBoxedDesignArea) {
    Director::getInstance()->runWithScene(sceneOf(10));
    frame();
    ASSERT_EQ(view->renderer.batches.size(), 1u);
    const auto& b = view->renderer.batches[0];
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
    for (const Vertex& v : b.vertices) {
        minX = std::min(minX, v.x);
        maxX = std::max(maxX, v.x);
        minY = std::min(minY, v.y);
        maxY = std::max(maxY, v.y);
    }
    // Scale 2 (1920 / 960), bars of 60 pixels above and below.
    EXPECT_NEAR(minX, 0, 1e-2);
    EXPECT_NEAR(maxX, 1920, 1e-2);
    EXPECT_NEAR(minY, 60, 1e-2);
    EXPECT_NEAR(maxY, 1140, 1e-2);
    EXPECT_TRUE(b.clipped) << "nothing spills into the bars";
    EXPECT_EQ(view->presented, 1);
    EXPECT_EQ(view->renderer.framesEnded, 1);
}

TEST_F(DirectorDrawTest, FadeDarkensTheOldSceneThenLightensTheNewOne) {
    Director* director = Director::getInstance();
    director->runWithScene(sceneOf(1));
    frame();
    director->replaceScene(sceneOf(2));
    struct Expect {
        int frame;  // frames since the fade began
        int scene, veil;
    };
    // The veil rises by 255/30 a frame to black at 0.5 s, then falls again; alpha within 1.
    const Expect expected[] = {{1, 1, 9},    {15, 1, 128}, {29, 1, 247}, {30, 2, 255},
                               {31, 2, 247}, {45, 2, 128}, {59, 2, 9},   {60, 2, 0}};
    int n = 0;
    for (const Expect& e : expected) {
        std::pair<int, int> got;
        while (n < e.frame) {
            got = frame();
            ++n;
        }
        EXPECT_EQ(got.first, e.scene) << "frame " << e.frame;
        EXPECT_NEAR(got.second, e.veil, 1) << "frame " << e.frame;
    }
}

TEST_F(DirectorDrawTest, StoppedLoopDrawsNothing) {
    Director::getInstance()->runWithScene(sceneOf(1));
    frame();
    Director::getInstance()->stopAnimation();
    frame();
    frame();
    EXPECT_EQ(view->presented, 1);
}

}  // namespace
