// What the checker sees of texts as players see them (glyphs in the font, lines and titles in
// their boxes, laid out by the game's own widgets), the parity of the two languages, its JSON
// output and its map of the story, on the small clean data set with the staged font and the
// shipped interface pictures.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>

#include "CheckerFixture.h"
#include "StoryGraph.h"
#include "engine/files/Plist.h"
#include "support/RunCommand.h"

namespace fs = std::filesystem;
using engine::DataList;
using engine::DataMap;
using engine::DataValue;

namespace {

// Relative to the data folder, because the name serves twice: edit() finds the file by it, and the
// checker must name the file in the same form.
const std::string kEn = "script/dialogue/scriptContent_en.xml";
const std::string kZh = "script/dialogue/scriptContent_zh.xml";
// A character that no face of the staged font draws (an Egyptian hieroglyph).
const std::string kNoGlyph = "\xF0\x93\x80\x80";
// Long enough for exactly three lines in the dialogue box, and too long for an answer, so two rows
// of the table below use it. Another length can change the expected "takes 3 lines".
const std::string kLongLine =
    "This line goes on and on about the square, the keeper, the coin and the evening light, far past two "
    "lines.";

/// The clean set with the staged font and the interface's pictures (too big to keep copies of as
/// fixtures): what the game needs to lay texts out as players see them.
class TextChecksTest : public ContentCheckerTest {
protected:
    // The base class goes first because the copies land in dir_, next to the clean set. The fault
    // loop also calls this by hand, so it has to work more than once in one test.
    void SetUp() override {
        ContentCheckerTest::SetUp();
        const fs::path shipped = fs::path(DUSKFALL_SOURCE_DIR) / "assets";
        fs::create_directories(dir_ / "fonts");
        // Without overwrite_existing, copy_file reports an error when the target is already there.
        fs::copy_file(shipped / "fonts/black.ttf", dir_ / "fonts/black.ttf",
                      fs::copy_options::overwrite_existing);
        // Pictures the set already has are kept; only the absent ones come from the shipped
        // folder.
        fs::copy(shipped / "item", dir_ / "item",
                 fs::copy_options::recursive | fs::copy_options::skip_existing);
    }
    // Replaces one step of a script in place; the step must already exist, since nothing is
    // appended here.
    void line(const std::string& file, const std::string& script, size_t step, const std::string& text) {
        edit(file, [&](DataValue& v) { v.asMap()[script].asList()[step] = text; });
    }
};

}  // namespace

// The fault table below rests on this: its "exactly one problem" means something only if the
// untouched set gives none.
TEST_F(TextChecksTest, TheCleanSetShowsEveryTextWhole) {
    const auto problems = check();
    EXPECT_TRUE(problems.empty()) << describe(problems);
}

TEST_F(TextChecksTest, EachUnseenOrCutTextIsNamedWhereItSits) {
    // One edit and the single report it must cause. The step is -1 where the text belongs to no
    // numbered step, and words is only a part of the message.
    struct Fault {
        const char* label;
        std::function<void()> apply;
        std::string file, key;
        int step;
        std::string words;
    };
    // The edits are stored here but run later, in the loop, after the set has been laid out
    // afresh. They capture by reference to reach the fixture's line() and edit().
    const std::vector<Fault> faults = {
        // Glyphs missing from the font, in each kind of text.
        {"a dialogue line", [&] { line(kEn, "look_a", 1, "A well " + kNoGlyph + "."); }, kEn, "look_a[1]", 1,
         "(U+13000) is not in fonts/black.ttf"},
        {"a Chinese line", [&] { line(kZh, "look_a", 1, "井" + kNoGlyph); }, kZh, "look_a[1]", 1, "U+13000"},
        {"a narrator's name", [&] { line(kEn, "case_0_1", 0, "n:Sage " + kNoGlyph); }, kEn, "case_0_1[0]", 0,
         "U+13000"},
        {"an interface text",
         [&] {
             edit("script/ui/uiText_en.xml",
                  [](DataValue& v) { v.asMap()["data0_1"] = "Empty " + kNoGlyph; });
         },
         "script/ui/uiText_en.xml", "data0_1", -1, "U+13000"},
        {"an answer",
         [&] {
             // An answer is a pair, the script it leads to and then its text, so [0] picks the
             // first answer and [1] its words. The report names the answer alone: q1[0].
             edit("script/dialogue/questionList_zh.xml",
                  [](DataValue& v) { v.asMap()["q1"].asList()[0].asList()[1] = "是" + kNoGlyph; });
         },
         "script/dialogue/questionList_zh.xml", "q1[0]", 0, "U+13000"},
        {"an evidence name",
         [&] {
             // Element 0 of an entry is the name and element 1 the description; the report gives
             // only the entry's key for both.
             edit("script/details/info_en.xml",
                  [](DataValue& v) { v.asMap()["coin"].asList()[0] = kNoGlyph; });
         },
         "script/details/info_en.xml", "coin", -1, "U+13000"},
        {"a map tag",
         [&] {
             // The root of this file is a list, so the reported key starts with an index instead
             // of a name.
             edit("scene/tag_list.xml", [](DataValue& v) { v.asList()[0].asMap()["name_cn"] = kNoGlyph; });
         },
         "scene/tag_list.xml", "[0].name_cn", -1, "U+13000"},
        // Texts too big for where the game shows them.
        {"a line of three", [&] { line(kEn, "look_a", 1, kLongLine); }, kEn, "look_a[1]", 1,
         "takes 3 lines: its box shows 2"},
        {"a word longer than a line", [&] { line(kEn, "look_a", 1, std::string(60, 'W')); }, kEn, "look_a[1]",
         1, "takes 4 lines"},
        {"an answer off the screen",
         [&] {
             edit("script/dialogue/questionList_en.xml",
                  [](DataValue& v) { v.asMap()["q1"].asList()[0].asList()[1] = kLongLine; });
         },
         "script/dialogue/questionList_en.xml", "q1[0]", 0, "runs off the screen"},
        {"a long description",
         [&] {
             // Each backslash breaks the line: twelve of them and the line of text after the last
             // make the 13 lines expected.
             edit("script/details/info_zh.xml",
                  [](DataValue& v) { v.asMap()["coin"].asList()[1] = std::string(12, '\\') + "一枚硬币"; });
         },
         "script/details/info_zh.xml", "coin", -1, "the description takes 13 lines"},
        {"a menu button's title",
         [&] {
             edit("script/ui/uiText_en.xml",
                  [](DataValue& v) { v.asMap()["select0"] = "The map of the whole town"; });
         },
         "script/ui/uiText_en.xml", "select0", -1, "is wider than its button"},
        {"a map tag's caption",
         [&] {
             edit("scene/tag_list.xml",
                  [](DataValue& v) { v.asList()[0].asMap()["name_en"] = "The Old Town Square"; });
         },
         "scene/tag_list.xml", "[0].name_en", -1, "is wider than its button"},
        // The languages apart.
        {"an event missing in Chinese",
         [&] { edit(kZh, [](DataValue& v) { v.asMap()["case_0_1"].asList()[3] = "event_ha:walk"; }); }, kZh,
         "case_0_1[3]", 3, "'event_ha:walk' where the English script has 'event_add_img:pic' (its step 3)"},
        {"an answer fewer in Chinese",
         [&] {
             // The answer is added to the English file, yet the Chinese one is reported, since
             // English is the measure for scripts and questions. It leads to look_a, which exists,
             // so no second problem arises.
             edit("script/dialogue/questionList_en.xml", [](DataValue& v) {
                 v.asMap()["q1"].asList().push_back(DataList{"look_a", "Maybe"});
             });
         },
         "script/dialogue/questionList_zh.xml", "q1", -1, "1 answers, the English question 2"},
        {"an interface text in one language",
         [&] { edit("script/ui/uiText_zh.xml", [](DataValue& v) { v.asMap()["note"] = "注"; }); },
         "script/ui/uiText_en.xml", "note", -1, "present in zh but missing here"},
    };
    for (const Fault& f : faults) {
        SCOPED_TRACE(f.label);
        // Throws away the previous row's edit and lays the clean set out again; otherwise faults
        // would pile up and the count of one would fail from the second row on.
        TearDown();
        SetUp();
        f.apply();
        const auto problems = check();
        // An ASSERT, because the lines below read problems[0], which an empty result does not
        // have.
        ASSERT_EQ(problems.size(), 1u) << describe(problems);
        EXPECT_EQ(problems[0].file, f.file);
        EXPECT_EQ(problems[0].key, f.key);
        EXPECT_EQ(problems[0].step, f.step);
        EXPECT_NE(problems[0].message.find(f.words), std::string::npos) << problems[0].message;
    }
}

TEST_F(TextChecksTest, JsonGivesFileKeyStepAndProblem) {
    line(kEn, "look_a", 1, kLongLine);
    std::string out;
    // The built program is run here as a separate process; this local name hides the fixture's
    // check().
    const std::string check = std::string(DUSKFALL_BINARY_DIR) + "/tools/check/duskfall-check";
    // The exit status is 1 when problems are found, 0 for a clean set and 2 further below for a
    // picture name it cannot use.
    EXPECT_EQ(runCommand(check + " --json '" + dir_.string() + "'", &out), 1);
    // The false turns exceptions off: bad JSON gives a discarded value, so the next line can fail
    // with the program's output shown.
    const nlohmann::json report = nlohmann::json::parse(out, nullptr, false);
    ASSERT_FALSE(report.is_discarded()) << out;
    ASSERT_EQ(report["problems"].size(), 1u) << out;
    const nlohmann::json& p = report["problems"][0];
    EXPECT_EQ(p["file"], kEn);
    // JSON keeps the script name and the step apart, where the problems above carry the key as
    // look_a[1].
    EXPECT_EQ(p["key"], "look_a");
    EXPECT_EQ(p["step"], 1);
    EXPECT_NE(p["problem"].get<std::string>().find("takes 3 lines"), std::string::npos);

    out.clear();
    line(kEn, "look_a", 1, "A well.");
    EXPECT_EQ(runCommand(check + " --json '" + dir_.string() + "'", &out), 0);
    // A clean set still gives the "problems" field, as an empty array.
    EXPECT_EQ(nlohmann::json::parse(out, nullptr, false)["problems"], nlohmann::json::array()) << out;
}

TEST_F(TextChecksTest, TheStoryMapShowsWhyADoorIsShut) {
    // Built in this process and compared further down with the file the program writes, so the
    // same data must always give the same text.
    const std::string dot = StoryGraph(dir_.string()).dot();
    // The square's door to the hall opens with the flag "open"; the hall's door back always.
    EXPECT_NE(dot.find("\"loc:town/square\" -> \"loc:town/hall\" [label=\"door if open=1\", style=dashed]"),
              std::string::npos)
        << dot;
    EXPECT_NE(dot.find("\"loc:town/hall\" -> \"loc:town/square\" [label=\"door\"]"), std::string::npos)
        << dot;
    EXPECT_NE(dot.find("\"loc:town/square\" -> \"loc:town/hall\" [label=\"right end\""), std::string::npos);
    // The map's tag and what closes it; the new game's entry in its case's cluster, and what it gives.
    EXPECT_NE(dot.find("\"map\" -> \"loc:town/square\" [label=\"Town\\nclosed while closed=1\""),
              std::string::npos)
        << dot;
    EXPECT_NE(dot.find("subgraph \"cluster_case_0\""), std::string::npos);
    EXPECT_NE(dot.find("on arrival: case_0_1\\nwith keeper\\nif basic.case=0"), std::string::npos);
    EXPECT_NE(dot.find("\"script:talk_a\" [shape=note, label=\"talk_a\\ngives coin\"]"), std::string::npos)
        << dot;
    EXPECT_NE(dot.find("\"loc:town/square\" -> \"script:talk_a\" [label=\"talk keeper\"]"),
              std::string::npos);

    // Drawn through Graphviz, or written as the graph itself.
    const std::string check = std::string(DUSKFALL_BINARY_DIR) + "/tools/check/duskfall-check";
    std::string out;
    EXPECT_EQ(
        runCommand(check + " --graph '" + (dir_ / "story.dot").string() + "' '" + dir_.string() + "'", &out),
        0)
        << out;
    std::ifstream written(dir_ / "story.dot");
    // The ending .dot asks for the graph's own text, which must match the in-process one to the
    // byte.
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(written)), std::istreambuf_iterator<char>()), dot);
    // Without an ending there is no format to choose.
    EXPECT_EQ(
        runCommand(check + " --graph '" + (dir_ / "story").string() + "' '" + dir_.string() + "'", &out), 2);
    EXPECT_NE(out.find("names no picture format"), std::string::npos) << out;
    out.clear();
    // Comes after the checks that need no Graphviz, so a machine without it still runs those;
    // GTEST_SKIP leaves the test here.
    if (runCommand("command -v dot", &out) != 0)
        GTEST_SKIP() << "Graphviz's dot is not installed: no svg drawn";
    out.clear();
    EXPECT_EQ(
        runCommand(check + " --graph '" + (dir_ / "story.svg").string() + "' '" + dir_.string() + "'", &out),
        0)
        << out;
    std::ifstream svg(dir_ / "story.svg");
    // The extra parentheses keep this from being read as the declaration of a function.
    const std::string picture((std::istreambuf_iterator<char>(svg)), std::istreambuf_iterator<char>());
    EXPECT_NE(picture.find("<svg"), std::string::npos);
    EXPECT_NE(picture.find("door if open=1"), std::string::npos);
}
