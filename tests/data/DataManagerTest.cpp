// The value store: first run and language, global and slot files, damaged saves, conditions,
// and the defaults we ship.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>

#include "TempDir.h"
#include "data/DataManager.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/files/FileUtils.h"
#include "engine/files/Plist.h"

using engine::DataList;
using engine::DataMap;
using engine::DataValue;
using engine::FileUtils;

namespace {

// Writes fixture files in the form the game itself reads; the same output also serves as the
// expected bytes of a settings file that must not change.
std::string plistOf(const DataMap& map) {
    return engine::Plist::serialize(DataValue(map));
}

// Goes in as the shipped default of a slot and comes back as the expected content of every new
// game, so it is compared whole, with its empty "stuff" section.
const DataMap kNewGame{{"basic", DataMap{{"case", 0}, {"scene", "police_station"}, {"month", 10}}},
                       {"event", DataMap{{"scene_code", 0}}},
                       {"stuff", DataMap{}}};

// A small data folder of our own and an empty save folder; every test starts as a fresh process.
class DataManagerTest : public ::testing::Test {
protected:
    // Folders and files are in place before the old store is destroyed, so the next getInstance()
    // starts from them.
    void SetUp() override {
        // Returns the former setting, which TearDown puts back.
        quiet_ = engine::setLogQuiet(true);
        // Read before the root is replaced, or the original would be lost to the tests that follow
        // in this process.
        oldRoot_ = FileUtils::getInstance()->getAssetsRoot();
        FileUtils::getInstance()->setAssetsRoot(dir_ / "assets");
        FileUtils::getInstance()->setWritablePath(dir_ / "save");
        dir_.put("assets/globalValue.xml", plistOf({{"msc", 1}}));
        dir_.put("assets/independentValue.xml", plistOf(kNewGame));
        dir_.put("assets/script/ui/uiText_en.xml", plistOf({{"cancel", "Back"}}));
        dir_.put("assets/script/ui/uiText_zh.xml", plistOf({{"cancel", "返回"}}));
        // A store left by an earlier test would still hold that test's values.
        DataManager::destroyInstance();
    }
    // The store goes and the pool is drained while the test's folders are still set; only then do
    // the shared paths and the log return to their former state.
    void TearDown() override {
        DataManager::destroyInstance();
        engine::AutoreleasePool::getInstance().drain();
        FileUtils::getInstance()->setAssetsRoot(oldRoot_);
        FileUtils::getInstance()->setWritablePath("");
        engine::setLogQuiet(quiet_);
    }
    // A fresh start of the game, as after quitting and launching again.
    DataManager* restart() {
        // The files in dir_ stay and the memory goes, which is the difference the tests look for.
        // A pointer taken before this call must not be used afterwards; take the returned one.
        DataManager::destroyInstance();
        engine::AutoreleasePool::getInstance().drain();
        return DataManager::getInstance();
    }
    // Reads the file from disk, past the store. A file that does not parse is reported but does
    // not stop the test, and a value that is no map reads as an empty one.
    DataMap saved(const std::string& name) const {
        DataValue value;
        EXPECT_TRUE(engine::Plist::parse(dir_.read("save/" + name), &value)) << name;
        return value.asMap();
    }

    // GoogleTest builds a new fixture object for each test, so each gets its own folder.
    TempDir dir_;
    std::string oldRoot_;
    bool quiet_ = false;
};

}  // namespace

TEST_F(DataManagerTest, FirstStartAndLanguage) {
    // Without savedGlobal there is no settings file, as on a first run. The last two fields are
    // what the file must hold after the start, not what was put in.
    struct Case {
        const char* label;
        DataMap shippedGlobal;
        std::optional<DataMap> savedGlobal;
        int language;
        std::string cancelText;
        int savedLau, savedLan;
    };
    // lau tells whether lan counts. With lau 1 the stored lan is taken: 0 gives "Back", 1 gives
    // "返回". With lau 0 or absent the start chooses Chinese whatever lan says and stores 1 and 1,
    // so the last row goes in as 0, 0 and comes out as 1, 1.
    const Case cases[] = {
        {"first run without a chosen language", {{"msc", 1}}, std::nullopt, 1, "返回", 1, 1},
        {"first run with English shipped", {{"lau", 1}, {"lan", 0}}, std::nullopt, 0, "Back", 1, 0},
        {"saved English wins over the shipped default",
         {{"msc", 1}},
         DataMap{{"lau", 1}, {"lan", 0}},
         0,
         "Back",
         1,
         0},
        {"saved Chinese", {{"lau", 1}, {"lan", 0}}, DataMap{{"lau", 1}, {"lan", 1}}, 1, "返回", 1, 1},
        {"lau 0 in a save still chooses Chinese",
         {{"msc", 1}},
         DataMap{{"lau", 0}, {"lan", 0}},
         1,
         "返回",
         1,
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        dir_.put("assets/globalValue.xml", plistOf(c.shippedGlobal));
        // The start in the previous row has written this file, and a leftover would turn a first
        // run into a later one.
        FileUtils::getInstance()->removeFile("global_value.xml");
        if (c.savedGlobal) dir_.put("save/global_value.xml", plistOf(*c.savedGlobal));
        DataManager* data = restart();
        EXPECT_EQ(data->getCurLanguage(), c.language);
        EXPECT_EQ(engine::lookup(data->getUIText(), "cancel").asString(), c.cancelText);
        // No setter has been called: the start alone writes the language into the file.
        DataMap file = saved("global_value.xml");
        EXPECT_EQ(engine::lookup(file, "lau").asInt(), c.savedLau);
        EXPECT_EQ(engine::lookup(file, "lan").asInt(), c.savedLan);
        if (!c.savedGlobal) {
            // The other shipped settings are carried into the new file. In the second row neither
            // side has msc, and two absent values compare equal.
            EXPECT_EQ(engine::lookup(file, "msc"), engine::lookup(c.shippedGlobal, "msc"));
        }
    }
}

// A setting outside its range (edited by hand, left by another version) reads as the nearest
// valid value, and the file is repaired at once; other values of the file stay as they were.
TEST_F(DataManagerTest, SettingsOutOfRangeReadAsTheNearestValidValueAndAreRepaired) {
    const struct {
        const char* label;
        const char* key;
        // Held in 64 bits for the huge rows. The low 32 bits of 1 << 40 are all zero, so cutting
        // it to an int would read as 0, where the nearest valid language is 1.
        int64_t stored;
        int reads;
    } cases[] = {
        {"language 7", "lan", 7, 1},
        {"language -1", "lan", -1, 0},
        {"a huge language", "lan", int64_t(1) << 40, 1},
        {"a hugely negative language", "lan", -(int64_t(1) << 40), 0},
        {"music 2", "msc", 2, 1},
        {"music -3", "msc", -3, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // lau is 1 so that lan counts; with 0 the start would choose Chinese and hide what became
        // of the stored language. "other" stands for a setting the repair must leave alone.
        DataMap stored{{"lau", 1}, {"lan", 0}, {"msc", 1}, {"other", 42}};
        // Replaces one valid value by the bad one, so a row has a single setting out of range.
        stored[c.key] = DataValue(c.stored);
        dir_.put("save/global_value.xml", plistOf(stored));
        DataManager* data = restart();
        EXPECT_EQ(data->getGlobalValue(c.key), c.reads);
        // Made a std::string to compare the characters; two char pointers would be compared by
        // address.
        if (std::string(c.key) == "lan") {
            EXPECT_EQ(data->getCurLanguage(), c.reads);
            EXPECT_EQ(engine::lookup(data->getUIText(), "cancel").asString(), c.reads == 0 ? "Back" : "返回");
        }
        // Read after nothing but a start, so the repair was written while loading and not by a
        // later change.
        DataMap file = saved("global_value.xml");
        // Equality covers the kind too: the repaired setting must be an integer, and the text "1"
        // would not do.
        EXPECT_EQ(engine::lookup(file, c.key), DataValue(c.reads)) << "repaired";
        EXPECT_EQ(engine::lookup(file, "other").asInt(), 42);
        EXPECT_EQ(engine::lookup(file, "lau").asInt(), 1);
    }
    // Values in range are left as they are, byte for byte.
    const std::string good = plistOf({{"lau", 1}, {"lan", 1}, {"msc", 0}});
    dir_.put("save/global_value.xml", good);
    restart();
    EXPECT_EQ(dir_.read("save/global_value.xml"), good);
}

TEST_F(DataManagerTest, GlobalValuesAreSavedOnEveryChange) {
    DataManager* data = DataManager::getInstance();
    // The stored value and the fallback are both 1 here; the last line of the test tells them
    // apart, where 0 must win over the fallback 1.
    EXPECT_EQ(data->getGlobalValue("msc", 1), 1);
    EXPECT_EQ(data->getGlobalValue("nothing"), 0);
    EXPECT_EQ(data->getGlobalValue("nothing", 7), 7);
    data->setGlobalValue("msc", 0);
    // A global setting reaches the disk with the call that sets it, while slot values wait for
    // writeIndependentValueToFile().
    EXPECT_EQ(engine::lookup(saved("global_value.xml"), "msc").asInt(), 0);
    EXPECT_EQ(restart()->getGlobalValue("msc", 1), 0);
}

TEST_F(DataManagerTest, OpeningAnEmptySlotStartsANewGameInIt) {
    DataManager* data = DataManager::getInstance();
    EXPECT_TRUE(data->getIndependentValueMap().empty())
        << "no slot is loaded before the title menu opens one";
    // Only chooses the slot: its file is neither read nor made until the load two lines down.
    data->setCurData(4);
    EXPECT_FALSE(dir_.has("save/independent_value_4.xml"));
    data->getIndependentValueFromFile();
    EXPECT_EQ(saved("independent_value_4.xml"), kNewGame);
    EXPECT_EQ(data->getIndependentValueMap(), kNewGame);
    // The fallback 9 shows that the 0 comes from the store.
    EXPECT_EQ(data->getIndependentValue("basic", "case", 9), 0);
    EXPECT_EQ(data->getIndependentStringValue("basic", "scene"), "police_station");
    EXPECT_EQ(data->getIndependentValue("stuff", "x"), 0);
    EXPECT_EQ(data->getIndependentValue("stuff", "x", 3), 3);
    // A section that does not exist gives the fallback just as a missing key does.
    EXPECT_EQ(data->getIndependentValue("nosuch", "x", 3), 3);
    EXPECT_EQ(data->getIndependentStringValue("stuff", "x"), "");
    EXPECT_EQ(DataManager::getSlotFileName(12), "independent_value_12.xml");
}

TEST_F(DataManagerTest, SlotValuesAreSavedOnlyWhenAsked) {
    DataManager* data = DataManager::getInstance();
    data->setCurData(1);
    data->getIndependentValueFromFile();
    data->setIndependentValue("stuff", "wine_label", 1);
    data->setIndependentStringValue("basic", "follower", "reporter");
    EXPECT_EQ(data->getIndependentValue("stuff", "wine_label"), 1);
    EXPECT_EQ(data->getIndependentStringValue("basic", "follower"), "reporter");

    // Quitting without a write loses the change.
    data = restart();
    // A new store has no slot in memory, so the slot is chosen and loaded again after each
    // restart.
    data->setCurData(1);
    data->getIndependentValueFromFile();
    // The first load had already written the new game to the file, and that is what comes back,
    // without the label.
    EXPECT_EQ(data->getIndependentValue("stuff", "wine_label"), 0);

    data->setIndependentValue("event", "met_chief", 1);
    data->setIndependentValue("notes", "seen", 1);  // a section the defaults lack
    // Writes the store as a whole, so both changes above go out with one call.
    data->writeIndependentValueToFile();
    data = restart();
    data->setCurData(1);
    data->getIndependentValueFromFile();
    EXPECT_EQ(data->getIndependentValue("event", "met_chief"), 1);
    EXPECT_EQ(data->getIndependentValue("notes", "seen"), 1);
}

TEST_F(DataManagerTest, SwitchingSlotsLoadsNothingAndLoadingReplaces) {
    // Case 3 marks the values from slot 2's file; slot 1 starts as a new game with case 0.
    dir_.put("save/independent_value_2.xml", plistOf({{"basic", DataMap{{"case", 3}}}}));
    DataManager* data = DataManager::getInstance();
    data->setCurData(1);
    data->getIndependentValueFromFile();
    data->setIndependentValue("event", "only_in_memory", 1);

    // setCurData alone keeps memory: the next write puts slot 1's values into slot 2's file.
    data->setCurData(2);
    EXPECT_EQ(DataManager::curData, 2);
    // Still slot 1's 0, since the 3 in slot 2's file has not been read.
    EXPECT_EQ(data->getIndependentValue("basic", "case"), 0);
    data->writeIndependentValueToFile();
    DataMap slot2 = saved("independent_value_2.xml");
    EXPECT_EQ(engine::lookup(engine::lookup(slot2, "event").asMap(), "only_in_memory").asInt(), 1);

    // Loading replaces the store as a whole, it does not merge.
    dir_.put("save/independent_value_2.xml", plistOf({{"basic", DataMap{{"case", 3}}}}));
    data->getIndependentValueFromFile();
    EXPECT_EQ(data->getIndependentValue("basic", "case"), 3);
    EXPECT_EQ(data->getIndependentValue("event", "only_in_memory"), 0);
    // The file has one section and the store now has one: "event" and "stuff" are gone, and the
    // defaults do not fill them in.
    EXPECT_EQ(data->getIndependentValueMap().size(), 1u);
}

TEST_F(DataManagerTest, ADamagedSaveIsKeptAsideAndStartedAfresh) {
    // Ends inside the number, with every tag still open, like a file whose writing stopped
    // halfway.
    const std::string damaged = "<plist><dict><key>basic</key><dict><key>case</key><integer>2";
    struct Case {
        const char* label;
        std::string file;
        std::string bytes;
    };
    // The list row is a well-formed plist, so the kind of the root has to be checked as well as
    // the parsing.
    const Case cases[] = {
        {"cut-off slot", "independent_value_3.xml", damaged},
        {"empty slot file", "independent_value_3.xml", ""},
        {"slot whose root is a list", "independent_value_3.xml",
         engine::Plist::serialize(DataValue(DataList{1}))},
        {"cut-off global file", "global_value.xml", damaged},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Clears the copies set aside in earlier rows; with them in place the next one would get a
        // numbered name and the check below would miss it.
        std::filesystem::remove_all(dir_ / "save");
        FileUtils::getInstance()->setWritablePath(dir_ / "save");
        dir_.put("save/" + c.file, c.bytes);
        // A damaged global file is met at this start, a damaged slot at the load below, so the
        // same steps serve both kinds of row.
        DataManager* data = restart();
        data->setCurData(3);
        data->getIndependentValueFromFile();
        EXPECT_EQ(dir_.read("save/" + c.file + ".corrupt"), c.bytes) << "the player's bytes are kept";
        EXPECT_FALSE(saved(c.file).empty()) << "the save starts again from the shipped default";
    }

    // A second damaged file does not overwrite the first one kept aside.
    dir_.put("save/independent_value_3.xml", damaged);
    // Slot 3 is still chosen from the last row, which damaged only the global file. So the slot's
    // first bad copy takes the plain .corrupt name and the second one gets .2.
    DataManager::getInstance()->getIndependentValueFromFile();
    dir_.put("save/independent_value_3.xml", "again");
    DataManager::getInstance()->getIndependentValueFromFile();
    EXPECT_EQ(dir_.read("save/independent_value_3.xml.corrupt"), damaged);
    EXPECT_EQ(dir_.read("save/independent_value_3.xml.corrupt.2"), "again");
    EXPECT_EQ(DataManager::getInstance()->getIndependentValueMap(), kNewGame);
}

TEST_F(DataManagerTest, ConditionListsCompareSlotValues) {
    DataManager* data = DataManager::getInstance();
    // The save folder is empty, so whichever slot is current begins as a new game.
    data->getIndependentValueFromFile();
    data->setIndependentValue("basic", "case", 2);
    data->setIndependentValue("event", "a", 1);
    data->setIndependentValue("event", "case_1", 1);
    data->setIndependentValue("event", "x", 3);
    data->setIndependentValue("event", "neg", -4);
    // The conditions of a list must all hold; an empty list holds.
    struct Case {
        DataList conditions;
        bool holds;
    };
    // The key runs from the first "_" to the ":", so event_case_1 means key case_1. A value never
    // set counts as 0, which makes stuff_knife:0 true. The text after the colon is read as a
    // number from its start: "+3", " 3" and "3a" give 3, while "a3" and nothing give 0. The match
    // is exact: with case at 2, neither 1 nor 3 holds. "eventful_a" is cut to section event, key
    // a, but "evt_a" names no section, so it counts as 0 and fails against 1.
    const Case cases[] = {
        {{}, true},
        {{"stuff_knife:0"}, true},
        {{"stuff_knife:1"}, false},
        {{"event_a:1", "event_b:0"}, true},
        {{"event_a:1", "event_b:1"}, false},
        {{"event_a:0", "event_b:0"}, false},
        {{"event_case_1:1"}, true},
        {{"basic_case:2"}, true},
        {{"basic_case:1"}, false},
        {{"basic_case:3"}, false},
        {{"event_x:"}, false},
        {{"event_y:"}, true},
        {{"event_x:+3"}, true},
        {{"event_x: 3"}, true},
        {{"event_x:3a"}, true},
        {{"event_x:a3"}, false},
        {{"event_neg:-4"}, true},
        // The section is the first five characters, whatever they are.
        {{"eventful_a:1"}, true},
        {{"evt_a:1"}, false},
        // Without a "_" or a ":" there is nothing to compare; such a condition never holds.
        {{"eventa1"}, false},
        {{"event_a1"}, false},
        {{"event:1_a"}, false},
        {{"stuff_knife:0", "eventa1"}, false},
    };
    for (const Case& c : cases) {
        // Rows have no label of their own, so the trace joins their conditions.
        std::string label;
        for (const DataValue& v : c.conditions) label += v.asString() + " ";
        SCOPED_TRACE(label);
        EXPECT_EQ(data->isConfirmed(c.conditions), c.holds);
    }

    // Asked before and after the change: conditions look at the values in memory, with no write in
    // between.
    EXPECT_TRUE(data->isConfirmed({"stuff_knife:0"}));
    data->setIndependentValue("stuff", "knife", 1);
    EXPECT_FALSE(data->isConfirmed({"stuff_knife:0"}));
}

// Reads the shipped files themselves, without the fixture's folder or a DataManager.
TEST(ShippedData, DefaultsAndInterfaceTextsAreComplete) {
    const std::string root = std::string(DUSKFALL_SOURCE_DIR) + "/assets/";
    auto load = [&](const std::string& name) {
        DataValue value;
        std::ifstream in(root + name, std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_TRUE(engine::Plist::parse(text, &value)) << name;
        return value.asMap();
    };

    // A first start chooses Chinese, with music on.
    DataMap global = load("globalValue.xml");
    EXPECT_EQ(engine::lookup(global, "lau").asInt(), 0);
    EXPECT_EQ(engine::lookup(global, "msc").asInt(), 1);

    // A new game: case 0 in the office, nobody following.
    DataMap slot = load("independentValue.xml");
    for (const char* section : {"basic", "event", "stuff"}) {
        EXPECT_EQ(engine::lookup(slot, section).getType(), DataValue::Type::MAP) << section;
    }
    const DataMap& basic = engine::lookup(slot, "basic").asMap();
    // Compared with their kind, so the follower "null" is a word stored as text and not an absent
    // value.
    const std::pair<const char*, DataValue> expected[] = {
        {"case", 0}, {"scene", "police_station"}, {"path", "scene/police_station/office/"},
        {"area", 2}, {"follower", "null"},        {"follower_code", 0},
    };
    for (const auto& [key, value] : expected) EXPECT_EQ(engine::lookup(basic, key), value) << key;
    for (const char* key : {"month", "day", "hour"}) {
        // The kind is checked because a number stored as text would also pass through asInt().
        EXPECT_EQ(engine::lookup(basic, key).getType(), DataValue::Type::INTEGER) << key;
    }
    int month = engine::lookup(basic, "month").asInt(), hour = engine::lookup(basic, "hour").asInt();
    // Only the range is fixed, so the starting date may change without touching this test.
    EXPECT_TRUE(month >= 1 && month <= 12);
    EXPECT_TRUE(hour >= 0 && hour <= 23);

    // Both languages carry every key the interface looks up, and the same keys.
    DataMap en = load("script/ui/uiText_en.xml"), zh = load("script/ui/uiText_zh.xml");
    // The two loops at the end only compare the languages with each other; a key missing from both
    // is caught here alone.
    for (const char* key :
         {"data0_0", "data0_1", "data1_0", "data1_1", "msc0", "msc1", "cancel", "select0", "select1",
          "select2", "select3", "show0", "toss0", "toss1_0", "toss1_1", "toss1_2",
          // what the player is told of saves that went wrong
          "disk_busy", "disk_damaged", "disk_delete", "disk_error", "disk_full", "disk_readonly", "disk_save",
          "disk_set_aside", "disk_shared", "disk_unreadable"}) {
        // The kind check catches a number in place of a text, which would still read as a
        // non-empty string.
        EXPECT_EQ(engine::lookup(en, key).getType(), DataValue::Type::STRING) << key;
        EXPECT_FALSE(engine::lookup(en, key).asString().empty()) << key;
        EXPECT_EQ(engine::lookup(zh, key).getType(), DataValue::Type::STRING) << key;
        EXPECT_FALSE(engine::lookup(zh, key).asString().empty()) << key;
    }
    // Each loop sees only the keys its own language has, so it takes both directions to prove the
    // sets equal.
    for (const auto& entry : en) EXPECT_TRUE(zh.count(entry.first)) << entry.first << " missing in Chinese";
    for (const auto& entry : zh) EXPECT_TRUE(en.count(entry.first)) << entry.first << " missing in English";
}
