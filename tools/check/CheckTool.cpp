// duskfall-check [--json] [--graph FILE.svg] [ASSETS_DIR]: checks the game's data files and prints
// one line per problem, "file: key: problem", or with --json one JSON document listing each
// problem's file, key, step and text. --graph also draws the story as a map (through Graphviz).
// Exit status 0 when the data is sound, 1 when anything was found, 2 on wrong usage or a map
// that could not be drawn.
#include <iostream>
#include <nlohmann/json.hpp>
#include <string>

#include "ContentChecker.h"
#include "StoryGraph.h"

namespace {

const char* const kUsage =
    "usage: duskfall-check [--json] [--graph FILE.svg] [ASSETS_DIR]   (default: assets)\n";

nlohmann::json asJson(const std::string& dir, const std::vector<ContentProblem>& problems) {
    nlohmann::json list = nlohmann::json::array();
    for (const ContentProblem& p : problems) {
        // The key names the script or question; the step is given beside it.
        std::string key = p.key;
        const std::string suffix = "[" + std::to_string(p.step) + "]";
        if (p.step >= 0 && key.size() >= suffix.size() &&
            key.compare(key.size() - suffix.size(), suffix.size(), suffix) == 0)
            key.erase(key.size() - suffix.size());
        list.push_back({{"file", p.file},
                        {"key", key},
                        {"step", p.step >= 0 ? nlohmann::json(p.step) : nlohmann::json()},
                        {"problem", p.message}});
    }
    return {{"folder", dir}, {"problems", list}};
}

}  // namespace

int main(int argc, char** argv) {
    bool json = false;
    std::string dir = "assets", graph;
    bool dirGiven = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "-h" || arg == "--help") {
            std::cout << kUsage;
            return 0;
        }
        if (arg == "--json") {
            json = true;
        } else if (arg == "--graph" && i + 1 < argc) {
            graph = argv[++i];
        } else if (arg.compare(0, 1, "-") != 0 && !dirGiven) {
            dir = arg;
            dirGiven = true;
        } else {
            std::cerr << "duskfall-check: "
                      << (arg == "--graph" ? "--graph needs a file" : "unexpected " + arg) << "\n"
                      << kUsage;
            return 2;
        }
    }
    const auto problems = ContentChecker(dir).run();
    if (!graph.empty()) {
        std::string error;
        if (!StoryGraph(dir).draw(graph, &error)) {
            std::cerr << "duskfall-check: the story map was not drawn: " << error << "\n";
            return 2;
        }
    }
    if (json) {
        std::cout << asJson(dir, problems).dump(2) << "\n";
    } else {
        for (const auto& p : problems)
            std::cout << p.file << ": " << (p.key.empty() ? "" : p.key + ": ") << p.message << "\n";
        if (problems.empty())
            std::cout << dir << ": no problems found\n";
        else
            std::cout << problems.size() << " problem(s) in " << dir << "\n";
    }
    return problems.empty() ? 0 : 1;
}
