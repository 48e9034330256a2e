// Time per frame of the headless software renderer at 960 x 540: 300 sprites and 20 labels, the
// busiest screen the game draws. Run: ./build/bench/render_bench (median and spread over 15 runs).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Random.h"
#include "engine/files/FileUtils.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/Director.h"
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

Scene* buildScene(Renderer* renderer, int sprites, int labels) {
    Random::getInstance().seed(2026);
    Scene* scene = Scene::create();
    Texture* textures[] = {makeTexture(renderer, 64, 255, 210, 120), makeTexture(renderer, 128, 120, 160, 255),
                           makeTexture(renderer, 32, 200, 80, 80)};
    for (int i = 0; i < sprites; ++i) {
        Texture* t = textures[i % 3];
        Sprite* s = Sprite::createWithTexture(t, Rect(0, 0, float(t->getPixelsWide()), float(t->getPixelsHigh())));
        s->setPosition(float(Random::getInstance().nextInt(0, 960)), float(Random::getInstance().nextInt(0, 540)));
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
    director->reset();
    FileUtils::getInstance()->setAssetsRoot(std::string(DUSKFALL_SOURCE_DIR) + "/assets");
    View* view = createHeadlessView(960, 540);
    view->setDesignResolutionSize(960, 540, ResolutionPolicy::SHOW_ALL);
    director->setView(view);
    director->runWithScene(buildScene(view->getRenderer(), int(state.range(0)), int(state.range(1))));
    director->drawScene();  // glyphs are rasterised on first use; measure the frames after
    for (auto _ : state) director->drawScene();
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    director->reset();
    AutoreleasePool::getInstance().drain();
}

double minimum(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }
double maximum(const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); }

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

BENCHMARK_MAIN();
