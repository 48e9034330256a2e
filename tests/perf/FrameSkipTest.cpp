// A still screen costs no filling and no present: the director draws and presents a frame only
// when it differs from the one on screen, when the view lost its picture, or when the frame on
// screen was walked without its pixels.
#include <gtest/gtest.h>

#include "engine/render/DrawContext.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/window/View.h"
#include "support/RecordingView.h"

using namespace engine;
using testing_support::FakeTexture;
using testing_support::RecordingRenderer;

namespace {

class DiscardingRenderer : public RecordingRenderer {
public:
    using RecordingRenderer::RecordingRenderer;
    void setDiscardPixels(bool discard) override { discard_ = discard; }
    bool isDiscardingPixels() const override { return discard_; }

private:
    bool discard_ = false;
};

using StillView = testing_support::RecordingView<DiscardingRenderer>;

class Card : public Node {
public:
    static Card* create() { return createObject<Card>(); }
    void draw(DrawContext& context, const Mat4& transform, uint8_t opacity) override {
        context.drawQuad(texture, transform, Rect(0, 0, 100, 60), Rect(0, 0, 1, 1),
                         Color4B(200, 180, 90, opacity));
    }
    RefPtr<Texture> texture;  // held, as sprites hold theirs
};

class FrameSkipTest : public ::testing::Test {
protected:
    void SetUp() override {
        view = StillView::create();
        Director::getInstance()->setView(view);
        Scene* scene = Scene::create();
        card = Card::create();
        card->texture = FakeTexture::create(100, 60);
        card->setPosition(200, 100);
        scene->addChild(card);
        Director::getInstance()->runWithScene(scene);
    }
    void TearDown() override { Director::getInstance()->reset(); }

    /// Runs one frame; true when it was filled and presented.
    bool drawn() {
        const int begun = view->renderer.framesBegun, presented = view->presented;
        Director::getInstance()->mainLoop(1.0f / 60);
        const bool filled = view->renderer.framesBegun > begun;
        EXPECT_EQ(filled, view->presented > presented) << "a filled frame is presented, a skipped one is not";
        return filled;
    }

    StillView* view = nullptr;
    Card* card = nullptr;
};

TEST_F(FrameSkipTest, AStillScreenIsDrawnOnceAndAnyVisibleChangeDrawsAgain) {
    EXPECT_TRUE(drawn());
    EXPECT_FALSE(drawn());
    EXPECT_FALSE(drawn());
    EXPECT_EQ(view->renderer.batches.size(), 1u) << "the frame on screen keeps its content";

    const struct {
        const char* what;
        void (*change)(Card*);
    } changes[] = {
        {"moved", [](Card* c) { c->setPosition(201, 100); }},
        {"faded", [](Card* c) { c->setOpacity(128); }},
        {"hidden", [](Card* c) { c->setVisible(false); }},
        {"shown again", [](Card* c) { c->setVisible(true); }},
        {"another picture", [](Card* c) { c->texture = FakeTexture::create(100, 60); }},
    };
    for (const auto& change : changes) {
        change.change(card);
        EXPECT_TRUE(drawn()) << change.what;
        EXPECT_FALSE(drawn()) << change.what << ", then still";
    }
}

TEST_F(FrameSkipTest, MotionTooSmallToSeeWaitsUntilItAddsUpFromWhatIsOnScreen) {
    EXPECT_TRUE(drawn());
    card->setPosition(200.3f, 100);
    EXPECT_FALSE(drawn()) << "a third of a pixel";
    card->setPosition(200.6f, 100);
    EXPECT_TRUE(drawn()) << "0.6 pixels from the frame shown, though 0.3 from the last one walked";
    card->setPosition(200.9f, 100);
    EXPECT_FALSE(drawn());
    card->setPosition(200.9f, 100.2f);
    card->setOpacity(254);
    EXPECT_TRUE(drawn()) << "colour has no tolerance";
}

TEST_F(FrameSkipTest, TheViewsRepaintRequestDrawsTheSameFrameAgain) {
    EXPECT_TRUE(drawn());
    view->repaint = true;
    EXPECT_TRUE(drawn());
    EXPECT_FALSE(drawn());
}

TEST_F(FrameSkipTest, AFrameWalkedWithoutPixelsIsFilledWhenPixelsAreWanted) {
    view->renderer.setDiscardPixels(true);
    EXPECT_TRUE(drawn());
    EXPECT_TRUE(drawn()) << "nothing is on screen while pixels are discarded";
    view->renderer.setDiscardPixels(false);
    EXPECT_TRUE(drawn()) << "a screenshot of the same frame needs its pixels";
    EXPECT_FALSE(drawn());
}

TEST_F(FrameSkipTest, ANewViewStartsWithNothingOnScreen) {
    RefPtr<StillView> first(view);  // kept while the director shows the other view
    EXPECT_TRUE(drawn());
    StillView* other = StillView::create();
    Director::getInstance()->setView(other);
    Director::getInstance()->mainLoop(1.0f / 60);
    EXPECT_EQ(other->renderer.framesBegun, 1);
    EXPECT_EQ(other->presented, 1);
    Director::getInstance()->setView(view);
    EXPECT_TRUE(drawn()) << "coming back to a view draws it afresh";
}

TEST_F(FrameSkipTest, TheSceneFadeDrawsEveryFrameUntilItEnds) {
    EXPECT_TRUE(drawn());
    Scene* next = Scene::create();
    Card* other = Card::create();
    other->setPosition(500, 300);
    next->addChild(other);
    Director::getInstance()->replaceScene(next);
    int skipped = 0;
    const int fadeFrames = int(Director::kSceneFadeSeconds * 60);
    for (int i = 0; i < fadeFrames - 2; ++i) skipped += drawn() ? 0 : 1;
    EXPECT_EQ(skipped, 0) << "the veil changes every frame";
    for (int i = 0; i < 4; ++i) drawn();
    EXPECT_FALSE(drawn()) << "after the fade the new scene is still";
}

}  // namespace
