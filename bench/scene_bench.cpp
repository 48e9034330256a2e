// Story locations of the shipped game, with the real software renderer and the shipped pictures:
// building each location's scene on arrival, its pictures cold (never read) and warm (cached from
// a visit before); entering a location through the fade as the game does, frame by frame at 60
// frames a second, with the longest frame from the request to the end of the fade; resident
// memory over the eleven locations visited twice; the per-frame logic of each outdoor location
// (p50 / p99 of single frames); and drawing it, as the game does and every frame whole (the
// camera scrolling) at 960 x 540, 1920 x 1080 and 2560 x 1440.
// Run: ./build-bench/bench/scene_bench
#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>
#include <thread>

#include "BenchGame.h"
#include "engine/render/Renderer.h"
#include "engine/render/sdl/SdlRenderer.h"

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

engine::SdlRenderer* softwareRenderer(const bench::Game& game) {
    return static_cast<engine::SdlRenderer*>(game.view()->getRenderer());
}

/// Waits (frames running, as the game would) until every picture asked for is in.
void runUntilPicturesAreIn(const bench::Game& game) {
    while (softwareRenderer(game)->getPicturesLoading() > 0) {
        engine::Director::getInstance()->mainLoop(1.0f / 60);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

/// What a door does: the location shown ends (its characters go, the skeletons are dropped), the
/// slot notes where the hero goes, and the next location is built and faded to.
void walkThroughDoor(const bench::Location& destination) {
    if (auto* shown = dynamic_cast<RegularScene*>(engine::Director::getInstance()->getRunningScene()))
        shown->endScene();
    SceneManager::curScene = destination.area;
    SceneManager::curScenePath = destination.path;
    DataManager* data = DataManager::getInstance();
    data->setIndependentStringValue("basic", "scene", destination.area);
    data->setIndependentStringValue("basic", "path", destination.path);
    data->writeIndependentValueToFile();
    SceneManager::getInstance()->changeScene(SceneManager::en_GameScene);
}

/// Building a location's scene on arrival, on the main thread: data files, skeletons, and the
/// pictures asked for (read on other threads). Cold: no picture of it cached (the fonts are, as
/// after the title menu); warm: cached from the visit before. "pictures_in_ms" is when the last of them is
/// in, from the start of the build.
void CreateLocation(benchmark::State& state) {
    const bench::Location& location = locations()[size_t(state.range(0))];
    const bool cold = state.range(1) == 0;
    bench::Game game;
    state.SetLabel(location.path + (cold ? " cold" : " warm"));
    engine::Director* director = engine::Director::getInstance();
    game.enter(location);  // the process warmed the same way each time (font, first allocations)
    runUntilPicturesAreIn(game);
    double picturesIn = 0;
    for (auto _ : state) {
        state.PauseTiming();
        director->reset();
        engine::AutoreleasePool::getInstance().drain();
        game.attach();
        if (cold) softwareRenderer(game)->purgePictures();
        // As a door leaves the location before: its skeletons are dropped and read again.
        GeneralCharacter::characterFactory->clear();
        RegularScene::resetSharedState();
        SceneManager::curScene = location.area;
        SceneManager::curScenePath = location.path;
        const auto start = std::chrono::steady_clock::now();
        state.ResumeTiming();
        GameScene* scene = GameScene::create();
        state.PauseTiming();
        if (!scene) state.SkipWithError("the location did not build");
        director->runWithScene(scene);
        runUntilPicturesAreIn(game);
        picturesIn += bench::secondsSince(start) * 1000;
        state.ResumeTiming();
    }
    state.counters["pictures_in_ms"] = picturesIn / double(std::max<int64_t>(1, state.iterations()));
}

/// Entering every location from the police office through the 1.0 s fade as a door does, frames
/// paced at 60 a second as in a window. Busy time of each frame is the main thread's work in it
/// (logic, drawing, and in the first the building of the new scene); reports the longest and how
/// many took longer than a frame (16.7 ms), from the request to the end of the fade-in.
void EnterLocation(benchmark::State& state) {
    const int width = int(state.range(0)), height = int(state.range(1));
    const bool cold = state.range(2) == 0;
    bench::Game game(bench::shippedAssets(), 1, width, height);
    engine::Director* director = engine::Director::getInstance();
    const bench::Location* office = nullptr;
    for (const bench::Location& l : locations())
        if (l.path == "scene/police_station/office/") office = &l;
    if (!office) {
        state.SkipWithError("no police office");
        return;
    }
    constexpr double kFrame = 1.0 / 60;
    double worst = 0;
    int late = 0, frames = 0;
    std::string worstWhere;
    auto next = std::chrono::steady_clock::now();
    auto pacedFrame = [&](double extraMs) {
        std::this_thread::sleep_until(next);
        const auto start = std::chrono::steady_clock::now();
        director->mainLoop(float(kFrame));
        next = start + std::chrono::microseconds(16667);
        return bench::secondsSince(start) * 1000 + extraMs;
    };
    for (auto _ : state) {
        for (const bench::Location& destination : locations()) {
            if (&destination == office) continue;
            director->reset();
            engine::AutoreleasePool::getInstance().drain();
            game.attach();
            softwareRenderer(game)->purgePictures();
            if (!cold) {
                game.enter(destination);  // seen before: its pictures are cached
                runUntilPicturesAreIn(game);
            }
            game.enter(*office);
            runUntilPicturesAreIn(game);
            for (int i = 0; i < 20; ++i) pacedFrame(0);
            const auto request = std::chrono::steady_clock::now();
            walkThroughDoor(destination);
            double extra = bench::secondsSince(request) * 1000;
            // The request's frame, both halves of the fade, and a few frames after it.
            for (int after = 0; director->isInTransition() || after < 10;
                 after += director->isInTransition() ? 0 : 1) {
                const double busy = pacedFrame(extra);
                extra = 0;
                ++frames;
                late += busy > 1000.0 / 60;
                if (busy > worst) {
                    worst = busy;
                    worstWhere = destination.path;
                }
            }
        }
    }
    state.SetLabel(std::string(cold ? "cold" : "warm") + ", longest entering " + worstWhere);
    state.counters["worst_frame_ms"] = worst;
    state.counters["late_frames"] = late;
    state.counters["frames"] = frames;
}

/// Resident memory with every location entered twice in one run (through the fade, the pictures
/// drawn at 960 x 540), after each: "rss_NN_MiB", the first and last, and last / first.
void MemoryOverLocations(benchmark::State& state) {
    bench::Game game;
    engine::Director* director = engine::Director::getInstance();
    std::vector<double> curve;
    for (auto _ : state) {
        for (int round = 0; round < 2; ++round)
            for (const bench::Location& location : locations()) {
                walkThroughDoor(location);
                while (director->isInTransition()) director->mainLoop(1.0f / 60);
                runUntilPicturesAreIn(game);
                for (int i = 0; i < 30; ++i) director->mainLoop(1.0f / 60);
                curve.push_back(bench::residentMiB());
            }
    }
    for (size_t i = 0; i < curve.size(); ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "rss_%02zu_MiB", i + 1);
        state.counters[name] = curve[i];
    }
    if (!curve.empty()) {
        state.counters["first_MiB"] = curve.front();
        state.counters["last_MiB"] = curve.back();
        state.counters["last_over_first"] = curve.back() / curve.front();
    }
}

/// Runs `frames` frames of the location shown, timing `measured` for each; reports p50, p99 and
/// the worst frame in microseconds.
void timeFrames(benchmark::State& state, const std::function<void()>& untimed,
                const std::function<void()>& measured) {
    const bench::Location& location = locations()[size_t(state.range(0))];
    const int width = state.range(2) > 0 ? int(state.range(2)) : 960;
    bench::Game game(bench::shippedAssets(), 1, width, width * 9 / 16);
    state.SetLabel(location.path + " " + std::to_string(width) + "x" + std::to_string(width * 9 / 16));
    GameScene* scene = game.enter(location);
    if (!scene) {
        state.SkipWithError("the location did not build");
        return;
    }
    runUntilPicturesAreIn(game);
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

/// Every frame drawn whole, as when the camera moves: nothing is left from the frame before. The
/// busy time of a frame: its logic and its drawing.
void FrameDrawWhole(benchmark::State& state) {
    timeFrames(
        state, [] { bench::forgetShownFrame(); },
        [] { engine::Director::getInstance()->mainLoop(1.0f / 60); });
}

/// Outdoor locations (with passers-by and the calendar) are the busy ones; drawn `width` pixels
/// wide (16:9), or 960.
void outdoorLocations(benchmark::internal::Benchmark* b, int frames, int width = 960) {
    for (size_t i = 0; i < locations().size(); ++i) {
        const engine::DataMap basic =
            engine::FileUtils::getInstance()->getValueMapFromFile(locations()[i].path + "_basic.xml");
        if (!engine::lookup(engine::lookup(basic, "regular").asMap(), "inside").asBool())
            b->Args({int64_t(i), frames, width});
    }
}

}  // namespace

BENCHMARK(CreateLocation)
    ->Apply([](benchmark::internal::Benchmark* b) {
        for (size_t i = 0; i < locations().size(); ++i) b->Args({int64_t(i), 0})->Args({int64_t(i), 1});
    })
    ->Unit(benchmark::kMillisecond)
    ->MinTime(0.5);
BENCHMARK(EnterLocation)
    ->Args({960, 540, 0})
    ->Args({960, 540, 1})
    ->Args({1920, 1080, 0})
    ->Args({1920, 1080, 1})
    ->ArgNames({"w", "h", "warm"})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(MemoryOverLocations)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(FrameLogic)
    ->Apply([](benchmark::internal::Benchmark* b) { outdoorLocations(b, 3600); })
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(FrameDraw)
    ->Apply([](benchmark::internal::Benchmark* b) { outdoorLocations(b, 600); })
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(FrameDrawWhole)
    ->Apply([](benchmark::internal::Benchmark* b) {
        for (int width : {960, 1920, 2560}) outdoorLocations(b, 600, width);
    })
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
