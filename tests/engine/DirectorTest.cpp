// Scene replacement through the fade, the frame loop's stop and start, the pool drain, and the
// camera passes of a scene.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/action/IntervalActions.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/render/DrawContext.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"

using namespace engine;

namespace {

// A one-second fade is 60 such frames, with full black at the thirtieth.
constexpr float kFrame = 1.0f / 60;

// Counts its own destruction, which lets a test tell exactly when the director lets go of a scene.
class TrackedScene : public Scene {
public:
    static TrackedScene* create(int* deaths) {
        auto* s = createObject<TrackedScene>();
        s->deaths_ = deaths;
        return s;
    }
    ~TrackedScene() override {
        // The counter is attached after construction, so it can still be null here.
        if (deaths_) ++*deaths_;
    }
    int* deaths_ = nullptr;
};

// Records every draw call with the pass's camera flag.
class DrawProbe : public Node {
public:
    // `out` must outlive the node, which writes to it on each draw.
    static DrawProbe* create(const std::string& name, std::vector<std::string>* out) {
        auto* n = createObject<DrawProbe>();
        n->setName(name);
        n->out_ = out;
        return n;
    }
    void draw(DrawContext& context, const Mat4&, uint8_t opacity) override {
        // An entry such as "demo@1/100" means drawn in the pass with camera flag 1 at opacity 100.
        out_->push_back(getName() + "@" + std::to_string(context.cameraFlag) + "/" + std::to_string(opacity));
    }
    std::vector<std::string>* out_ = nullptr;
};

// The director is shared by all tests, so each one ends by resetting it, which also frees the
// scenes it holds.
class DirectorTest : public ::testing::Test {
protected:
    void TearDown() override { director->reset(); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) director->stepLogic(kFrame);
    }
    Director* director = Director::getInstance();
    // A fixture member and not a test local, because scene destructors still write to it during
    // TearDown.
    int deaths = 0;  // outlives the scenes the tear-down frees
};

TEST_F(DirectorTest, FirstSceneShowsAtOnceAndALaterOneFadesForOneSecond) {
    TrackedScene* title = TrackedScene::create(&deaths);
    director->runWithScene(title);
    EXPECT_EQ(director->getRunningScene(), title);
    EXPECT_TRUE(title->isRunning());
    EXPECT_FALSE(director->isInTransition());

    int oldTicks = 0, newTicks = 0;
    title->schedule([&](float) { ++oldTicks; }, "regularUpdate");
    frames(1);
    // Made after the first frame, because each frame ends by draining the autorelease pool and
    // this scene has no owner until it is handed to replaceScene.
    TrackedScene* story = TrackedScene::create(&deaths);
    story->schedule([&](float) { ++newTicks; }, "regularUpdate");
    // Asked from inside an old-scene callback, as the story's end events do.
    title->schedule(
        [&](float) {
            // The request counts as a transition at once, though the scenes are swapped at the
            // start of the next frame.
            if (!director->isInTransition()) director->replaceScene(story);
        },
        "endScene");
    frames(1);
    EXPECT_EQ(director->getRunningScene(), title) << "the frame that asked still belongs to the old scene";
    EXPECT_EQ(oldTicks, 2);
    EXPECT_TRUE(director->isInTransition());

    frames(1);
    EXPECT_EQ(oldTicks, 2) << "the old scene is paused from the next frame";
    EXPECT_EQ(newTicks, 1) << "the new scene runs during the fade";
    EXPECT_EQ(director->getRunningScene(), story);
    EXPECT_EQ(director->getOutgoingScene(), title);
    EXPECT_EQ(deaths, 0) << "the old scene stays valid during the fade";

    // With the frame above this makes 30 of 60, the darkest point. After 59 frames the blackness
    // is down to (60 - 59) / 30.
    frames(29);  // 0.5 s into the fade: fully black
    EXPECT_NEAR(director->getTransitionBlackness(), 1, 1e-3);
    frames(29);
    EXPECT_TRUE(director->isInTransition()) << "one frame short of 1.0 s";
    EXPECT_NEAR(director->getTransitionBlackness(), 1.0f / 30, 1e-3);
    frames(1);
    EXPECT_FALSE(director->isInTransition());
    EXPECT_EQ(director->getOutgoingScene(), nullptr);
    EXPECT_EQ(director->getRunningScene(), story);
    EXPECT_EQ(director->getTransitionBlackness(), 0);
    EXPECT_EQ(deaths, 1) << "the old scene is gone once the fade ends";
    // One tick for each frame of the fade, so the new scene was never held back.
    EXPECT_EQ(newTicks, 60);
}

TEST_F(DirectorTest, TouchesAreDroppedDuringTheFade) {
    director->runWithScene(Scene::create());
    Scene* next = Scene::create();
    int touches = 0;
    auto* l = EventListenerTouchOneByOne::create();
    l->onTouchBegan = [&](Touch*, Event*) {
        ++touches;
        return true;
    };
    // Tied to the incoming scene, so a touch that slipped through the fade would be counted.
    director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(l, next);
    director->replaceScene(next);
    // Each touch comes before its frame, so they cover the time from the request, before the fade
    // has begun, to the point 59 frames into it.
    for (int i = 0; i < 60; ++i) {
        director->getEventDispatcher()->touchBegan(Vec2(1, 1));
        director->getEventDispatcher()->touchEnded(Vec2(1, 1));
        frames(1);
    }
    EXPECT_EQ(touches, 0);
    // The fade has ended by now, and the same touch must get through.
    frames(1);
    director->getEventDispatcher()->touchBegan(Vec2(1, 1));
    director->getEventDispatcher()->touchEnded(Vec2(1, 1));
    EXPECT_EQ(touches, 1);
}

TEST_F(DirectorTest, SecondReplaceIsSafe) {
    director->runWithScene(TrackedScene::create(&deaths));
    TrackedScene* unseen = TrackedScene::create(&deaths);
    TrackedScene* last = TrackedScene::create(&deaths);
    director->replaceScene(unseen);
    director->replaceScene(last);  // before the first replace started
    frames(1);
    // Only the latest request counts; the first scene is still alive as the outgoing one, so the
    // single death is that of `unseen`.
    EXPECT_EQ(director->getRunningScene(), last);
    EXPECT_EQ(deaths, 1) << "the scene replaced before it started is dropped";
    frames(20);
    TrackedScene* third = TrackedScene::create(&deaths);
    // The fade is 21 frames old here. It is cut short: its outgoing scene dies, and `last` becomes
    // the outgoing one of a new fade.
    director->replaceScene(third);  // in the middle of a fade
    frames(1);
    EXPECT_EQ(deaths, 2) << "the first fade's old scene is finished off";
    // Enough for the new fade to finish; the three deaths are the first scene, `unseen` and
    // `last`.
    frames(60);
    EXPECT_EQ(director->getRunningScene(), third);
    EXPECT_EQ(deaths, 3);
    EXPECT_FALSE(director->isInTransition());
}

TEST_F(DirectorTest, ReplacingTheRunningSceneWithItselfChangesNothing) {
    Scene* scene = Scene::create();
    director->runWithScene(scene);
    int ticks = 0;
    scene->schedule([&](float) { ++ticks; }, "tick");
    director->replaceScene(scene);
    // Longer than a whole fade, so a tick in every frame proves that the scene was neither paused
    // nor faded.
    frames(70);
    EXPECT_EQ(director->getRunningScene(), scene);
    EXPECT_TRUE(scene->isRunning());
    EXPECT_EQ(ticks, 70);
}

TEST_F(DirectorTest, StoppedLoopStepsNothingAndKeepsTheScene) {
    Scene* scene = Scene::create();
    director->runWithScene(scene);
    Node* n = Node::create();
    scene->addChild(n);
    // Sixty units in one second is one unit per frame, so the position reads as the number of
    // frames stepped.
    n->runAction(MoveBy::create(1, Vec2(60, 0)));
    int ticks = 0;
    scene->schedule([&](float) { ++ticks; }, "tick");
    frames(10);
    director->stopAnimation();
    frames(100);
    // The full loop must respect the stop as well as the logic step.
    director->mainLoop(kFrame);
    EXPECT_EQ(ticks, 10);
    EXPECT_NEAR(n->getPositionX(), 10, 1e-3);
    director->startAnimation();
    frames(1);
    EXPECT_EQ(ticks, 11);
    EXPECT_NEAR(n->getPositionX(), 11, 1e-3) << "the pause is not fed as frame time";
    EXPECT_EQ(director->getRunningScene(), scene);
}

TEST_F(DirectorTest, AutoreleasedObjectsGoAfterTheFrame) {
    director->runWithScene(Scene::create());
    // Never added to a parent, so the pool holds the only claim on it.
    Node* loose = Node::create();
    EXPECT_TRUE(AutoreleasePool::getInstance().contains(loose));
    frames(1);
    EXPECT_EQ(AutoreleasePool::getInstance().size(), 0u);
}

TEST_F(DirectorTest, DefaultMeasuresFollowTheDesignSize) {
    EXPECT_EQ(director->getVisibleSize(), Size(960, 540));
    EXPECT_EQ(director->getVisibleOrigin(), Vec2(0, 0));
    // This is 270 / tan 30°: from that height a 60-degree view covers exactly the 540 units of the
    // design height at z = 0.
    EXPECT_NEAR(director->getZEye(), 467.654f, 1e-2);
    Layer* layer = Layer::create();
    EXPECT_EQ(layer->getContentSize(), Size(960, 540));
    EXPECT_EQ(layer->getBoundingBox(), Rect(0, 0, 960, 540)) << "layers ignore their anchor";
}

TEST_F(DirectorTest, DefaultCameraMapsTheGroundPlaneOneToOne) {
    Scene* scene = Scene::create();
    Mat4 vp = scene->getDefaultCamera()->getViewProjectionMatrix();
    const Vec2 points[] = {{0, 0}, {960, 540}, {123, 456}, {480, 270}};
    for (const Vec2& p : points) {
        Vec4 clip = vp.transformVec4(Vec4{p.x, p.y, 0, 1});
        // Dividing by w gives -1 to 1 across the screen, which is then mapped to 0 to 960; a clip
        // x of 0 lands at 480.
        float x = (clip.x / clip.w + 1) / 2 * 960;
        float y = (clip.y / clip.w + 1) / 2 * 540;
        EXPECT_NEAR(x, p.x, 1e-2);
        EXPECT_NEAR(y, p.y, 1e-2);
    }
    // Nearer the eye is bigger: a point 100 up towards the viewer lies further out.
    Vec4 clip = vp.transformVec4(Vec4{960, 270, 100, 1});
    // At height 100 the eye is 367.654 away instead of 467.654, so the 480 units from the centre
    // grow to about 611 and the point lands near 1091.
    EXPECT_GT((clip.x / clip.w + 1) / 2 * 960, 960);
}

TEST_F(DirectorTest, UserCamerasDrawBeforeTheDefaultOneAndMasksPickThePasses) {
    std::vector<std::string> drawn;
    Scene* scene = Scene::create();
    Node* world = DrawProbe::create("world", &drawn);
    world->addChild(DrawProbe::create("floor", &drawn));
    scene->addChild(world, -1);
    // Reaches the children present now, so "floor" gets mask 2 as well, while "late", added
    // afterwards, does not.
    world->setCameraMask(2);
    world->addChild(DrawProbe::create("late", &drawn));  // keeps mask 1
    Node* demo = DrawProbe::create("demo", &drawn);
    scene->addChild(demo, -1);
    demo->setOpacity(100);
    Size size = Director::getInstance()->getVisibleSize();
    // The far plane is the eye height plus 270, so the ground plane at z = 0 lies well inside the
    // range.
    Camera* camera = Camera::createPerspective(60, size.width / size.height, 10,
                                               Director::getInstance()->getZEye() + size.height / 2);
    camera->setCameraFlag(CameraFlag::USER1);
    // Straight above the centre of the design area at the default eye height.
    camera->setPosition3D(Vec3(480, 270, Director::getInstance()->getZEye()));
    camera->lookAt(Vec3(480, 270, 0));
    scene->addChild(camera, 0, "camera");
    EXPECT_EQ(scene->getCameras().size(), 2u);
    EXPECT_EQ(scene->getCameras().back(), scene->getDefaultCamera());

    DrawContext context;
    // Masks are matched node by node: "late" is drawn in the default pass even though its parent
    // "world" is skipped there.
    scene->render(context);
    EXPECT_EQ(drawn, (std::vector<std::string>{"world@2/255", "floor@2/255", "late@1/255", "demo@1/100"}));

    drawn.clear();
    // Changed after the first render, so the order of the cameras has to be worked out again.
    camera->setDepth(1);  // a deeper camera draws after the default one
    scene->render(context);
    EXPECT_EQ(drawn, (std::vector<std::string>{"late@1/255", "demo@1/100", "world@2/255", "floor@2/255"}));
    // This scene was never given to the director, so draining the pool releases it while `drawn`
    // still exists.
    AutoreleasePool::getInstance().drain();
}

TEST_F(DirectorTest, HiddenSubtreesAreNotDrawnButStillStep) {
    std::vector<std::string> drawn;
    Scene* scene = Scene::create();
    director->runWithScene(scene);
    Node* panel = DrawProbe::create("panel", &drawn);
    panel->addChild(DrawProbe::create("title", &drawn));
    scene->addChild(panel);
    panel->setVisible(false);
    int ticks = 0;
    panel->schedule([&](float) { ++ticks; }, "tick");
    DrawContext context;
    // Drawn once directly and then stepped once, so that the two effects can be checked apart.
    scene->render(context);
    frames(1);
    EXPECT_TRUE(drawn.empty());
    EXPECT_EQ(ticks, 1);
    // The title was not hidden itself; the answer comes from its parent.
    EXPECT_FALSE(panel->getChildByName("title")->isVisibleInTree());
}

}  // namespace
