// The shipped story played in the real game from a new game to the ending, in each language, by
// touch, by the keyboard alone and by a game controller alone: the recorded route (route_<lang>/,
// route_keys_en/, route_pad_zh/, written by record_route.py) is replayed segment by segment on one
// save folder, as a player who quits and continues would, and the state dumps must show the
// story advancing: case numbers, flags, evidence in hand, who follows, where each case leaves
// the hero, the calendar at each briefing, and the ending's title.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "data/TempDir.h"
#include "engine/files/DataValue.h"
#include "engine/files/Plist.h"
#include "support/RunCommand.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

struct Checkpoint {
    std::string name;
    json state;
};

struct Milestone {
    const char* flag;                   // a story flag in the "event" section that must become 1
    int caseNumber;                     // "basic" "case" when it is first seen
    std::vector<const char*> evidence;  // held when the flag is first seen
};

// The stages of the story in the order a player passes them.
const std::vector<Milestone> kMilestones = {
    {"c1_brief", 1, {}},
    {"c1_fang", 1, {}},
    {"c1_cellar", 1, {}},
    {"c1_label", 1, {"wine_label"}},
    {"c1_wax", 1, {"wine_label"}},
    {"c1_boot", 1, {"boot_cast"}},
    {"c1_key", 1, {"boot_cast", "cellar_key"}},
    {"c1_qiu_confess", 1, {"cellar_key"}},
    {"c1_printed", 2, {"wine_label", "boot_cast", "cellar_key"}},
    {"c2_yard", 2, {}},
    {"c2_noflour", 2, {}},
    {"c2_fuse", 2, {"burnt_fuse"}},
    {"c2_ledger", 2, {"burnt_fuse", "ledger_page"}},
    {"c2_receipt", 2, {"flour_receipt"}},
    {"c2_receipt2", 2, {"flour_receipt"}},
    {"c2_solved", 3, {"flour_receipt"}},
    {"c3_wen", 3, {}},
    {"c3_pass", 3, {"press_pass"}},
    {"c3_pass_wen", 3, {"press_pass"}},
    {"c3_tea_hint", 3, {}},
    {"c3_lu", 3, {}},
    {"c3_tin", 3, {"tea_tin"}},
    {"c3_negative", 3, {"photo_negative"}},
    {"c3_ring", 3, {"signet_ring"}},
    {"c3_plaza", 3, {}},
    {"c3_shen_ring", 3, {"signet_ring"}},
    {"c3_solved", 3, {"photo_negative", "signet_ring"}},
    {"c4_brief", 4, {"merchant_letter"}},
    {"c4_quay", 4, {}},
    {"c4_night", 4, {}},
    {"c4_kang", 4, {}},
    {"c4_labels", 4, {"wine_label"}},
    {"c4_boots", 4, {"boot_cast"}},
    {"c4_kang_fled", 4, {}},
    {"c4_solved", 4, {"boot_cast", "wine_label", "merchant_letter"}},
};

/// A value the slot must hold at the checkpoint where a flag is first seen: where a case leaves
/// the hero, who follows him, exact evidence counts, and the calendar at each briefing (the day
/// after the case before, at 8 in the morning, however often the briefing was started).
struct Stored {
    const char* flag;
    const char* section;
    const char* key;
    json value;
};

const std::vector<Stored> kStored = {
    {"c1_brief", "basic", "follower", "reporter"},
    {"c1_brief", "basic", "month", 10},
    {"c1_brief", "basic", "day", 9},
    {"c1_brief", "basic", "hour", 8},
    // Mrs. Fang leads down into the cellar: the travel is stored with the cellar's codes.
    {"c1_fang", "basic", "path", "scene/wine_estate/cellar/"},
    {"c1_fang", "event", "scene_code", 1},
    {"c1_printed", "basic", "path", "scene/police_station/office/"},
    {"c1_printed", "stuff", "wine_label", 1},
    {"c1_printed", "stuff", "cellar_key", 1},
    {"c1_printed", "stuff", "boot_cast", 1},
    {"c2_brief", "basic", "follower", "null"},
    {"c2_brief", "basic", "day", 10},
    {"c2_brief", "basic", "hour", 8},
    {"c2_yard", "basic", "follower", "xiameng"},
    {"c2_receipt2", "stuff", "flour_receipt", 2},
    {"c2_solved", "basic", "follower", "null"},
    {"c2_solved", "basic", "path", "scene/police_station/office/"},
    {"c2_solved", "stuff", "flour_receipt", 2},
    {"c2_solved", "stuff", "burnt_fuse", 1},
    {"c2_solved", "stuff", "ledger_page", 1},
    {"c3_brief", "basic", "follower", "reporter"},
    {"c3_brief", "basic", "day", 11},
    {"c3_brief", "basic", "hour", 8},
    {"c3_solved", "basic", "path", "scene/police_station/office/"},
    {"c4_brief", "basic", "follower", "reporter"},
    {"c4_brief", "basic", "day", 12},
    {"c4_brief", "basic", "hour", 8},
    // The quay by day, then its night entry: the loading is seen only after dark.
    {"c4_quay", "basic", "path", "scene/wharf/quay/"},
    {"c4_night", "basic", "hour", 20},
    {"c4_night", "basic", "day", 12},
    // The wrong answer lets Kang run: the shed is rebuilt without him.
    {"c4_kang_fled", "basic", "path", "scene/wharf/shed/"},
};

/// A recorded route: its folder under tests/playthrough, its language, and the only input action
/// its replays may use besides dumps ("" for any: the touch route also presses keys).
struct Route {
    const char* folder;
    const char* language;
    const char* onlyInput;
};

/// Plays every segment of a route in order; each leaves one dump named after it (and the last
/// also one taken while the ending's title shows).
std::vector<Checkpoint> playRoute(const Route& r) {
    const std::string language = r.language;
    const fs::path route = fs::path(DUSKFALL_TEST_DIR) / r.folder;
    std::vector<fs::path> segments;
    for (const auto& entry : fs::directory_iterator(route))
        if (entry.path().extension() == ".replay") segments.push_back(entry.path());
    std::sort(segments.begin(), segments.end());
    EXPECT_FALSE(segments.empty()) << "no recorded route in " << route;
    // A keyboard or controller route touches nothing: every action is its one kind of input.
    for (const fs::path& segment : segments) {
        if (!*r.onlyInput) break;
        std::ifstream in(segment);
        int number = 0;
        for (std::string line; std::getline(in, line);) {
            ++number;
            std::istringstream words(line);
            std::string frame, action;
            words >> frame >> action;
            if (line.empty() || line[0] == '#' || action == "dump") continue;
            EXPECT_EQ(action, r.onlyInput) << segment.filename() << ":" << number << ": " << line;
        }
    }

    TempDir save, work;
    std::vector<Checkpoint> checkpoints;
    bool complete = true;
    for (const fs::path& segment : segments) {
        // Tiny frames: the game's logic does not depend on the frame size, and drawing is most
        // of a headless run's time.
        const std::string command =
            "cd '" + work.path() + "' && '" DUSKFALL_BINARY_DIR "/duskfall' --headless --assets '" +
            DUSKFALL_SOURCE_DIR "/assets' --seed 7 --size 64x36 --language " + language + " --save-dir '" +
            save.path() + "' --replay '" + segment.string() + "'";
        std::string output;
        const int status = runCommand(command, &output);
        EXPECT_EQ(status, 0) << segment.filename() << ": " << output;
        if (status != 0) {
            complete = false;
            break;
        }
        for (const std::string& name : {std::string("ending"), segment.stem().string()}) {
            if (!work.has(name + ".json")) continue;
            checkpoints.push_back({segment.stem().string() + (name == "ending" ? " (ending)" : ""),
                                   json::parse(work.read(name + ".json"))});
            fs::remove(work / (name + ".json"));
        }
    }
    if (!complete) return checkpoints;
    // One slot was played in, and its file holds what the last dump showed in memory.
    std::vector<fs::path> slots;
    for (const auto& entry : fs::directory_iterator(save.path()))
        if (entry.path().filename().string().rfind("independent_value_", 0) == 0)
            slots.push_back(entry.path());
    EXPECT_EQ(slots.size(), 1u) << "slot files in the save folder";
    if (slots.size() == 1 && !checkpoints.empty()) {
        engine::DataValue stored;
        EXPECT_TRUE(engine::Plist::parse(save.read(slots[0].filename().string()), &stored));
        const json& last = checkpoints.back().state["values"]["independent"];
        const engine::DataMap& file = stored.asMap();
        EXPECT_EQ(engine::lookup(engine::lookup(file, "basic").asMap(), "case").asInt(),
                  last["basic"].value("case", -1));
        EXPECT_EQ(engine::lookup(engine::lookup(file, "basic").asMap(), "path").asString(),
                  last["basic"].value("path", ""));
        for (const auto& flag : last["event"].items())
            EXPECT_EQ(engine::lookup(engine::lookup(file, "event").asMap(), flag.key()).asInt(),
                      flag.value().get<int>())
                << "flag " << flag.key() << " in the slot file";
    }
    return checkpoints;
}

/// The first checkpoint whose slot has `flag` set, or checkpoints.size().
size_t firstWith(const std::vector<Checkpoint>& checkpoints, const char* flag) {
    for (size_t i = 0; i < checkpoints.size(); ++i)
        if (checkpoints[i].state["values"]["independent"]["event"].value(flag, 0) == 1) return i;
    return checkpoints.size();
}

class Playthrough : public ::testing::TestWithParam<Route> {};

TEST_P(Playthrough, TheStoryPlaysFromANewGameToTheEnding) {
    const std::string language = GetParam().language;
    const std::vector<Checkpoint> checkpoints = playRoute(GetParam());
    ASSERT_FALSE(checkpoints.empty());

    // The case number only ever grows, from 1 to 4.
    int lastCase = 0;
    for (const Checkpoint& c : checkpoints) {
        const int number = c.state["values"]["independent"]["basic"].value("case", -1);
        EXPECT_GE(number, lastCase) << c.name;
        lastCase = std::max(lastCase, number);
    }
    EXPECT_EQ(lastCase, 4);

    // Every stage is reached, in the story's order, with its case number and its evidence.
    size_t previous = 0;
    for (const Milestone& m : kMilestones) {
        const size_t at = firstWith(checkpoints, m.flag);
        ASSERT_LT(at, checkpoints.size()) << m.flag << " is never set";
        EXPECT_GE(at, previous) << m.flag << " came before an earlier stage";
        previous = at;
        const json& values = checkpoints[at].state["values"]["independent"];
        // Checkpoints fall at changes of scene, so a flag is pinned between the last one without
        // it (case not yet past the stage's) and the first one with it (case at least the stage's).
        EXPECT_GE(values["basic"].value("case", -1), m.caseNumber)
            << m.flag << " at " << checkpoints[at].name;
        if (at > 0) {
            EXPECT_LE(checkpoints[at - 1].state["values"]["independent"]["basic"].value("case", -1),
                      m.caseNumber)
                << m.flag << " only after " << checkpoints[at - 1].name;
        }
        for (const char* id : m.evidence)
            EXPECT_GE(values["stuff"].value(id, 0), 1) << id << " not held when " << m.flag << " is set";
    }

    for (const Stored& v : kStored) {
        const size_t at = firstWith(checkpoints, v.flag);
        ASSERT_LT(at, checkpoints.size()) << v.flag << " is never set";
        EXPECT_EQ(checkpoints[at].state["values"]["independent"][v.section][v.key], v.value)
            << v.section << " " << v.key << " when " << v.flag << " is set (" << checkpoints[at].name << ")";
    }

    // The ending shows the game's title in the player's language, and the story then goes on in
    // the office with the epilogue.
    auto ending = std::find_if(checkpoints.begin(), checkpoints.end(), [](const Checkpoint& c) {
        return c.name.find("(ending)") != std::string::npos;
    });
    ASSERT_NE(ending, checkpoints.end());
    EXPECT_EQ(ending->state["story"]["ending"].value("title0", ""),
              language == "en" ? "Lamplight Cases" : "灯下案卷");
    EXPECT_EQ(ending->state["story"]["ending"].value("title1", ""), language == "en" ? "duskfall" : "暮落");
    const json& last = checkpoints.back().state;
    EXPECT_EQ(last["story"]["cur_scene_path"], "scene/police_station/office/");
    EXPECT_EQ(last["values"]["independent"]["event"].value("epilogue", 0), 1);
}

// By touch in both languages; by the keyboard alone in English and by a controller's buttons
// alone in Chinese.
INSTANTIATE_TEST_SUITE_P(Routes, Playthrough,
                         ::testing::Values(Route{"route_en", "en", ""}, Route{"route_zh", "zh", ""},
                                           Route{"route_keys_en", "en", "key"},
                                           Route{"route_pad_zh", "zh", "button"}),
                         [](const ::testing::TestParamInfo<Route>& info) {
                             return std::string(info.param.folder).substr(6);
                         });

}  // namespace
