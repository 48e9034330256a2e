// Plist read throughput on a script file of a few MB, beside pugixml's own parse of the same bytes
// (the floor under our reader, which builds a DataValue tree on top of pugixml's DOM).
//
// Run: build/bench/plist_bench. bytes_per_second is the MB/s of each; PlistVsPugixml reports
// both rates from the same run and their ratio (ours / pugixml; 1.0 would cost nothing extra).
#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <pugixml.hpp>
#include <sstream>
#include <string>
#include <vector>

#ifdef DUSKFALL_HAVE_LIBPLIST
#include <plist/plist.h>
#endif

#include "engine/files/DataValue.h"
#include "engine/files/Plist.h"

using engine::DataList;
using engine::DataMap;
using engine::DataValue;

namespace {

// Shaped like the game's dialogue scripts: script keys to lists of steps, speaker headers,
// event steps and lines of mixed English and Chinese text with markup that needs escaping.
const std::string& scriptDocument() {
    static const std::string text = [] {
        DataMap scripts;
        for (int key = 0; scripts.size() < 6000; ++key) {
            DataList steps;
            for (int step = 0; step < 12; ++step) {
                switch (step % 4) {
                    case 0:
                        steps.push_back(step % 8 ? "g:speak" : "h:think");
                        break;
                    case 1:
                        steps.push_back("The cellar door was locked & the key <" + std::to_string(key) +
                                        "> was gone by morning.\\宋山看着空酒桶，一言不发。");
                        break;
                    case 2:
                        steps.push_back("event_d:case_" + std::to_string(key % 4) + "_seen_" +
                                        std::to_string(step));
                        break;
                    default:
                        steps.push_back("老邱说：“那晚我听见了马车声，大约是三更天。”");
                        break;
                }
            }
            scripts["script_" + std::to_string(key)] = std::move(steps);
        }
        return engine::Plist::serialize(DataValue(std::move(scripts)));
    }();
    return text;
}

double seconds(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

void PlistParse(benchmark::State& state) {
    const std::string& text = scriptDocument();
    for (auto _ : state) {
        DataValue value;
        bool ok = engine::Plist::parse(text, &value);
        benchmark::DoNotOptimize(ok);
        if (!ok) state.SkipWithError("the document did not parse");
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}

void PugixmlParse(benchmark::State& state) {
    const std::string& text = scriptDocument();
    for (auto _ : state) {
        pugi::xml_document doc;
        pugi::xml_parse_result result = doc.load_buffer(text.data(), text.size());
        benchmark::DoNotOptimize(result.status);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}

void PlistVsPugixml(benchmark::State& state) {
    const std::string& text = scriptDocument();
    double ours = 0, theirs = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        {
            DataValue value;
            benchmark::DoNotOptimize(engine::Plist::parse(text, &value));
        }
        auto t1 = std::chrono::steady_clock::now();
        {
            pugi::xml_document doc;
            benchmark::DoNotOptimize(doc.load_buffer(text.data(), text.size()).status);
        }
        auto t2 = std::chrono::steady_clock::now();
        ours += seconds(t1 - t0);
        theirs += seconds(t2 - t1);
    }
    double megabytes = double(text.size()) * double(state.iterations()) / 1e6;
    state.counters["MB"] = double(text.size()) / 1e6;
    state.counters["plist_MBps"] = megabytes / ours;
    state.counters["pugixml_MBps"] = megabytes / theirs;
    state.counters["ratio"] = theirs / ours;
}

// The game's own dialogue scripts in both languages, as shipped.
const std::vector<std::string>& shippedScripts() {
    static const std::vector<std::string> texts = [] {
        std::vector<std::string> all;
        for (const char* language : {"en", "zh"}) {
            std::ifstream in(std::string(DUSKFALL_SOURCE_DIR) + "/assets/script/dialogue/scriptContent_" +
                             language + ".xml");
            std::stringstream buffer;
            buffer << in.rdbuf();
            all.push_back(buffer.str());
        }
        return all;
    }();
    return texts;
}

/// Times `ours` and `theirs` alternately over the shipped scripts, so both see the same machine
/// load, and reports the ratio of our time to theirs under `ratioName`.
template <class Ours, class Theirs>
void compareOnShippedScripts(benchmark::State& state, const char* ratioName, Ours ours, Theirs theirs) {
    double oursSeconds = 0, theirsSeconds = 0;
    size_t bytes = 0;
    for (auto _ : state) {
        for (const std::string& text : shippedScripts()) {
            auto t0 = std::chrono::steady_clock::now();
            if (!ours(text)) state.SkipWithError("a shipped script did not parse");
            auto t1 = std::chrono::steady_clock::now();
            theirs(text);
            auto t2 = std::chrono::steady_clock::now();
            oursSeconds += seconds(t1 - t0);
            theirsSeconds += seconds(t2 - t1);
            bytes += text.size();
        }
    }
    state.counters["ours_MBps"] = double(bytes) / 1e6 / oursSeconds;
    state.counters["theirs_MBps"] = double(bytes) / 1e6 / theirsSeconds;
    state.counters[ratioName] = oursSeconds / theirsSeconds;
}

bool readOurs(const std::string& text) {
    DataValue value;
    return engine::Plist::parse(text, &value) && value.getType() == DataValue::Type::MAP;
}

void ShippedScriptVsPugixml(benchmark::State& state) {
    compareOnShippedScripts(state, "ratio_to_pugixml", readOurs, [](const std::string& text) {
        pugi::xml_document doc;
        benchmark::DoNotOptimize(doc.load_buffer(text.data(), text.size()).status);
    });
}

#ifdef DUSKFALL_HAVE_LIBPLIST
void ShippedScriptVsLibplist(benchmark::State& state) {
    compareOnShippedScripts(state, "ratio_to_libplist", readOurs, [](const std::string& text) {
        plist_t root = nullptr;
        plist_from_xml(text.data(), uint32_t(text.size()), &root);
        benchmark::DoNotOptimize(root);
        plist_free(root);
    });
}
BENCHMARK(ShippedScriptVsLibplist)->Unit(benchmark::kMillisecond);
#endif

}  // namespace

BENCHMARK(ShippedScriptVsPugixml)->Unit(benchmark::kMillisecond);
BENCHMARK(PlistParse)->Unit(benchmark::kMillisecond);
BENCHMARK(PugixmlParse)->Unit(benchmark::kMillisecond);
BENCHMARK(PlistVsPugixml)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
