// The story scene's starting state and its pure helpers: the tables fixed at construction, the
// floor mapping, the step grammar and the date formats.
#include <gtest/gtest.h>

#include "engine/scene/Director.h"
#include "story/RegularScene.h"

namespace {

// Opens the protected helpers of the scene to the tests.
class ProbeScene : public RegularScene {
public:
    // Supplies the static create() that SetUp calls, so that the object built is a ProbeScene and
    // not its base.
    ENGINE_CREATE_FUNC(ProbeScene)
    using RegularScene::splitEvent;
};

// Builds the scene but never runs it, so the tests see the values set at construction, or those
// they write themselves.
class SceneStateTest : public ::testing::Test {
protected:
    void SetUp() override {
        scene = ProbeScene::create();
        ASSERT_NE(scene, nullptr);
        // Takes a reference of its own, because the one from create() belongs to the release pool
        // and ends when the pool is drained.
        scene->retain();
    }
    void TearDown() override {
        // Gives back the reference from SetUp. The pool's is then the last one, and the reset
        // below frees the scene.
        scene->release();
        engine::Director::getInstance()->reset();  // drains the release pool that still holds it
    }
    ProbeScene* scene = nullptr;
};

TEST_F(SceneStateTest, StartsIdleWithTheDocumentedDefaults) {
    EXPECT_EQ(scene->scriptInfo.scriptKey, "");
    EXPECT_EQ(scene->scriptInfo.stepIndex, 0);
    EXPECT_TRUE(scene->lineShown);
    EXPECT_FALSE(scene->investigating);
    EXPECT_EQ(scene->openPanel, 0);
    EXPECT_EQ(scene->hero, nullptr);
}

TEST_F(SceneStateTest, FollowerCodesReadZeroForAnyUnlistedId) {
    const struct {
        const char* id;
        int code;
    } cases[] = {{"null", 0}, {"reporter", 1}, {"xiameng", 2}, {"chief", 0}, {"", 0}};
    // A missing id also reads as 0, so code 0 can't tell "null" from an id the table lacks.
    for (const auto& c : cases) EXPECT_EQ(engine::lookup(scene->followerCodes, c.id).asInt(), c.code) << c.id;
}

TEST_F(SceneStateTest, EventTableNumbersTheTwentyThreeKinds) {
    ASSERT_EQ(scene->eventKinds.size(), 23u);
    const struct {
        const char* name;
        int kind;
    } cases[] = {{"event_q", 0},        {"event_r", 3},         {"event_m", 6},   {"event_ega", 10},
                 {"event_sleep", 11},   {"event_follower", 14}, {"event_tp", 18}, {"event_c", 19},
                 {"event_del_img", 21}, {"event_case_end", 22}};
    for (const auto& c : cases)
        EXPECT_EQ(engine::lookup(scene->eventKinds, c.name).asInt(), c.kind) << c.name;
    // Every kind is reachable by exactly one name.
    std::vector<int> seen(23, 0);
    // Looking up names alone would miss a gap, since an unknown name reads 0, just like event_q.
    // Counting by kind finds gaps and duplicates, and at() throws for a kind outside 0 to 22.
    for (const auto& entry : scene->eventKinds) ++seen.at(entry.second.asInt());
    for (int kind = 0; kind < 23; ++kind) EXPECT_EQ(seen[kind], 1) << kind;
}

TEST_F(SceneStateTest, MonthNamesIndexDirectlyByMonthNumber) {
    ASSERT_EQ(scene->monthNames.size(), 13u);
    // Slot 0 holds a number as a filler, which puts January at 1 and spares callers a subtraction.
    EXPECT_EQ(scene->monthNames[0].getType(), engine::DataValue::Type::INTEGER);
    EXPECT_EQ(scene->monthNames[1].asString(), "Jan");
    EXPECT_EQ(scene->monthNames[3].asString(), "Mar");
    EXPECT_EQ(scene->monthNames[12].asString(), "Dec");
}

TEST_F(SceneStateTest, FloorMappingUsesTheOriginAndTheTunedSlope) {
    // The sizes are set by hand so the results don't depend on a view. The origin of 10 is not
    // zero, so leaving it out would show: 10 + 100 = 110.
    scene->visibleWidth = 960;
    scene->visibleHeight = 540;
    scene->originX = 10;
    const engine::Vec3 far = scene->vecToGround(100, 0);
    EXPECT_FLOAT_EQ(far.x, 110);
    EXPECT_FLOAT_EQ(far.y, 162);
    EXPECT_FLOAT_EQ(far.z, 0);
    // A depth of 43.2 lowers y to 162 - 43.2 = 118.8 and brings z forward to 1.73 * 43.2, about
    // 74.7.
    const engine::Vec3 near = scene->vecToGround(0, 0.08f * 540);
    EXPECT_FLOAT_EQ(near.y, 162 - 43.2f);
    EXPECT_FLOAT_EQ(near.z, 1.73f * 43.2f);
}

TEST_F(SceneStateTest, EventStepsSplitAtTheFirstColon) {
    // Without a colon the argument is the whole step, not an empty string; "event_c:" does give an
    // empty one. Later colons stay in the argument, as in "street:0.5".
    const struct {
        const char* step;
        const char* name;
        const char* arg;
    } cases[] = {{"event_d:met_chief", "event_d", "met_chief"},
                 {"event_sleep", "event_sleep", "event_sleep"},
                 {"event_m:stop", "event_m", "stop"},
                 {"event_tp:street:0.5", "event_tp", "street:0.5"},
                 {"event_c:", "event_c", ""}};
    for (const auto& c : cases) {
        std::string name, arg;
        ProbeScene::splitEvent(c.step, name, arg);
        EXPECT_EQ(name, c.name) << c.step;
        EXPECT_EQ(arg, c.arg) << c.step;
    }
}

TEST_F(SceneStateTest, DateTextInBothLanguages) {
    // The hours sit around the turns of the 12-hour clock: 0 and 12 both read 12, and 13 reads 1.
    // The Chinese text keeps the 24-hour number.
    const struct {
        int month, day, hour;
        const char* english;
        const char* chinese;
    } cases[] = {{3, 12, 0, "Mar 12,AM 12", "3月12日0时"},   {3, 12, 11, "Mar 12,AM 11", "3月12日11时"},
                 {3, 12, 12, "Mar 12,PM 12", "3月12日12时"}, {3, 12, 13, "Mar 12,PM 1", "3月12日13时"},
                 {3, 12, 15, "Mar 12,PM 3", "3月12日15时"},  {12, 1, 23, "Dec 1,PM 11", "12月1日23时"}};
    for (const auto& c : cases) {
        EXPECT_EQ(scene->dateText(c.month, c.day, c.hour, 0), c.english) << c.hour;
        EXPECT_EQ(scene->dateText(c.month, c.day, c.hour, 1), c.chinese) << c.hour;
    }
    // A language code other than 0 and 1 leaves the text unset.
    EXPECT_EQ(scene->dateText(3, 12, 15, 5), "");
}

}  // namespace
