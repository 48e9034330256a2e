// Time per frame of the headless software renderer at 960 x 540: 300 sprites and 20 labels (the
// busiest screen the game draws) and each part alone, a story location with its floor turned in
// perspective, a full-screen backdrop, and a translucent full-screen layer; the cost a pixel of
// each kind of draw at 1920 x 1080 beside the machine's copy bandwidth.
// Run: ./build/bench/render_bench (median, spread, min and max over the repetitions).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <vector>

#include "BenchGame.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Random.h"
#include "engine/files/FileUtils.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/render/sdl/SdlRenderer.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Director.h"
#include "engine/scene/DrawNode.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/window/View.h"

using namespace engine;

namespace {

Texture* makeTexture(Renderer* renderer, int size, uint8_t r, uint8_t g, uint8_t b) {
    std::vector<uint8_t> pixels(size_t(size) * size * 4);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float dx = (x + 0.5f) / size * 2 - 1, dy = (y + 0.5f) / size * 2 - 1;
            uint8_t* p = &pixels[(size_t(y) * size + x) * 4];
            p[0] = r;
            p[1] = g;
            p[2] = b;
            p[3] = uint8_t(std::max(0.0f, 1 - (dx * dx + dy * dy)) * 255);
        }
    return renderer->createTexture(pixels.data(), size, size);
}

/// An offscreen view (960 x 540 unless asked) on the shipped assets, shown by a director freed of
/// what ran before.
View* freshView(int width = 960, int height = 540) {
    Director* director = Director::getInstance();
    director->reset();
    FileUtils::getInstance()->setAssetsRoot(std::string(DUSKFALL_SOURCE_DIR) + "/assets");
    View* view = createHeadlessView(width, height);
    view->setDesignResolutionSize(960, 540, ResolutionPolicy::SHOW_ALL);
    director->setView(view);
    return view;
}

/// The story scene's world camera: 60 degrees, looking at the middle of the design area, its far
/// plane `depth` behind it.
void addWorldCamera(Scene* scene, float depth) {
    const float zEye = Director::getInstance()->getZEye();
    Camera* camera = Camera::createPerspective(60, 960.0f / 540, 10, zEye + depth);
    camera->setCameraFlag(CameraFlag::USER1);
    camera->setPosition3D(Vec3(480, 270, zEye));
    camera->lookAt(Vec3(480, 270, 0));
    scene->addChild(camera);
}

/// A floor of `width` x `depth` points turned by (300, 0, 0) under the world camera, behind the rest.
Sprite* addTiltedFloor(Scene* scene, Texture* texture, float width, float depth) {
    const float w = float(texture->getPixelsWide()), h = float(texture->getPixelsHigh());
    Sprite* floor = Sprite::createWithTexture(texture, Rect(0, 0, w, h));
    floor->setScale(width / w, depth / h);
    floor->setRotation3D(Vec3(300, 0, 0));
    floor->setCameraMask(static_cast<unsigned short>(CameraFlag::USER1));
    scene->addChild(floor, -2);
    return floor;
}

/// Times the running scene drawn whole, frame after frame. A still scene would otherwise cost
/// only its walk: the frame recorder skips a frame the same as the one shown.
void drawWholeFrames(benchmark::State& state) {
    Director* director = Director::getInstance();
    director->drawScene();  // glyphs are rasterised on first use; measure the frames after
    for (auto _ : state) {
        state.PauseTiming();
        bench::forgetShownFrame();
        state.ResumeTiming();
        director->drawScene();
    }
}

Scene* buildScene(Renderer* renderer, int sprites, int labels) {
    Random::getInstance().seed(2026);
    Scene* scene = Scene::create();
    Texture* textures[] = {makeTexture(renderer, 64, 255, 210, 120),
                           makeTexture(renderer, 128, 120, 160, 255), makeTexture(renderer, 32, 200, 80, 80)};
    for (int i = 0; i < sprites; ++i) {
        Texture* t = textures[i % 3];
        Sprite* s =
            Sprite::createWithTexture(t, Rect(0, 0, float(t->getPixelsWide()), float(t->getPixelsHigh())));
        s->setPosition(float(Random::getInstance().nextInt(0, 960)),
                       float(Random::getInstance().nextInt(0, 540)));
        s->setFlippedX(i % 2 == 0);
        s->setOpacity(uint8_t(Random::getInstance().nextInt(120, 255)));
        scene->addChild(s);
    }
    const char* texts[] = {"The cellar door was open when Old Qiu came down.", "灯下案卷：空酒窖的秘密",
                           "Song Shan looked at the burnt fuse again."};
    for (int i = 0; i < labels; ++i) {
        Label* l = Label::createWithTTF(texts[i % 3], "fonts/black.ttf", 26, Size(500, 0));
        l->enableShadow(Color4B(166, 166, 166, 255), Size(-2, -2));
        l->setPosition(480, 20 + 26.0f * i);
        scene->addChild(l);
    }
    return scene;
}

void BM_DrawFrame(benchmark::State& state) {
    Director* director = Director::getInstance();
    View* view = freshView();
    director->runWithScene(buildScene(view->getRenderer(), int(state.range(0)), int(state.range(1))));
    drawWholeFrames(state);
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    director->reset();
    AutoreleasePool::getInstance().drain();
}

// A story location: a backdrop, a floor 2.5 screens wide turned by (300, 0, 0) under the world
// camera, and a few dozen characters' worth of sprites.
void BM_DrawStoryLocation(benchmark::State& state) {
    Director* director = Director::getInstance();
    View* view = freshView();
    Renderer* renderer = view->getRenderer();
    Scene* scene = buildScene(renderer, 40, 2);
    addWorldCamera(scene, 270);
    Sprite* floor = addTiltedFloor(scene, makeTexture(renderer, 512, 140, 120, 100), 2400, 300);
    floor->setPosition(1200 - 960 * 0.5f * float(state.range(0)) / 100, 150);
    director->runWithScene(scene);
    drawWholeFrames(state);
    director->reset();
    AutoreleasePool::getInstance().drain();
}

// One full-screen picture scaled to the screen, as every menu and location has behind it.
void BM_DrawBackdrop(benchmark::State& state) {
    Director* director = Director::getInstance();
    freshView();
    Scene* scene = Scene::create();
    Sprite* picture = Sprite::create("img/menu.png");
    if (picture->getContentSize().height > 0) picture->setScale(540 / picture->getContentSize().height);
    picture->setPosition(480, 270);
    picture->setOpacity(uint8_t(state.range(0)));
    scene->addChild(picture);
    director->runWithScene(scene);
    drawWholeFrames(state);
    director->reset();
    AutoreleasePool::getInstance().drain();
}

/// One kind of draw filling (most of) a frame of `width` x 9/16 pixels, for its cost a pixel: an
/// opaque picture copied, the same faded, a translucent picture blended, a translucent colour
/// filled (the veil of a fade), a floor tilted in perspective. "ns_per_pixel" is the frame's time
/// less an empty frame's (the clear and the walk), over the pixels the draw covers.
void BM_DrawKind(benchmark::State& state) {
    enum Kind { COPY, FADED_COPY, BLEND, FILL, FLOOR };
    const int kind = int(state.range(0)), width = int(state.range(1)), height = width * 9 / 16;
    static const char* const names[] = {"opaque copy", "faded copy", "translucent blend", "colour fill",
                                        "tilted floor"};
    Director* director = Director::getInstance();
    View* view = freshView(width, height);
    Renderer* renderer = view->getRenderer();
    Scene* scene = Scene::create();
    director->runWithScene(scene);
    auto frameSeconds = [&](int frames) {
        director->drawScene();
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < frames; ++i) {
            bench::forgetShownFrame();
            director->drawScene();
        }
        return bench::secondsSince(start) / frames;
    };
    int w = 0, h = 0;
    director->drawScene();
    const std::vector<uint8_t> empty = static_cast<SdlRenderer*>(renderer)->readPixels(&w, &h);
    const double emptySeconds = frameSeconds(60);

    std::vector<uint8_t> opaque(size_t(1280) * 720 * 4, 255), translucent(size_t(1280) * 720 * 4);
    for (size_t i = 0; i < opaque.size(); i += 4) {
        opaque[i] = uint8_t(i / 4 % 200);
        opaque[i + 1] = uint8_t(i / 4 / 1280 % 200);
        translucent[i] = opaque[i];
        translucent[i + 1] = opaque[i + 1];
        translucent[i + 3] = uint8_t(40 + i / 4 % 180);
    }
    if (kind == FILL) {
        DrawNode* veil = DrawNode::create();
        veil->drawSolidRect(Vec2(0, 0), Vec2(960, 540), Color4F(0.1f, 0.2f, 0.3f, 0.6f));
        scene->addChild(veil);
    } else if (kind == FLOOR) {
        addWorldCamera(scene, 540);
        Sprite* floor = addTiltedFloor(scene, renderer->createTexture(opaque.data(), 1280, 720), 2400, 324);
        floor->setAnchorPoint(Vec2(0, 0.5f));
        floor->setPosition(-300, 162);
    } else {
        Texture* texture =
            renderer->createTexture(kind == BLEND ? translucent.data() : opaque.data(), 1280, 720);
        Sprite* picture = Sprite::createWithTexture(texture, Rect(0, 0, 1280, 720));
        picture->setScale(540.0f / 720);
        picture->setPosition(480, 270);
        if (kind == FADED_COPY) picture->setOpacity(160);
        scene->addChild(picture);
    }
    director->drawScene();
    const std::vector<uint8_t> drawn = static_cast<SdlRenderer*>(renderer)->readPixels(&w, &h);
    long covered = 0;
    for (size_t i = 0; i + 3 < drawn.size() && drawn.size() == empty.size(); i += 4)
        covered += std::memcmp(&drawn[i], &empty[i], 3) != 0;
    double seconds = 0;
    for (auto _ : state) seconds = frameSeconds(60);
    state.counters["ns_per_pixel"] = covered > 0 ? (seconds - emptySeconds) * 1e9 / double(covered) : 0;
    state.counters["covered"] = double(covered);
    state.SetLabel(std::string(names[kind]) + " " + std::to_string(width) + "x" + std::to_string(height));
    director->reset();
    AutoreleasePool::getInstance().drain();
}

/// The machine's copy bandwidth as a cost a pixel: a 1920 x 1080 frame of 32-bit pixels copied
/// with memcpy, the floor under any drawing.
void BM_CopyFrameWithMemcpy(benchmark::State& state) {
    const size_t pixels = 1920 * 1080;
    std::vector<uint32_t> from(pixels, 0x12345678u), to(pixels);
    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        std::memcpy(to.data(), from.data(), pixels * 4);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
        seconds += bench::secondsSince(start);
    }
    state.counters["ns_per_pixel"] = seconds * 1e9 / (double(pixels) * double(state.iterations()));
}

double minimum(const std::vector<double>& v) {
    return *std::min_element(v.begin(), v.end());
}
double maximum(const std::vector<double>& v) {
    return *std::max_element(v.begin(), v.end());
}

}  // namespace

BENCHMARK(BM_DrawFrame)
    ->Args({300, 20})
    ->Args({0, 20})
    ->Args({300, 0})
    ->ArgNames({"sprites", "labels"})
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(15)
    ->ComputeStatistics("min", minimum)
    ->ComputeStatistics("max", maximum)
    ->ReportAggregatesOnly(true);

BENCHMARK(BM_DrawStoryLocation)
    ->Arg(0)
    ->ArgNames({"scroll"})
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(15)
    ->ComputeStatistics("min", minimum)
    ->ComputeStatistics("max", maximum)
    ->ReportAggregatesOnly(true);

// A translucent full-screen layer (veils, panels): unscaled, scaled, and with the node's opacity.
void BM_DrawTranslucentLayer(benchmark::State& state) {
    Director* director = Director::getInstance();
    View* view = freshView();
    const int size = int(state.range(0));
    std::vector<uint8_t> pixels(size_t(size) * size * 4, 200);
    Texture* texture = view->getRenderer()->createTexture(pixels.data(), size, size);
    Scene* scene = Scene::create();
    Sprite* layer = Sprite::createWithTexture(texture, Rect(0, 0, float(size), float(size)));
    layer->setScale(540.0f / size);
    layer->setPosition(480, 270);
    layer->setOpacity(uint8_t(state.range(1)));
    scene->addChild(layer);
    director->runWithScene(scene);
    drawWholeFrames(state);
    director->reset();
    AutoreleasePool::getInstance().drain();
}

BENCHMARK(BM_DrawTranslucentLayer)
    ->Args({540, 255})
    ->Args({540, 160})
    ->Args({720, 255})
    ->Args({720, 160})
    ->ArgNames({"size", "opacity"})
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_DrawBackdrop)
    ->Arg(255)
    ->Arg(160)
    ->ArgNames({"opacity"})
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

BENCHMARK(BM_DrawKind)
    ->ArgsProduct({{0, 1, 2, 3, 4}, {1920}})
    ->ArgNames({"kind", "width"})
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CopyFrameWithMemcpy)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
