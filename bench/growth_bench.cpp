// How the story scene grows with its content: a copy of the shipped assets whose market holds n
// placed characters, n scenery pictures, or whose script has n lines (n = 10, 100, 1000). For
// characters and scenery the time is one frame (logic and drawing at 960 x 540); for script lines
// it is playing the whole script, one continue per line. memory_MiB is what the scene holds on
// the heap once built. Linear growth is 10x per 10x more content.
// Run: ./build-bench/bench/growth_bench
#include <benchmark/benchmark.h>
#include <malloc.h>

#include "BenchGame.h"
#include "engine/files/Plist.h"
#include "engine/render/Renderer.h"

namespace {

const bench::Location kMarket{"agora", "market", "scene/agora/market/"};

/// A private copy of the shipped assets, edited per run and removed at exit.
class AssetsCopy {
public:
    AssetsCopy() {
        root_ = bench::makeTempDir("duskfall-growth");
        std::filesystem::copy(bench::shippedAssets(), root_ + "assets",
                              std::filesystem::copy_options::recursive);
        root_ += "assets/";
        engine::FileUtils::getInstance()->setAssetsRoot(root_);
    }
    ~AssetsCopy() {
        std::error_code ec;
        std::filesystem::remove_all(std::filesystem::path(root_).parent_path().parent_path(), ec);
    }
    const std::string& root() const { return root_; }

    engine::DataMap read(const std::string& name) const {
        return engine::FileUtils::getInstance()->getValueMapFromFile(name);
    }
    void write(const std::string& name, const engine::DataMap& map) const {
        engine::FileUtils::getInstance()->writeStringToFile(engine::Plist::serialize(engine::DataValue(map)),
                                                            root_ + name);
    }

private:
    std::string root_;
};

size_t heapBytes() {
    return mallinfo2().uordblks;
}

/// The market with `n` copies of its characters or scenery pictures spread over its length.
void writeMarket(const AssetsCopy& assets, const char* listKey, int n) {
    const std::string name = kMarket.path + "_basic.xml";
    engine::DataMap basic = assets.read(name);
    const engine::DataList shipped = engine::lookup(basic, listKey).asList();
    const float length = engine::lookup(engine::lookup(basic, "regular").asMap(), "length").asFloat();
    engine::DataList grown;
    for (int i = 0; i < n; ++i) {
        engine::DataMap item = shipped[size_t(i) % shipped.size()].asMap();
        item["x"] = double(length) * (i + 0.5) / n;
        item["conds"] = engine::DataList();
        grown.push_back(std::move(item));
    }
    basic[listKey] = std::move(grown);
    assets.write(name, basic);
}

void measureFrames(benchmark::State& state, const char* listKey, const char* label) {
    AssetsCopy assets;
    const int n = int(state.range(0));
    writeMarket(assets, listKey, n);
    bench::Game game(assets.root());
    const size_t before = heapBytes();
    GameScene* scene = game.enter(kMarket);
    if (!scene) {
        state.SkipWithError("the market did not build");
        return;
    }
    engine::Director* director = engine::Director::getInstance();
    for (int i = 0; i < 30; ++i) director->mainLoop(1.0f / 60);
    state.counters["memory_MiB"] = double(heapBytes() - before) / (1 << 20);
    for (auto _ : state) director->mainLoop(1.0f / 60);
    state.SetLabel(label);
}

void Characters(benchmark::State& state) {
    measureFrames(state, "charact", "placed characters: frame");
}
void Scenery(benchmark::State& state) {
    measureFrames(state, "content", "scenery pictures: frame");
}

void ScriptLines(benchmark::State& state) {
    AssetsCopy assets;
    const int n = int(state.range(0));
    for (const char* language : {"en", "zh"}) {
        const std::string name = std::string("script/dialogue/scriptContent_") + language + ".xml";
        engine::DataMap scripts = assets.read(name);
        engine::DataList lines;
        for (int i = 0; i < n; ++i)
            lines.push_back("Line " + std::to_string(i) + " of the long report: the cellar door was open.");
        scripts["bench_report"] = std::move(lines);
        assets.write(name, scripts);
    }
    bench::Game game(assets.root());
    const size_t before = heapBytes();
    GameScene* scene = game.enter(kMarket);
    if (!scene) {
        state.SkipWithError("the market did not build");
        return;
    }
    state.counters["memory_MiB"] = double(heapBytes() - before) / (1 << 20);
    for (auto _ : state) {
        scene->scriptInfo.scriptKey = "bench_report";
        scene->scriptInfo.stepIndex = 0;
        RegularScene::charaLock = 0;
        scene->giveControlToScript();
        for (int line = 0; line <= n; ++line) scene->scriptTalk();  // the last one ends the script
    }
    state.SetLabel("script lines: play through");
}

}  // namespace

BENCHMARK(Characters)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(Scenery)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(ScriptLines)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
