// One engine frame on a scene the size of a busy story location: logic (actions, node steps,
// keyed callbacks) and the drawing walk with CPU projection into a renderer that discards the
// triangles. Run: ./build/bench/FrameBench
#include <benchmark/benchmark.h>

#include "engine/action/IntervalActions.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/render/DrawContext.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

using namespace engine;

namespace {

// Measures the engine's own CPU cost on a made-up scene, with no real graphics behind it.
// buildScene makes the node tree, which the benchmarks hand to the shared Director: one keeps a
// single scene and times its frames, the other times building, showing and tearing down a scene on
// every pass. Drawing walks the tree and ends in NullRenderer, which only adds up vertices and
// indices, so no pixel work enters the times. As the Director is shared, each benchmark resets it
// before the next scene is run.
class NullRenderer : public Renderer {
public:
    Texture* getTexture(const std::string&) override { return nullptr; }
    Texture* createTexture(const uint8_t*, int, int) override { return nullptr; }
    Font* getFont(const std::string&, int) override { return nullptr; }
    void purgeCaches() override {}
    Size getOutputSize() const override { return Size(1920, 1080); }
    void beginFrame(const Color4B&) override {}
    void drawTriangles(Texture*, const Vertex*, int vertexCount, const int*, int indexCount) override {
        vertices += vertexCount;
        indices += indexCount;
    }
    void setClipRect(const Rect*) override {}
    void endFrame() override {}
    bool saveScreenshot(const std::string&) override { return false; }
    long vertices = 0, indices = 0;
};

class QuadNode : public Node {
public:
    ENGINE_CREATE_FUNC(QuadNode)
    void draw(DrawContext& context, const Mat4& transform, uint8_t opacity) override {
        context.drawQuad(nullptr, transform, Rect(0, 0, getContentSize().width, getContentSize().height),
                         Rect(0, 0, 1, 1), Color4B(255, 255, 255, opacity));
    }
    // Ignores the time step: each call shifts the node by 0.01, so a hundred calls move it by 1.
    void stepFrame(float) override { setPositionX(getPositionX() + 0.01f); }
};

// A world layer under a perspective camera with a tilted floor, turned scenery and characters
// made of parts, plus an interface of buttons and letters on the default camera.
Scene* buildScene(int characters) {
    Scene* scene = Scene::create();
    Size size = Director::getInstance()->getVisibleSize();
    float zEye = Director::getInstance()->getZEye();
    // The eye stands zEye in front of the z = 0 plane, so this far plane lies half the visible
    // height behind that plane: 270 for a height of 540.
    Camera* camera = Camera::createPerspective(60, size.width / size.height, 10, zEye + size.height / 2);
    camera->setCameraFlag(CameraFlag::USER1);
    camera->setPosition3D(Vec3(size.width / 2, size.height / 2, zEye));
    camera->lookAt(Vec3(size.width / 2, size.height / 2, 0));
    scene->addChild(camera, 0, "camera");

    Node* world = Node::create();
    scene->addChild(world, -1);
    QuadNode* floor = QuadNode::create();
    floor->setContentSize(Size(2400, 324));
    floor->setAnchorPoint(Vec2(0, 0.5f));
    floor->setPosition(0, 162);
    // At 300 degrees the 324 deep quad spans about 281 in z but only 162 in y, so its corners lie
    // at clearly different depths.
    floor->setRotation3D(Vec3(300, 0, 0));
    world->addChild(floor, -2);
    for (int i = 0; i < 8; ++i) {
        QuadNode* scenery = QuadNode::create();
        scenery->setContentSize(Size(300, 400));
        scenery->setPosition3D(Vec3(300.0f * i, 200, -50));
        scenery->setRotation3D(Vec3(0, i % 2 ? 30.0f : 0.0f, 0));
        world->addChild(scenery, -1);
    }
    for (int c = 0; c < characters; ++c) {
        Node* body = Node::create();
        body->setPosition3D(Vec3(100.0f + 40 * c, 120, 30));
        // Orders 0 to 4 repeat, so with 16 characters numbers 0, 5, 10 and 15 tie at order 0. All
        // stay above the floor (-2) and the scenery (-1).
        world->addChild(body, c % 5);
        for (int part = 0; part < 20; ++part) {
            QuadNode* piece = QuadNode::create();
            piece->setContentSize(Size(30, 40));
            // Four columns by five rows, the row from integer division: part 7 is column 3, row 1,
            // at (30, 20).
            piece->setPosition(float(part % 4) * 10, float(part / 4) * 20);
            piece->setRotation(float(part * 7));
            body->addChild(piece, part);
        }
        body->scheduleUpdate();
        // The two moves cancel out, so a body is back where it began every two seconds and does
        // not drift during a long run.
        body->runAction(RepeatForever::create(
            Sequence::create({MoveBy::create(1, Vec2(30, 0)), MoveBy::create(1, Vec2(-30, 0))})));
    }
    // Mask 2 is the bit of CameraFlag::USER1, the camera above. It is set once the layer is
    // complete, as this one call has to cover the children too.
    world->setCameraMask(2);

    Node* ui = Node::create();
    scene->addChild(ui, 2);
    for (int b = 0; b < 12; ++b) {
        QuadNode* button = QuadNode::create();
        button->setContentSize(Size(80, 80));
        button->setPosition(60.0f + 70 * b, 60);
        ui->addChild(button);
        auto* listener = EventListenerTouchOneByOne::create();
        // Refusing the touch leaves it unclaimed, so the dispatcher goes on to the other buttons'
        // listeners.
        listener->onTouchBegan = [](Touch*, Event*) { return false; };
        Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener,
                                                                                              button);
    }
    for (int letter = 0; letter < 120; ++letter) {
        QuadNode* glyph = QuadNode::create();
        glyph->setContentSize(Size(14, 20));
        glyph->setPosition(40.0f + 15 * (letter % 60), 420.0f - 24 * (letter / 60));
        ui->addChild(glyph);
    }
    return scene;
}

// The argument is the number of characters. A frame has 141 fixed quads plus 20 for each
// character: 221 for 4, 1421 for 64.
void BM_StoryFrame(benchmark::State& state) {
    Director* director = Director::getInstance();
    Scene* scene = buildScene(int(state.range(0)));
    director->runWithScene(scene);
    NullRenderer renderer;
    for (auto _ : state) {
        director->stepLogic(1.0f / 60);
        DrawContext context;
        context.renderer = &renderer;
        context.viewport = Rect(0, 0, 1920, 1080);
        scene->render(context);
        director->getEventDispatcher()->touchBegan(Vec2(480, 270));
        director->getEventDispatcher()->touchEnded(Vec2(480, 270));
    }
    // The renderer's totals run over all iterations, hence the division.
    state.counters["vertices/frame"] =
        benchmark::Counter(double(renderer.vertices) / double(state.iterations()));
    director->reset();
}
BENCHMARK(BM_StoryFrame)->Arg(4)->Arg(16)->Arg(64)->Unit(benchmark::kMicrosecond);

// Building a location and freeing it at the end of its fade; clean-up of every node asks the
// scheduler, the action manager and the event dispatcher, so this shows whether that stays linear.
void BM_SceneLifetime(benchmark::State& state) {
    Director* director = Director::getInstance();
    for (auto _ : state) {
        Scene* scene = buildScene(int(state.range(0)));
        // Keeps the scene valid across the reset; the release below must match it, or every pass
        // would leave a scene behind.
        scene->retain();
        director->runWithScene(scene);
        director->stepLogic(1.0f / 60);
        director->reset();
        scene->release();
    }
    state.SetComplexityN(state.range(0));
}
// Runs 16, 64, 256 and 1024 characters; the growth curve is fitted to these through
// SetComplexityN.
BENCHMARK(BM_SceneLifetime)->RangeMultiplier(4)->Range(16, 1024)->Complexity()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
