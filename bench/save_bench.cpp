// Writing a save slot as the story does after every change: the slot's values as a property list,
// written to a temporary file, flushed and fsynced, renamed over the slot file and the folder
// fsynced. The folder is on the build tree's disk (not a memory file system) unless
// DUSKFALL_BENCH_SAVE_DIR names another. The second run writes a slot whose history is full (the
// lines said in the game, kept with it). Run: ./build-bench/bench/save_bench
#include <benchmark/benchmark.h>

#include "BenchGame.h"
#include "data/LineHistory.h"

namespace {

std::string saveFolder() {
    if (const char* dir = std::getenv("DUSKFALL_BENCH_SAVE_DIR")) return std::string(dir) + "/";
    std::string pattern = std::string(DUSKFALL_BINARY_DIR) + "/bench-saves-XXXXXX";
    return ::mkdtemp(pattern.data()) ? pattern + "/" : std::string();
}

void SlotWrite(benchmark::State& state) {
    bench::Game game;
    DataManager* data = DataManager::getInstance();
    const std::string folder = saveFolder();
    engine::FileUtils::getInstance()->setWritablePath(folder);
    // Lines of the length the story's are, with a speaker.
    for (int i = 0; i < state.range(0); ++i)
        LineHistory::add(
            LineHistory::Line{"case_2_market", i, "Detective Song Shan",
                              "The flour was sold the night before the fire, and the ledger says so."});
    std::vector<double> micros;
    int step = 0;
    for (auto _ : state) {
        // A story flag changes before every write, as it does in play.
        data->setIndependentValue("event", "bench_step", ++step);
        auto start = std::chrono::steady_clock::now();
        data->writeIndependentValueToFile();
        micros.push_back(bench::secondsSince(start) * 1e6);
    }
    state.counters["bytes"] = double(std::filesystem::file_size(folder + DataManager::getSlotFileName(1)));
    state.counters["p50_us"] = bench::percentile(micros, 50);
    state.counters["p99_us"] = bench::percentile(micros, 99);
    state.counters["max_us"] = micros.back();
    if (!std::getenv("DUSKFALL_BENCH_SAVE_DIR")) {
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
}

}  // namespace

BENCHMARK(SlotWrite)->Arg(0)->Arg(LineHistory::kKept)->Iterations(400)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
