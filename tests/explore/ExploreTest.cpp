// duskfall-explore on a small story with planted faults (fixtures/deadend laid over a copy of the
// shipped data, whose pictures and skeletons it uses), on a save that can no longer be finished,
// and, bounded, on the shipped story; each route it writes is played by the real game.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>

#include "StoryDriver.h"
#include "engine/files/Plist.h"
#include "support/RunCommand.h"

namespace fs = std::filesystem;

namespace {

const std::string kExplore = std::string(DUSKFALL_BINARY_DIR) + "/tools/explore/duskfall-explore";
const std::string kGame = std::string(DUSKFALL_BINARY_DIR) + "/duskfall";
const std::string kAssets = std::string(DUSKFALL_SOURCE_DIR) + "/assets";

std::string shellQuoted(const fs::path& p) {
    return "'" + p.string() + "'";
}

class Explore : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "duskfall_explore_XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { fs::remove_all(dir_); }

    /// The planted story over a copy of the shipped data.
    fs::path brokenStory() {
        const fs::path data = dir_ / "data";
        fs::copy(kAssets, data, fs::copy_options::recursive);
        fs::copy(fs::path(DUSKFALL_TEST_DIR) / "fixtures" / "deadend", data,
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        return data;
    }

    /// Runs the explorer; its report as JSON, its exit status in `status`.
    nlohmann::json explore(const std::string& args, int* status) {
        output_.clear();
        const fs::path report = dir_ / "report.json";
        fs::remove(report);
        *status = runCommand(kExplore + " " + args + " --jobs 4 --json " + shellQuoted(report), &output_);
        std::ifstream in(report);
        return nlohmann::json::parse(in, nullptr, false);
    }

    /// Plays a route on an empty save folder; the dump the route ends with (beside the route).
    nlohmann::json play(const fs::path& assets, const fs::path& route) {
        const fs::path save = dir_ / "play";
        fs::remove_all(save);
        fs::create_directories(save);
        std::string out;
        const int status =
            runCommand("cd " + shellQuoted(route.parent_path()) + " && " + kGame +
                           " --headless --language en --assets " + shellQuoted(assets) + " --save-dir " +
                           shellQuoted(save) + " --replay " + shellQuoted(route),
                       &out);
        EXPECT_EQ(status, 0) << out;
        std::ifstream in(route.parent_path() / "ending.json");
        return nlohmann::json::parse(in, nullptr, false);
    }

    static bool hasAction(const nlohmann::json& findings, const std::string& action) {
        for (const auto& f : findings)
            if (f.value("action", "") == action) return true;
        return false;
    }

    fs::path dir_;
    std::string output_;
};

}  // namespace

TEST_F(Explore, FindsThePlantedDeadEndsTheStuckCellarAndTheStalledSign) {
    const fs::path data = brokenStory();
    int status = 0;
    const nlohmann::json report = explore(
        "--assets " + shellQuoted(data) + " --seconds 120 --route " + shellQuoted(dir_ / "route.replay"),
        &status);
    ASSERT_FALSE(report.is_discarded()) << output_;
    EXPECT_EQ(status, 1) << output_;
    EXPECT_TRUE(report["bound"].is_null()) << "the small story is explored to the end";
    EXPECT_TRUE(report["ending"]["reachable"]) << output_;
    // Sending the keeper away, throwing the key away (the well gives it once) and the cellar
    // whose door shuts for good all leave the keeper's key undeliverable.
    const nlohmann::json& dead = report["dead_ends"];
    EXPECT_TRUE(hasAction(dead, "talk cellarman [choosing 2]")) << dead.dump(2);
    EXPECT_TRUE(hasAction(dead, "discard cellar_key")) << dead.dump(2);
    EXPECT_TRUE(hasAction(dead, "door cellar:0.5")) << dead.dump(2);
    EXPECT_FALSE(hasAction(dead, "talk cellarman [choosing 1]")) << "the patient answer can still end well";
    ASSERT_EQ(report["stuck"].size(), 1u) << report["stuck"].dump(2);
    EXPECT_NE(report["stuck"][0]["state"].get<std::string>().find("cellar"), std::string::npos);
    // The office's sign holds its script for good (event_r): named once, with where it was met.
    ASSERT_EQ(report["problems"].size(), 1u) << report["problems"].dump(2);
    EXPECT_EQ(report["problems"][0]["action"], "investigate sign_stall");
    EXPECT_EQ(report["problems"][0]["note"], "script sign_stall does not go on past step 2");
    const auto& never = report["coverage"]["never_played"];
    EXPECT_NE(std::find(never.begin(), never.end(), "nobody_hears"), never.end()) << never.dump();
    EXPECT_EQ(std::find(never.begin(), never.end(), "keeper_leave"), never.end()) << never.dump();
    EXPECT_TRUE(report["coverage"]["answers_never_chosen"].empty());

    // The route is the shortest: a new game, the street, the well, the key to the keeper.
    EXPECT_EQ(report["ending"]["actions"], 4) << report["ending"].dump(2);
    const nlohmann::json end = play(data, dir_ / "route.replay");
    ASSERT_FALSE(end.is_discarded());
    EXPECT_TRUE(end["story"]["ending"].contains("credit")) << end["story"].dump(2);
}

TEST_F(Explore, ASaveThatCanNoLongerBeFinishedIsADeadEndFromTheStart) {
    const fs::path data = brokenStory();
    // The keeper has been sent away: nobody is left to take the key.
    using engine::DataMap;
    const DataMap basic{{"area", 0},
                        {"case", 1},
                        {"day", 2},
                        {"hour", 8},
                        {"month", 10},
                        {"follower", "null"},
                        {"follower_code", 0},
                        {"scene", "police_station"},
                        {"path", "scene/police_station/street/"}};
    const DataMap values{
        {"basic", basic}, {"event", DataMap{{"keeper_gone", 1}, {"scene_code", 0}}}, {"stuff", DataMap{}}};
    std::ofstream(dir_ / "gone.xml") << engine::Plist::serialize(values);
    int status = 0;
    const nlohmann::json report = explore(
        "--assets " + shellQuoted(data) + " --seconds 120 --slot " + shellQuoted(dir_ / "gone.xml"), &status);
    ASSERT_FALSE(report.is_discarded()) << output_;
    EXPECT_EQ(status, 1);
    EXPECT_FALSE(report["ending"]["reachable"]);
    EXPECT_TRUE(report["start_is_dead_end"]) << output_;
    EXPECT_NE(output_.find("cannot be reached from the start"), std::string::npos) << output_;
}

TEST_F(Explore, WrongCommandLinesAndDataFoldersAreRefused) {
    const struct {
        std::string args, message;
    } cases[] = {
        {"--assets " + shellQuoted(dir_), "is not a data folder"},
        {"--assets " + shellQuoted(kAssets) + " --slot " + shellQuoted(dir_ / "missing.xml"),
         "is not a save file"},
        {"--assets " + shellQuoted(kAssets) + " --seconds soon", "--seconds needs"},
        {"--assets " + shellQuoted(kAssets) + " --language fr", "--language is en or zh"},
        {"--jobs", "needs a value"},
        {"--fast", "unknown option"},
    };
    for (const auto& c : cases) {
        std::string out;
        EXPECT_EQ(runCommand(kExplore + " " + c.args, &out), 2) << c.args;
        EXPECT_NE(out.find(c.message), std::string::npos) << c.args << "\n" << out;
    }
}

TEST(ExploreStates, SavesThatDifferOnlyInTheClockOrInZeroesAreOneState) {
    auto slot = [](int hour, const engine::DataMap& event) {
        const engine::DataMap values{{"basic", engine::DataMap{{"hour", hour}, {"path", "scene/a/b/"}}},
                                     {"event", event},
                                     {"stuff", engine::DataMap{{"key", 0}}}};
        return engine::Plist::serialize(values);
    };
    const engine::DataMap none;
    const engine::DataMap zero{{"seen", 0}};
    const engine::DataMap set{{"seen", 1}};
    EXPECT_EQ(StoryDriver::stateKey(slot(8, none)), StoryDriver::stateKey(slot(20, none)));
    EXPECT_EQ(StoryDriver::stateKey(slot(8, none)), StoryDriver::stateKey(slot(8, zero)));
    EXPECT_NE(StoryDriver::stateKey(slot(8, none)), StoryDriver::stateKey(slot(8, set)));
    EXPECT_EQ(StoryDriver::stateKey("not a save"), "");
}

// The shipped story, bounded: whatever the story grows into, its ending must be reachable, the
// explored states must hold no dead end, and the route must play in the game.
TEST_F(Explore, TheShippedStoryCanBeFinished) {
    int status = 0;
    const nlohmann::json report =
        explore("--assets " + shellQuoted(kAssets) + " --states 400 --seconds 240 --route " +
                    shellQuoted(dir_ / "route.replay"),
                &status);
    ASSERT_FALSE(report.is_discarded()) << output_;
    EXPECT_EQ(status, 0) << output_;
    EXPECT_TRUE(report["ending"]["reachable"]) << output_;
    EXPECT_EQ(report["dead_end_states"], 0) << report["dead_ends"].dump(2);
    EXPECT_TRUE(report["stuck"].empty()) << report["stuck"].dump(2);
    EXPECT_TRUE(report["problems"].empty()) << report["problems"].dump(2);
    const nlohmann::json end = play(kAssets, dir_ / "route.replay");
    ASSERT_FALSE(end.is_discarded());
    EXPECT_TRUE(end["story"]["ending"].contains("credit")) << end["story"].dump(2);
}
