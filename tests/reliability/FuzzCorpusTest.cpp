// Every fuzz target's seed corpus, the shipped data it reads and every crash reproducer found so
// far (tools/plist/fuzz/crashes/<target>/), replayed through the same checks the fuzzers run.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "../../tools/plist/fuzz/FuzzTargets.h"

namespace fs = std::filesystem;

namespace {

const fs::path kFuzz = fs::path(DUSKFALL_SOURCE_DIR) / "tools/plist/fuzz";
const fs::path kAssets = fs::path(DUSKFALL_SOURCE_DIR) / "assets";

// The folder of a target's seeds and reproducers: the property-list readers share theirs.
std::string folderOf(const std::string& target) {
    if (target == "plist_json") return "json";
    return target.rfind("plist", 0) == 0 ? "plist" : target;
}

// The shipped files a target reads in the game, beside its own seeds and reproducers.
bool shippedInput(const std::string& target, const fs::path& file) {
    const std::string folder = folderOf(target), ext = file.extension().string();
    if (folder == "plist") return ext == ".xml" || ext == ".plist";
    if (folder == "skeleton" || folder == "json")
        return ext == ".json" && file.string().find("db_resource") != std::string::npos;
    if (folder == "picture") return ext == ".png";
    return false;
}

std::vector<fs::path> inputsOf(const std::string& target) {
    std::vector<fs::path> files;
    const std::string folder = folderOf(target);
    for (const fs::path& dir : {kFuzz / "corpus" / folder, kFuzz / "crashes" / folder}) {
        std::error_code ec;
        for (fs::recursive_directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
            if (it->is_regular_file()) files.push_back(it->path());
    }
    std::error_code ec;
    for (fs::recursive_directory_iterator it(kAssets, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file() && shippedInput(target, it->path())) files.push_back(it->path());
    return files;
}

}  // namespace

TEST(FuzzCorpus, EveryTargetHandlesItsSeedsShippedDataAndReproducers) {
    for (const fuzz::Target& target : fuzz::targets()) {
        std::vector<fs::path> files = inputsOf(target.name);
        EXPECT_FALSE(files.empty()) << target.name << " has no seeds";
        for (const fs::path& file : files) {
            std::ifstream in(file, std::ios::binary);
            std::ostringstream bytes;
            bytes << in.rdbuf();
            const std::string data = bytes.str();
            EXPECT_EQ(target.check(reinterpret_cast<const uint8_t*>(data.data()), data.size()), "")
                << target.name << " on " << file.string();
        }
    }
}
