// Story locations of the shipped game, headless: building each location's scene on arrival (data
// files, skeletons and pictures read afresh, as after a scene change), the per-frame logic of each
// outdoor location with its roles, passers-by and clock (p50 / p99 of single frames), and drawing
// it at 960 x 540 with the software renderer. Run: ./build-bench/bench/scene_bench
#include <benchmark/benchmark.h>

#include <functional>

#include "BenchGame.h"
#include "engine/render/Renderer.h"

namespace {

const std::vector<bench::Location>& locations() {
    static const std::vector<bench::Location> all = [] {
        engine::FileUtils::getInstance()->setAssetsRoot(bench::shippedAssets());
        return bench::shippedLocations();
    }();
    return all;
}

int countCharacters(const engine::Node* node) {
    int count = dynamic_cast<const GeneralCharacter*>(node) ? 1 : 0;
    for (const engine::Node* child : node->getChildren()) count += countCharacters(child);
    return count;
}

void CreateLocation(benchmark::State& state) {
    const bench::Location& location = locations()[size_t(state.range(0))];
    bench::Game game;
    state.SetLabel(location.path);
    for (auto _ : state) {
        state.PauseTiming();
        engine::Director::getInstance()->reset();
        game.enter(location);  // warm the process (font, first allocations) the same way each time
        engine::Director::getInstance()->reset();
        engine::AutoreleasePool::getInstance().drain();
        game.view()->getRenderer()->purgeCaches();
        state.ResumeTiming();
        GameScene* scene = bench::Game::build(location);
        benchmark::DoNotOptimize(scene);
        state.PauseTiming();
        if (!scene) state.SkipWithError("the location did not build");
        engine::AutoreleasePool::getInstance().drain();
        state.ResumeTiming();
    }
}

/// Runs `frames` frames of the location shown, timing `measured` for each; reports p50, p99 and
/// the worst frame in microseconds.
void timeFrames(benchmark::State& state, const std::function<void()>& untimed,
                const std::function<void()>& measured) {
    const bench::Location& location = locations()[size_t(state.range(0))];
    bench::Game game;
    state.SetLabel(location.path);
    GameScene* scene = game.enter(location);
    if (!scene) {
        state.SkipWithError("the location did not build");
        return;
    }
    std::vector<double> micros;
    const int warmUp = 300, frames = int(state.range(1));
    for (auto _ : state) {
        for (int frame = 0; frame < warmUp + frames; ++frame) {
            untimed();
            auto start = std::chrono::steady_clock::now();
            measured();
            if (frame >= warmUp) micros.push_back(bench::secondsSince(start) * 1e6);
        }
    }
    state.counters["characters"] = countCharacters(scene);
    state.counters["p50_us"] = bench::percentile(micros, 50);
    state.counters["p99_us"] = bench::percentile(micros, 99);
    state.counters["max_us"] = micros.empty() ? 0 : micros.back();
}

void FrameLogic(benchmark::State& state) {
    timeFrames(
        state, [] {}, [] { engine::Director::getInstance()->stepLogic(1.0f / 60); });
}

void FrameDraw(benchmark::State& state) {
    timeFrames(
        state, [] { engine::Director::getInstance()->stepLogic(1.0f / 60); },
        [] { engine::Director::getInstance()->drawScene(); });
}

/// Every frame drawn whole, as when the camera moves: nothing is left from the frame before.
void FrameDrawWhole(benchmark::State& state) {
    timeFrames(
        state,
        [] {
            engine::Director::getInstance()->stepLogic(1.0f / 60);
            bench::forgetShownFrame();
        },
        [] { engine::Director::getInstance()->drawScene(); });
}

void everyLocation(benchmark::internal::Benchmark* b) {
    for (size_t i = 0; i < locations().size(); ++i) b->Arg(int64_t(i));
}

/// Outdoor locations (with passers-by and the calendar) are the busy ones.
void outdoorLocations(benchmark::internal::Benchmark* b, int frames) {
    for (size_t i = 0; i < locations().size(); ++i) {
        const engine::DataMap basic =
            engine::FileUtils::getInstance()->getValueMapFromFile(locations()[i].path + "_basic.xml");
        if (!engine::lookup(engine::lookup(basic, "regular").asMap(), "inside").asBool())
            b->Args({int64_t(i), frames});
    }
}

}  // namespace

BENCHMARK(CreateLocation)->Apply(everyLocation)->Unit(benchmark::kMillisecond)->MinTime(0.5);
BENCHMARK(FrameLogic)
    ->Apply([](benchmark::internal::Benchmark* b) { outdoorLocations(b, 3600); })
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(FrameDraw)
    ->Apply([](benchmark::internal::Benchmark* b) { outdoorLocations(b, 600); })
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(FrameDrawWhole)
    ->Apply([](benchmark::internal::Benchmark* b) { outdoorLocations(b, 600); })
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
