// Scrolling a story location in a real window: the street, the hero walking right and back so
// that the camera moves every frame, run by the game's own frame loop at 60 logic steps a second.
// Counts the frames shown a second (a frame that takes too long makes the loop run two steps and
// show one). Needs an X server (DISPLAY); with no GPU the window
// is drawn by our software renderer, as on a machine without one.
// Run: DISPLAY=:99 ./build-bench/bench/window_bench
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "BenchGame.h"
#include "engine/render/sdl/SdlRenderer.h"
#include "engine/window/FrameLoop.h"
#include "engine/window/InputRelay.h"

namespace {

void ScrollInWindow(benchmark::State& state) {
    if (!std::getenv("DISPLAY")) {
        state.SkipWithError("no DISPLAY: run under an X server (Xvfb)");
        return;
    }
    const int width = int(state.range(0)), height = int(state.range(1));
    bench::Game game(bench::shippedAssets(), 1, width, height, true);
    if (!game.view()) {
        state.SkipWithError("no window");
        return;
    }
    engine::FileUtils::getInstance()->setAssetsRoot(bench::shippedAssets());
    auto* renderer = dynamic_cast<engine::SdlRenderer*>(game.view()->getRenderer());
    if (!renderer) {
        state.SkipWithError("not the SDL renderer");
        return;
    }
    engine::Director* director = engine::Director::getInstance();
    game.enter({"police_station", "street", "scene/police_station/street/"});
    while (renderer->getPicturesLoading() > 0) {
        director->mainLoop(1.0f / 60);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    constexpr int kSeconds = 8, kSteps = kSeconds * 60;
    const char* direction[] = {"d", "a"};
    double seconds = 0;
    long shown = 0;
    for (auto _ : state) {
        engine::FrameLoop loop(director, game.view());
        loop.setFrameLimit(kSteps);
        // Right for half the time, then back, so the camera follows the hero throughout.
        loop.setFrameHook([&](unsigned frame) {
            if (frame == 0) engine::InputRelay::keyDown(direction[0]);
            if (frame == kSteps / 2) {
                engine::InputRelay::keyUp(direction[0]);
                engine::InputRelay::keyDown(direction[1]);
            }
            return true;
        });
        const long before = renderer->getFramesShown();
        const auto start = std::chrono::steady_clock::now();
        loop.run();
        seconds = bench::secondsSince(start);
        shown = renderer->getFramesShown() - before;
        engine::InputRelay::keyUp(direction[1]);
    }
    state.counters["shown_per_second"] = double(shown) / seconds;
    state.counters["seconds"] = seconds;
    state.SetLabel("scene/police_station/street/ " + std::to_string(width) + "x" + std::to_string(height));
}

}  // namespace

BENCHMARK(ScrollInWindow)
    ->Args({1920, 1080})
    ->Args({2560, 1440})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
