// The stored values in the state dump: automated play reads the case, flags and evidence there.
#include <gtest/gtest.h>

#include <limits>

#include "app/ValueDump.h"
#include "data/DataManager.h"
#include "engine/automation/StateDump.h"
#include "engine/files/DataValueJson.h"

using engine::DataList;
using engine::DataMap;

namespace {

// The first test fills the DataManager's static maps directly, registers the "values" section and
// reads it back through StateDump; the second checks the conversion to JSON alone. Both the
// section and the manager outlive a test, so TearDown removes them, also after the test that
// registered nothing.
class ValueDumpTest : public ::testing::Test {
protected:
    void TearDown() override {
        engine::StateDump::removeSection("values");
        DataManager::destroyInstance();
    }
};

TEST_F(ValueDumpTest, SectionFollowsTheSlotValuesInMemory) {
    // Registered once, before there are values: each build has to read them afresh.
    ValueDump::registerSection();
    DataManager::curData = 3;
    DataManager::_globalValue = DataMap{{"lan", 0}};
    DataManager::_independentValue =
        DataMap{{"basic", DataMap{{"case", 1}, {"path", "scene/police_station/office/"}}},
                {"event", DataMap{{"c1_brief", 1}}},
                {"stuff", DataMap{}}};
    nlohmann::json before = engine::StateDump::build(1)["values"];
    EXPECT_EQ(before["slot"], 3);
    EXPECT_EQ(before["global"]["lan"], 0);
    EXPECT_EQ(before["independent"]["basic"]["case"], 1);
    EXPECT_EQ(before["independent"]["basic"]["path"], "scene/police_station/office/");
    // An empty map must stay an object, not turn into null, so a reader can look up ids in it
    // without a special case.
    EXPECT_TRUE(before["independent"]["stuff"].is_object());

    // A later dump sees values changed since, without any file being written.
    DataManager::_independentValue["stuff"].asMap()["wine_label"] = 2;
    EXPECT_EQ(engine::StateDump::build(2)["values"]["independent"]["stuff"]["wine_label"], 2);
}

// JSON has no way to write infinity, so null stands in for it, just as for an empty value.
TEST_F(ValueDumpTest, KindsMapToJsonAndNonFiniteRealsBecomeNull) {
    const nlohmann::json out = engine::toJson(DataMap{
        {"flag", true},
        {"real", 0.5},
        {"inf", std::numeric_limits<double>::infinity()},
        {"nothing", engine::DataValue()},
        {"list", DataList{1, "two"}},
    });
    // The JSON library does not count true and 1 as equal, so this also proves that the flag
    // stayed a boolean.
    EXPECT_EQ(out["flag"], true);
    EXPECT_DOUBLE_EQ(out["real"].get<double>(), 0.5);
    EXPECT_TRUE(out["inf"].is_null());
    EXPECT_TRUE(out["nothing"].is_null());
    EXPECT_EQ(out["list"], nlohmann::json::array({1, "two"}));
}

}  // namespace
