// The content checker on a small clean data set (fixtures/clean), on copies of it with one fault
// each, and on the shipped assets.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "CheckerFixture.h"

namespace fs = std::filesystem;
using engine::DataList;
using engine::DataMap;
using engine::DataValue;

// The baseline for the fault table below: exactly one problem per fault proves something only if
// the untouched copy brings none.
TEST_F(ContentCheckerTest, CleanDataSetHasNoProblems) {
    auto problems = check();
    EXPECT_TRUE(problems.empty()) << describe(problems);
}

// A plain TEST without the fixture: it runs on the assets in the source folder, not on a temporary
// copy, so a content mistake there fails this test and prints where it sits.
TEST(ContentCheckerShipped, ShippedAssetsHaveNoProblems) {
    auto problems = ContentChecker(std::string(DUSKFALL_SOURCE_DIR) + "/assets").run();
    EXPECT_TRUE(problems.empty()) << describe(problems);
}

// Checks the form of a condition only: a known group, an underscore, a name, a colon and a whole
// number.
TEST(ContentCheckerConditions, Grammar) {
    struct Case {
        const char* cond;
        bool valid;
    };
    // The name may hold underscores itself (event_case_1), and a space or a sign may stand before
    // the number. An empty name, trailing letters as in 1a, an unknown group such as story and a
    // colon ahead of the first underscore are all refused.
    const Case cases[] = {
        {"basic_case:2", true},  {"event_case_1:1", true},
        {"stuff_knife:0", true}, {"event_x: 3", true},
        {"event_x:+3", true},    {"event_x:-1", true},
        {"event_x:", false},     {"event_x:1a", false},
        {"event_x", false},      {"eventx:1", false},
        {"story_x:1", false},    {"event_:1", false},
        {"event:x_y:1", false},  {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(ContentChecker::isValidCondition(c.cond), c.valid) << c.cond;
}

// Evaluates conditions against given values, where the part before the first underscore picks the
// group and the rest the entry: basic_area:2 compares values["basic"]["area"] with 2.
TEST(ContentCheckerConditions, HoldAsTheGameTestsThem) {
    const DataMap values = {{"basic", DataMap{{"case", 0}, {"area", 2}}}, {"event", DataMap{{"seen", 1}}}};
    struct Case {
        DataList conds;
        bool holds;
    };
    // A list holds only if each of its conditions does, so an empty one holds, and basic_area:2
    // can't make up for event_seen:0. stuff_coin:1 fails although the values have no stuff group
    // at all: that too reads 0, which isn't 1.
    const Case cases[] = {
        {{}, true},
        {{"basic_case:0"}, true},
        {{"basic_area:2", "event_seen:1"}, true},
        {{"event_unseen:0"}, true},  // absent reads 0
        {{"event_seen: 1"}, true},
        {{"basic_case:1"}, false},
        {{"basic_area:2", "event_seen:0"}, false},
        {{"stuff_coin:1"}, false},
    };
    for (const Case& c : cases) {
        // Joins the conditions into one text, used only to tell which case failed.
        std::string text;
        for (const DataValue& cond : c.conds) text += cond.asString() + " ";
        EXPECT_EQ(ContentChecker::holds(DataValue(c.conds), values), c.holds) << text;
    }
}

// Runs a table of faults. Each row breaks a fresh copy of the clean data, and the checker must
// then report that fault alone, at the expected file and key. A new rule in the checker needs a
// row here, and a change to the clean data must keep the indexes and names the rows use.
TEST_F(ContentCheckerTest, EachFaultIsReportedOnceWhereItSits) {
    const std::string en = "script/dialogue/scriptContent_en.xml";
    const std::string zh = "script/dialogue/scriptContent_zh.xml";
    const std::string chars = "db_resource/regular_chara_list.xml";
    const std::string square = "scene/town/square/_basic.xml";
    // Both script files at once, so that only the fault under test differs between the languages.
    auto scriptsBoth = [&](const std::function<void(DataMap&)>& change) {
        // Rows that expect a script problem after this name the English file: a fault present in
        // both languages is reported there once, not once per language.
        for (const std::string& f : {en, zh}) edit(f, [&](DataValue& v) { change(v.asMap()); });
    };
    struct Fault {
        const char* label;
        // Run inside the loop below, after the folder has been rebuilt. The lambdas capture by
        // reference, so the path strings above must outlive the table.
        std::function<void()> apply;
        std::string file;
        // The place inside the file: dots go into dictionaries and brackets into lists, as in
        // keeper.talk[0].name. It is empty when the problem concerns the file as a whole.
        std::string key;
        // Only a part of the message, so its wording can change around these words.
        std::string words;
        std::string alsoWords = "";  // a second problem the same fault brings, at the same place
    };
    const std::vector<Fault> faults = {
        {"a script only in English", [&] { edit(zh, [](DataValue& v) { v.asMap().erase("look_a"); }); }, zh,
         "look_a", "present in en"},
        {"events that differ between the languages",
         [&] { edit(zh, [](DataValue& v) { v.asMap()["walk_b"].asList().push_back("event_d:x"); }); }, zh,
         "walk_b", "1 event steps, the English script 0"},
        {"talk list naming a script nobody wrote",
         [&] {
             // Only the name changes, so the entry stays well formed and the key leads right down
             // to the field that was edited.
             edit(chars, [](DataValue& v) {
                 v.asMap()["keeper"].asMap()["talk"].asList()[0].asMap()["name"] = "nobody";
             });
         },
         chars, "keeper.talk[0].name", "nobody"},
        {"talk list without a last resort",
         [&] {
             // With a condition on this entry, no entry is left that holds in every situation. The
             // problem belongs to the list, so the key stops at keeper.talk and has no index.
             edit(chars, [](DataValue& v) {
                 v.asMap()["keeper"].asMap()["talk"].asList()[0].asMap()["conds"] = DataList{"event_x:1"};
             });
         },
         chars, "keeper.talk", "without conditions"},
        {"unknown event",
         [&] { scriptsBoth([](DataMap& m) { m["walk_b"].asList().push_back("event_zap:1"); }); }, en,
         "walk_b[2]", "event_zap"},
        {"the stalling event",
         [&] { scriptsBoth([](DataMap& m) { m["walk_b"].asList().push_back("event_r"); }); }, en, "walk_b[2]",
         "event_r"},
        {"question nobody wrote",
         [&] { scriptsBoth([](DataMap& m) { m["talk_a"].asList()[3] = "event_q:q9"; }); }, en, "talk_a[3]",
         "q9"},
        {"missing music", [&] { remove("music/theme.mp3"); }, en, "case_0_1[2]", "music/theme.mp3"},
        {"missing full-screen picture", [&] { remove("demo/pic.png"); }, en, "case_0_1[3]", "demo/pic.png"},
        {"animation no hero has",
         [&] { scriptsBoth([](DataMap& m) { m["case_0_1"].asList()[4] = "event_ha:dance"; }); }, en,
         "case_0_1[4]", "dance"},
        {"header without its text",
         [&] { edit(en, [](DataValue& v) { v.asMap()["walk_b"].asList().pop_back(); }); }, en, "walk_b[0]",
         "followed"},
        // Each backslash breaks the line, too: the line no longer fits its box.
        {"two backslashes",
         [&] { edit(zh, [](DataValue& v) { v.asMap()["walk_b"].asList()[1] = "再\\\\见"; }); }, zh,
         "walk_b[1]", "backslashes", "takes 3 lines"},
        {"malformed entry condition",
         [&] {
             // Lacks the colon and the number, the same form that the Grammar test refuses as
             // event_x. The key counts into conds as well, to point at the one bad condition.
             edit("script/event_list.xml",
                  [](DataValue& v) { v.asList()[0].asMap()["conds"] = DataList{"basic_case"}; });
         },
         "script/event_list.xml", "[0].conds[0]", "malformed"},
        {"entry partner who is nobody",
         [&] { edit("script/event_list.xml", [](DataValue& v) { v.asList()[0].asMap()["g"] = "ghost"; }); },
         "script/event_list.xml", "[0].g", "ghost"},
        {"missing evidence picture", [&] { remove("stuff/coin.png"); }, "script/details/stuff_order.xml",
         "[0]", "stuff/coin.png"},
        {"evidence texts in one language only",
         [&] { edit("script/details/info_zh.xml", [](DataValue& v) { v.asMap().erase("coin"); }); },
         "script/details/info_zh.xml", "coin", "present in en"},
        {"missing skeleton", [&] { remove("db_resource/keeper/keeper_ske.json"); }, chars, "keeper",
         "keeper_ske.json"},
        {"missing atlas", [&] { remove("db_resource/keeper/keeper_tex.json"); }, chars, "keeper",
         "keeper_tex.json"},
        {"missing atlas image", [&] { remove("db_resource/walker/walker_tex.png"); },
         "db_resource/random_chara_list.xml", "[0].path_name", "walker_tex.png"},
        {"door to a scene of no area",
         [&] {
             // The form, a scene name and a fraction, stays valid. Only the scene is unknown, so
             // no second problem about the form can join in.
             edit(square,
                  [](DataValue& v) { v.asMap()["channel"].asList()[0].asMap()["des"] = "cellar:0.3"; });
         },
         square, "channel[0].des", "cellar"},
        {"margin without a fraction",
         [&] { edit(square, [](DataValue& v) { v.asMap()["regular"].asMap()["margin_right"] = "hall:0"; }); },
         square, "regular.margin_right", "fraction"},
        {"missing floor picture", [&] { remove("scene/town/square/floor.png"); }, square, "regular.ground",
         "floor.png"},
        {"scene path without its files", [&] { remove("scene/town/hall/_basic.xml"); }, "scene/path.xml",
         "town.hall", "_basic.xml"},
        {"check area naming no script",
         [&] {
             // Changes the second tag of the first check area, which shows that the key carries
             // both indexes.
             edit("scene/town/square/_check.xml",
                  [](DataValue& v) { v.asList()[0].asMap()["tag"].asList()[1].asMap()["name"] = "gone"; });
         },
         "scene/town/square/_check.xml", "[0].tag[1].name", "gone"},
        {"map tag for an unknown area",
         [&] {
             // Adds a second tag instead of changing the first. If town lost its own tag, the
             // checker would also report an area without a map tag, as the next row shows, and the
             // count of one would fail.
             edit("scene/tag_list.xml", [](DataValue& v) {
                 DataValue tag = v.asList()[0];
                 tag.asMap()["path"] = "moon";
                 v.asList().push_back(tag);
             });
         },
         "scene/tag_list.xml", "[1].path", "moon"},
        {"an area the map cannot reach",
         [&] { edit("scene/tag_list.xml", [](DataValue& v) { v.asList().clear(); }); }, "scene/tag_list.xml",
         "town", "no map tag"},
        {"malformed closing condition",
         [&] {
             // isClosed is a list of condition lists, so the key ends in two indexes. The
             // condition has the right shape up to its value, yes, which is not a number.
             edit("scene/tag_list.xml", [](DataValue& v) {
                 v.asList()[0].asMap()["isClosed"] = DataList{DataList{"event_closed:yes"}};
             });
         },
         "scene/tag_list.xml", "[0].isClosed[0][0]", "malformed"},
        {"three passers-by",
         [&] { edit("db_resource/random_chara_list.xml", [](DataValue& v) { v.asList().pop_back(); }); },
         "db_resource/random_chara_list.xml", "", "four"},
        {"answers that differ between the languages",
         [&] {
             // look_a is a script that exists in both languages, so the answer leads somewhere
             // valid and only the difference from the English one is left to report.
             edit("script/dialogue/questionList_zh.xml",
                  [](DataValue& v) { v.asMap()["q1"].asList()[0].asList()[0] = "look_a"; });
         },
         "script/dialogue/questionList_zh.xml", "q1[0]",
         "leads to 'look_a', the English answer to 'answer_a'"},
        {"tips without a last resort",
         [&] {
             // The root of this file is the list of tips itself, so a problem with the whole list
             // has an empty key.
             edit("script/tips/tip1.xml",
                  [](DataValue& v) { v.asList()[0].asMap()["conds"] = DataList{"basic_case:1"}; });
         },
         "script/tips/tip1.xml", "", "must end"},
        {"interface text missing in Chinese",
         [&] { edit("script/ui/uiText_zh.xml", [](DataValue& v) { v.asMap().erase("toss0"); }); },
         "script/ui/uiText_zh.xml", "toss0", "missing"},
        {"reaction table for evidence nobody has",
         [&] {
             // answer_a is a script that exists, so the only thing wrong with the new entry is its
             // evidence name.
             edit("script/dialogue/reactList.xml",
                  [](DataValue& v) { v.asMap()["react_a"].asMap()["knife"] = "answer_a"; });
         },
         "script/dialogue/reactList.xml", "react_a.knife", "knife"},
        {"new game in a scene path.xml lacks",
         [&] {
             // The area town exists and only the scene roof is unknown to path.xml, so this tests
             // the lookup of the scene and not that of the area.
             edit("independentValue.xml",
                  [](DataValue& v) { v.asMap()["basic"].asMap()["path"] = "scene/town/roof/"; });
         },
         "independentValue.xml", "basic.path", "roof"},
        {"new game without its scene code",
         [&] {
             edit("independentValue.xml", [](DataValue& v) { v.asMap()["basic"].asMap().erase("area"); });
         },
         "independentValue.xml", "basic.area", "missing"},
        {"new game with another scene's code",
         [&] { edit("independentValue.xml", [](DataValue& v) { v.asMap()["basic"].asMap()["area"] = 1; }); },
         "independentValue.xml", "basic.area", "code of 'square'"},
        {"follower code that is not the follower's",
         [&] {
             edit("independentValue.xml",
                  [](DataValue& v) { v.asMap()["basic"].asMap()["follower_code"] = 2; });
         },
         "independentValue.xml", "basic.follower_code", "must be 0"},
        {"story flag that is not a number",
         [&] {
             // A text where a number belongs. Story flags are checked one by one, so the key names
             // the flag and not just the event group.
             edit("independentValue.xml", [](DataValue& v) { v.asMap()["event"].asMap()["seen"] = "yes"; });
         },
         "independentValue.xml", "event.seen", "wrong type"},
        {"empty settings file", [&] { std::ofstream(dir_ / "globalValue.xml", std::ios::trunc); },
         "globalValue.xml", "", "empty"},
        {"settings that are not a dictionary",
         [&] { edit("globalValue.xml", [](DataValue& v) { v = DataList{1}; }); }, "globalValue.xml", "",
         "root must be a dictionary"},
        {"setting of the wrong kind",
         [&] { edit("globalValue.xml", [](DataValue& v) { v.asMap()["msc"] = "on"; }); }, "globalValue.xml",
         "msc", "wrong type"},
        {"language beyond the two",
         [&] { edit("globalValue.xml", [](DataValue& v) { v.asMap()["lan"] = 5; }); }, "globalValue.xml",
         "lan", "0 or 1"},
        {"interface text that is not a text",
         [&] { edit("script/ui/uiText_en.xml", [](DataValue& v) { v.asMap()["cancel"] = 7; }); },
         "script/ui/uiText_en.xml", "cancel", "wrong type"},
        {"scenery that is not a list",
         [&] { edit(square, [](DataValue& v) { v.asMap()["content"] = "x"; }); }, square, "content",
         "wrong type"},
        {"door without its place",
         [&] { edit(square, [](DataValue& v) { v.asMap()["channel"].asList()[0].asMap().erase("pos"); }); },
         square, "channel[0].pos", "missing"},
        {"two scenes of an area that share a code",
         [&] {
             // A scene without an entry counts as code 0. Once hall loses its own, it collides
             // with the scene that has 0 already, and the problem is put on the code table they
             // share.
             edit("scene/path.xml",
                  [](DataValue& v) { v.asMap()["town"].asMap()["code"].asMap().erase("hall"); });
         },
         "scene/path.xml", "town.code", "share the code 0"},
        {"entry situation that is not a dictionary",
         [&] { edit("script/event_list.xml", [](DataValue& v) { v.asList()[0] = "case_0_1"; }); },
         "script/event_list.xml", "[0]", "must be a dictionary"},
        {"entry whose script speaks from an empty partner seat",
         [&] {
             // The new entry has a condition, a tag and a position but no g, the field that names
             // the partner, while talk_a has lines for that seat. Being appended, it is entry [1].
             edit("script/event_list.xml", [](DataValue& v) {
                 v.asList().push_back(
                     DataMap{{"conds", DataList{"event_later:1"}}, {"tag", "talk_a"}, {"pos", 0.5}});
             });
         },
         "script/event_list.xml", "[1].tag", "partner seat"},
        {"opening that speaks from the partner seat with no partner placed",
         [&] {
             // This fault takes two edits: a line for the partner seat at the head of the opening,
             // in both languages, and then another condition on the first entry. The problem is
             // keyed by the script's name, not by an entry index as in the row before.
             scriptsBoth([](DataMap& m) {
                 DataList& steps = m["case_0_1"].asList();
                 // A speaker header and its text go in as a pair, since a header without a text
                 // after it is a fault of its own. The steps behind them move up by two.
                 steps.insert(steps.begin(), {"g:speak", "Welcome."});
             });
             edit("script/event_list.xml",
                  [](DataValue& v) { v.asList()[0].asMap()["conds"] = DataList{"basic_case:1"}; });
         },
         "script/event_list.xml", "case_0_1", "partner seat"},
        {"passer-by talking from a list nobody wrote",
         [&] {
             // The name is looked up in randomList.xml, yet the problem is reported where the name
             // is used. The message carries the list file, so both ends can be found.
             edit("db_resource/random_chara_list.xml",
                  [](DataValue& v) { v.asList()[0].asMap()["talk"] = "nowhere"; });
         },
         "db_resource/random_chara_list.xml", "[0].talk", "script/dialogue/randomList.xml"},
        // What the game would refuse to draw or read, the checker names too.
        {"a picture cut short", [&] { cut("img/map.png", 40); }, "scene/tag_list.xml", "",
         "img/map.png: damaged or cut short"},
        {"random bytes for a picture", [&] { write("item/coin.png", std::string(200, '\x5a')); },
         "script/details/stuff_order.xml", "[0]", "item/coin.png: not a PNG or JPEG picture"},
        {"a giant picture", [&] { write("demo/pic.png", giantPngHeader()); }, en, "case_0_1[3]",
         "30000 x 30000 pixels, more than 8192 on a side"},
        {"a text for a floor", [&] { write("scene/town/square/floor.png", "a floor"); }, square,
         "regular.ground", "not a PNG or JPEG picture"},
        {"an atlas image too small for its regions",
         [&] {
             // The region starts at x 2 and is 3 wide, so it ends at 5 in an image 4 wide. Its
             // height, 0 + 2, fits, which leaves the width as the only cause.
             write(
                 "db_resource/keeper/keeper_tex.json",
                 R"({"name": "keeper", "imagePath": "keeper_tex.png", "regions": [{"name": "head", "x": 2, "y": 0, "width": 3, "height": 2}]})");
         },
         chars, "keeper", "region 'head' of db_resource/keeper/keeper_tex.json lies outside its 4 x 4 image"},
        {"a skeleton of infinite size",
         [&] {
             // 1e300 is a proper JSON number and finite as a double, but far beyond the float
             // range of about 3.4e38. The rest of the skeleton is kept complete, so that reading
             // gets as far as this width.
             write(
                 "db_resource/keeper/keeper_ske.json",
                 R"({"format": "duskfall-skeleton", "version": 1, "name": "keeper", "frameRate": 24, "armatures": [{"name": "keeper", "aabb": {"x": 0, "y": 0, "width": 1e300, "height": 10}, "animations": [{"name": "steady", "duration": 1}, {"name": "walk", "duration": 1}]}]})");
         },
         chars, "keeper", "unreadable skeleton db_resource/keeper/keeper_ske.json: \"width\" is not finite"},
        {"a damaged font", [&] { cut("fonts/black.ttf", 300); }, "fonts/black.ttf", "", "not a font"},
    };
    for (const Fault& f : faults) {
        // Adds the label to each failure below, as the line number alone would be the same for all
        // rows.
        SCOPED_TRACE(f.label);
        // Throws away the folder of the row before and makes a new copy, so faults can't pile up.
        // The first round drops the copy that the framework's own SetUp made, and the last copy is
        // left to its TearDown.
        TearDown();
        SetUp();
        f.apply();
        auto problems = check();
        // An ASSERT, because the code below indexes problems[0] and problems[1]. It also ends the
        // whole test, so rows after a wrong count are not run.
        ASSERT_EQ(problems.size(), f.alsoWords.empty() ? 1u : 2u) << describe(problems);
        // A second problem has to sit at the same file and key as the first.
        for (const ContentProblem& p : problems) {
            EXPECT_EQ(p.file, f.file);
            EXPECT_EQ(p.key, f.key);
        }
        EXPECT_NE(problems[0].message.find(f.words), std::string::npos) << problems[0].message;
        if (!f.alsoWords.empty()) {
            // Relies on the order in which the checker reports. Only the row with two backslashes
            // gets here: two breaks split its text into 3 lines, and that problem comes after the
            // one about the backslashes.
            EXPECT_NE(problems[1].message.find(f.alsoWords), std::string::npos) << problems[1].message;
        }
    }
}

// Faults that the checker names among others they bring: a text that is not UTF-8 makes its file
// unreadable, and a picture linked from outside is missing to the game, so to the checker too.
TEST_F(ContentCheckerTest, TextThatIsNotUtf8AndLinksOutOfTheFolderAreNamed) {
    const std::string ui = "script/ui/uiText_en.xml";
    std::ifstream in(dir_ / ui, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // write() opens the same file again and truncates it, so the reader is closed first. The text
    // is already in memory.
    in.close();
    // 8 is the length of <string>, so this is the position of the first character of the first
    // text.
    const size_t value = text.find("<string>") + 8;
    // If nothing is found, npos + 8 wraps round to 7, so the failure has to be compared with the
    // same sum. A real hit gives at least 8.
    ASSERT_NE(value, std::string::npos + 8);
    // 0xC3 opens a sequence of two bytes and must be followed by a byte from 0x80 to 0xBF; 0x28 is
    // a plain bracket. The bytes go inside a text, so the markup around them stays intact.
    write(ui, text.insert(value, "\xc3\x28"));
    // Lies beside the test folder, named after it so that test runs at the same time don't share
    // it. TearDown removes only dir_, so this file has to be removed by the test.
    const fs::path outside = dir_.parent_path() / (dir_.filename().string() + "-outside.png");
    // An exact copy of the good picture: its content is fine, and only where the link leads can be
    // at fault.
    fs::copy_file(dir_ / "img/map.png", outside);
    // A symlink can't be created over an existing file, so the picture has to go first.
    remove("img/map.png");
    fs::create_symlink(outside, dir_ / "img/map.png");

    // The check runs while the link's target still exists. With the target gone the link would
    // simply be broken, which is another case. The problems are searched as one text, because
    // these faults bring others and their number isn't fixed here.
    const std::string problems = describe(check());
    fs::remove(outside);
    // The file can't be parsed, so there is no key into its data, and the place is given as a line
    // instead.
    EXPECT_NE(problems.find(ui + " | line "), std::string::npos) << problems;
    EXPECT_NE(problems.find("not a property list: bytes that are not UTF-8"), std::string::npos) << problems;
    // Two bars with nothing between them are how describe() prints an empty key: the problem
    // concerns the file itself.
    EXPECT_NE(problems.find("img/map.png |  | the game reads it as missing: it is a link out of the folder"),
              std::string::npos)
        << problems;
    // The same picture is reported a second time as missing, which shows that the checker treats a
    // link out of the folder like a file that isn't there.
    EXPECT_NE(problems.find("missing picture img/map.png"), std::string::npos) << problems;
}
