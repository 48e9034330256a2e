// duskfall-explore: plays the story headless in the real game, from a new game or a save, trying
// everything a player can do, and reports whether the ending can still be reached (with the
// shortest route found, as a replay file), dead ends, stuck states and what never played.
// Exit status 0 when the ending is reachable and nothing stops the story, 1 when something was
// found, 2 on a wrong command line or a failure to start.
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <set>
#include <string>
#include <thread>

#include "Explorer.h"
#include "engine/files/Plist.h"

namespace {

// Goes to standard output for --help, and to standard error behind the reason when usage() rejects
// the command line. main sets the defaults for --assets and --jobs itself; the other defaults
// named here come from Explorer::Options, so a change there has to be made in this text too.
const char* const kUsage =
    "usage: duskfall-explore [--assets DIR] [--language en|zh] [--slot FILE] [--seconds N] [--states N]\n"
    "                        [--jobs N] [--seed N] [--order progress|breadth] [--no-discard]\n"
    "                        [--route FILE] [--json FILE|-]\n"
    "  --assets DIR     the data folder to explore (default: assets)\n"
    "  --language       the language played (default: en)\n"
    "  --slot FILE      start from this save (an independent_value_N.xml) instead of a new game\n"
    "  --seconds N      stop searching after N seconds (default 600)\n"
    "  --states N       explore at most N states (default 5000)\n"
    "  --jobs N         games played at once (default: one per core)\n"
    "  --seed N         the random seed of every game (default 1)\n"
    "  --order          progress: the most advanced states first (default); breadth: the nearest first\n"
    "  --no-discard     do not try throwing evidence away\n"
    "  --route FILE     write the shortest route to the ending as a replay file\n"
    "  --json FILE      write the report as JSON (\"-\": standard output)\n";

// Accepts the text only when strtod reads it to its last character and the value lies in
// low..high, both ends included. An empty text needs its own test, because strtod then stops at
// once on the terminator, which looks like a full read. The range test is negated as a whole so
// that NaN, which fails both comparisons, is refused. On failure *out is left alone: for --jobs,
// "12x" and "0" both return false.
bool number(const std::string& text, double low, double high, double* out) {
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    if (text.empty() || *end != '\0' || !(v >= low && v <= high)) return false;
    *out = v;
    return true;
}

int usage(const std::string& why) {
    std::cerr << "duskfall-explore: " << why << "\n" << kUsage;
    return 2;
}

}  // namespace

// Until the scratch folder exists, an error returns at once through usage(). After that, errors
// only set status, so that the removal of the folder at the end is still reached; a new early
// return below that point would leave it behind.
int main(int argc, char** argv) {
    Explorer::Options options;
    options.assets = "assets";
    // hardware_concurrency() may return 0 when the number of cores is not known; the floor of 1
    // keeps one worker.
    options.jobs = int(std::max(1u, std::thread::hardware_concurrency()));
    std::string slotFile, routeFile, jsonFile;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "-h" || arg == "--help") {
            std::cout << kUsage;
            return 0;
        }
        // Handled ahead of the table below because it takes no value: the next argument must stay
        // an option.
        if (arg == "--no-discard") {
            options.discard = false;
            continue;
        }
        static const std::set<std::string> valued = {"--assets", "--language", "--slot", "--seconds",
                                                     "--states", "--jobs",     "--seed", "--order",
                                                     "--route",  "--json"};
        // Tested before the value is, so that a mistyped last option is called unknown and not one
        // that lacks a value.
        if (!valued.count(arg)) return usage("unknown option " + arg);
        if (i + 1 >= argc) return usage(arg + " needs a value");
        const std::string value = argv[++i];
        double v = 0;
        if (arg == "--assets") {
            options.assets = value;
        } else if (arg == "--language") {
            if (value != "en" && value != "zh") return usage("--language is en or zh");
            options.language = value == "en" ? 0 : 1;
        } else if (arg == "--slot") {
            slotFile = value;
        } else if (arg == "--seconds") {
            if (!number(value, 1, 1e7, &v)) return usage("--seconds needs a number of seconds");
            options.seconds = v;
        } else if (arg == "--states") {
            if (!number(value, 1, 1e9, &v)) return usage("--states needs a whole number");
            options.maxStates = size_t(v);
        } else if (arg == "--jobs") {
            if (!number(value, 1, 256, &v)) return usage("--jobs needs 1 to 256");
            options.jobs = int(v);
        } else if (arg == "--seed") {
            if (!number(value, 0, 4294967295.0, &v)) return usage("--seed needs 0 to 4294967295");
            options.seed = uint32_t(v);
        } else if (arg == "--order") {
            if (value != "progress" && value != "breadth") return usage("--order is progress or breadth");
            options.order = value == "progress" ? Explorer::Order::PROGRESS : Explorer::Order::BREADTH;
        } else if (arg == "--route") {
            routeFile = value;
        } else if (arg == "--json") {
            jsonFile = value;
        }
    }
    struct stat st {};
    if (::stat((options.assets + "/independentValue.xml").c_str(), &st) != 0)
        return usage(options.assets + " is not a data folder (it has no independentValue.xml)");
    if (!slotFile.empty()) {
        std::ifstream in(slotFile, std::ios::binary);
        options.startSlot.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        engine::DataValue root;
        engine::PlistError error;
        // Reading through istreambuf_iterator leaves the stream's state alone, so !in means that
        // the file could not be opened. Text that parses but has no map at its root is refused
        // too, since the explorer looks up named sections in it.
        if (!in || !engine::Plist::parse(options.startSlot, &root, &error) ||
            root.getType() != engine::DataValue::Type::MAP)
            return usage(slotFile + " is not a save file");
    }

    // mkdtemp replaces the six X's in place, so pattern holds the real folder name afterwards.
    std::string pattern = (std::filesystem::temp_directory_path() / "duskfall-explore-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) return usage("cannot make a scratch folder");
    options.workDir = pattern;

    Explorer explorer(options);
    std::string error;
    int status = 0;
    if (!explorer.run(&error)) {
        std::cerr << "duskfall-explore: " << error << "\n";
        status = 2;
    } else {
        // Has to come before text() and report(): a successful writeRoute records the file name
        // that both of them show.
        if (!routeFile.empty() && !explorer.writeRoute(routeFile, &error)) {
            std::cerr << "duskfall-explore: the route was not written: " << error << "\n";
            status = 1;
        }
        std::cout << explorer.text();
        if (!jsonFile.empty()) {
            const std::string json = explorer.report().dump(2) + "\n";
            if (jsonFile == "-") {
                std::cout << json;
            } else {
                std::ofstream out(jsonFile, std::ios::binary | std::ios::trunc);
                out << json;
                // Closing flushes the buffer, so the test after it also sees a write that fails
                // only at that point, as on a full disk.
                out.close();
                if (!out) {
                    std::cerr << "duskfall-explore: cannot write " << jsonFile << "\n";
                    status = 2;
                }
            }
        }
        // Findings give 1 only when status is still 0, so a JSON file that could not be written
        // keeps its 2.
        if (status == 0 && !explorer.sound()) status = 1;
    }
    std::error_code ec;
    // The overload with an error_code does not throw for a folder that cannot be removed, so the
    // exit status still tells about the story.
    std::filesystem::remove_all(options.workDir, ec);
    return status;
}
