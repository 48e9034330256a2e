// The animation runtime without drawing: keyframe sampling, fades, layers and masks, slot
// keys, play counts, and rejection of malformed skeleton files.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/base/Log.h"
#include "engine/skeleton/Armature.h"

using namespace engine;

namespace {

// A file that cannot be opened yields an empty string, not a failure here; the parser's result is
// what the caller checks.
std::string readFixture(const std::string& name) {
    std::ifstream in(std::string(DUSKFALL_TEST_DIR) + "/fixtures/" + name);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Each test gets freshly parsed data and its own armature, so states, masks and slot indexes set
// by one test cannot reach another.
class ArmatureTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        data = SkeletonData::parse(readFixture("db_resource/dummy/dummy_ske.json"), 1.0f, &error);
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs with a
        // null armature.
        ASSERT_TRUE(data) << error;
        armature = std::make_unique<Armature>(data, data->getArmature("dummy"));
    }
    // Reads the whole local pose, setup included: an upper arm set up at -90 and keyed to 90 reads
    // 0.
    float rotation(const char* bone) { return armature->getBonePose(armature->getBoneIndex(bone)).rotation; }
    float y(const char* bone) { return armature->getBonePose(armature->getBoneIndex(bone)).y; }

    std::shared_ptr<SkeletonData> data;
    std::unique_ptr<Armature> armature;
};

}  // namespace

TEST_F(ArmatureTest, SamplesKeyframesAtKnownTimes) {
    // "walk" keys the leg 0 -> 30 -> 0 degrees over 1 s (frames 0, 5, 10 at 10 fps), looping;
    // "nod" plays once: a stepped translation and a smoothstep rotation 0 -> 100.
    struct Case {
        const char* animation;
        float time;
        const char* bone;
        float rotation, x;
    } cases[] = {
        {"walk", 0.0f, "leg", 0, 0},       {"walk", 0.25f, "leg", 15, 0}, {"walk", 0.5f, "leg", 30, 0},
        {"walk", 0.75f, "leg", 15, 0},     {"walk", 1.25f, "leg", 15, 0},  // wrapped into the second loop
        {"nod", 0.25f, "leg", 15.625f, 0},                                 // 100 * (3t^2 - 2t^3) at t = 0.25
        {"nod", 0.5f, "body", 0, 0},       {"nod", 0.99f, "body", 0, 0},  // stepped: no change before the key
        {"nod", 3.0f, "body", 0, 10},                                     // done: holds the last key
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.animation) + " at " + std::to_string(c.time));
        // Playing again restarts at time 0, so each row's time stands alone and does not add to
        // the row before.
        armature->play(c.animation);
        armature->advanceTime(c.time);
        int bone = armature->getBoneIndex(c.bone);
        // The setup rotation is taken off because the table holds only what the keys add. For
        // example, walk at 0.75 s is halfway from 30 back to 0, hence 15.
        EXPECT_NEAR(armature->getBonePose(bone).rotation -
                        data->getArmature("dummy")->bones[size_t(bone)].setup.rotation,
                    c.rotation, 1e-3);
        EXPECT_NEAR(armature->getBonePose(bone).x, c.x, 1e-4);
    }
}

TEST_F(ArmatureTest, PlayCountsAndDataDefaults) {
    // Held by a RefPtr because the play() of "walk" below detaches this state, and it is still
    // queried after that.
    RefPtr<AnimationState> once = armature->play("nod", -1);  // the data says once
    EXPECT_EQ(once->getPlayTimes(), 1);
    armature->advanceTime(0.5f);
    EXPECT_FALSE(once->isCompleted());
    // 0.5 + 0.6 overshoots the one-second animation; a finished state stops its clock at the end,
    // so the time reads 1.0 and not 1.1.
    armature->advanceTime(0.6f);
    EXPECT_TRUE(once->isCompleted());
    EXPECT_FLOAT_EQ(once->getCurrentTime(), 1.0f);

    AnimationState* loop = armature->play("walk", -1);  // data default: for ever
    EXPECT_EQ(loop->getPlayTimes(), 0);
    EXPECT_FALSE(once->isAttached()) << "play() drops the states before it";
    // At one second a loop, 5.25 s is five finished plays and a quarter of the sixth. A play count
    // of 0 means endless, so the state never completes.
    armature->advanceTime(5.25f);
    EXPECT_FALSE(loop->isCompleted());
    EXPECT_EQ(loop->getCurrentPlayTimes(), 5);

    AnimationState* twice = armature->play("walk", 2);
    armature->advanceTime(2.5f);
    EXPECT_TRUE(twice->isCompleted());
}

TEST_F(ArmatureTest, CrossFadeBlendsWeightsAndDropsTheOldState) {
    AnimationState* steady = armature->play("steady");
    armature->advanceTime(0.1f);
    // The arguments after the name are fade time, play count (-1 takes the data's), layer and
    // group. Both states sit on layer 0 in the same group, so this mode starts fading steady out.
    AnimationState* walk =
        armature->fadeIn("walk", 0.2f, -1, 0, "", AnimationFadeOutMode::SAME_LAYER_AND_GROUP);
    // The armature lets go of steady when its fade ends; this reference keeps the object alive for
    // the checks and calls after that.
    RefPtr<AnimationState> keep(steady);
    EXPECT_TRUE(steady->isFadingOut());
    EXPECT_TRUE(walk->isFadingIn());

    armature->advanceTime(0.1f);
    EXPECT_NEAR(steady->getCurrentWeight(), 0.5f, 1e-4);
    EXPECT_NEAR(walk->getCurrentWeight(), 0.5f, 1e-4);
    // walk at 0.1 s keys the leg at 6 degrees; steady holds 0: half of 6.
    EXPECT_NEAR(rotation("leg"), 3.0f, 1e-3);

    // The fade of 0.2 s is now complete, so walk alone sets the pose: at 0.2 s the leg is 0.2 /
    // 0.5 of the way to 30 degrees, which is 12.
    armature->advanceTime(0.1f);
    EXPECT_NEAR(walk->getCurrentWeight(), 1.0f, 1e-4);
    EXPECT_FALSE(steady->isAttached());
    ASSERT_EQ(armature->getStates().size(), 1u);
    EXPECT_NEAR(rotation("leg"), 12.0f, 1e-3);

    // Calls on a dropped state are harmless.
    keep->fadeOut(0.2f);
    keep->addBoneMask("leg");
}

TEST_F(ArmatureTest, DataFadeTimeIsUsedForMinusOne) {
    armature->play("walk");
    AnimationState* steady = armature->fadeIn("steady", -1);  // the data gives 0.5 s
    // Half of the 0.5 s fade gives weight 0.5.
    armature->advanceTime(0.25f);
    EXPECT_NEAR(steady->getCurrentWeight(), 0.5f, 1e-4);
}

TEST_F(ArmatureTest, HigherLayerOwnsOnlyTheBonesItMasks) {
    armature->play("walk");
    armature->advanceTime(0.25f);  // leg at 15
    AnimationState* show = armature->fadeIn("show", 0, -1, 2, "");
    // With the reset off, a masked bone that show does not key falls through to the layers below
    // instead of being held at setup.
    show->setResetToPose(false);
    show->addBoneMask("right_upper_arm", true);
    // A zero step works out the pose again with the new mask while walk stays at 0.25 s, so the
    // leg can still be compared with 15.
    armature->advanceTime(0);
    EXPECT_NEAR(rotation("right_upper_arm"), -90 + 90, 1e-3) << "the arm follows show";
    EXPECT_NEAR(rotation("right_forearm"), 45, 1e-3) << "its children too";
    EXPECT_NEAR(rotation("leg"), 15, 1e-3) << "the legs keep walking";
    EXPECT_EQ(armature->getStates().size(), 2u) << "a fade-in on another layer spares layer 0";

    // A mask of the bone alone leaves its children to the layers below.
    show->removeAllBoneMask();
    show->addBoneMask("right_upper_arm", false);
    armature->advanceTime(0);
    EXPECT_NEAR(rotation("right_upper_arm"), 0, 1e-3);
    EXPECT_NEAR(rotation("right_forearm"), 10, 1e-3) << "walk's forearm";

    // Fading the overlay out hands the arm back over the fade.
    show->addBoneMask("right_upper_arm", true);
    show->fadeOut(0.2f);
    // Halfway through the fade each layer gives half of its offset: show 45 and walk -10, on a
    // setup of -90, make -55. When the fade ends, walk's -20 counts in full and the arm reads
    // -110.
    armature->advanceTime(0.1f);
    EXPECT_NEAR(rotation("right_upper_arm"), -90 + 0.5f * 90 + 0.5f * -20, 1e-3);
    armature->advanceTime(0.1f);
    EXPECT_NEAR(rotation("right_upper_arm"), -90 - 20, 1e-3);
    EXPECT_EQ(armature->getStates().size(), 1u);
}

TEST_F(ArmatureTest, ResetToPoseHoldsUnkeyedMaskedBones) {
    // Setup has the mouth at 80 and the lip at -2, so walk alone would put them at 84 and 1. Those
    // numbers tell below which layer won.
    armature->play("walk");  // moves mouth by 4 and lip by 3
    AnimationState* talk = armature->fadeIn("talk", 0, -1, 1, "");
    talk->addBoneMask("mouth", false);
    talk->setResetToPose(true);
    talk->addBoneMask("lip", false);  // lip is masked but talk has no keys for it
    armature->advanceTime(0);
    EXPECT_NEAR(y("mouth"), 80, 1e-4) << "talk owns the mouth (its translation is not keyed: setup)";
    EXPECT_NEAR(y("lip"), -2, 1e-4) << "reset to pose holds the unkeyed lip at setup";

    talk->setResetToPose(false);
    armature->advanceTime(0);
    EXPECT_NEAR(y("lip"), 1, 1e-4) << "without reset the lip is walk's";
    // Turning the reset off frees only bones that talk has no keys for. The mouth stays at 80 and
    // does not go to walk's 84, since talk still owns it although its translation is unkeyed.
    EXPECT_NEAR(y("mouth"), 80, 1e-4);
}

TEST_F(ArmatureTest, SlotIndexSetFromCodeStaysUntilAKey) {
    Slot* mouth = armature->getSlot("mouth");
    ASSERT_NE(mouth, nullptr);
    EXPECT_EQ(mouth->getDisplayIndex(), 0);
    armature->play("walk");
    mouth->setDisplayIndex(1);
    armature->advanceTime(0.7f);
    EXPECT_EQ(mouth->getDisplayIndex(), 1) << "walk keys no slot";

    armature->play("blink");  // keys 0 at frame 0 and 1 at frame 5
    // play() applies the first key at once, without an advance, and replaces the index 1 set from
    // code above.
    EXPECT_EQ(mouth->getDisplayIndex(), 0);
    mouth->setDisplayIndex(1);
    armature->advanceTime(0.2f);
    EXPECT_EQ(mouth->getDisplayIndex(), 1) << "no new key reached yet";
    // Set to 0 on purpose: the next key also writes 1, so leaving 1 here would hide whether the
    // key at 0.5 s took effect. The clock goes from 0.2 to 0.6 s and crosses it.
    mouth->setDisplayIndex(0);
    armature->advanceTime(0.4f);
    EXPECT_EQ(mouth->getDisplayIndex(), 1) << "the key at 0.5 s";
    armature->advanceTime(0.5f);
    EXPECT_EQ(mouth->getDisplayIndex(), 0) << "looped back to the first key";
}

TEST_F(ArmatureTest, UnknownAnimationGivesADetachedStandIn) {
    // The unknown name is expected to be logged, so the log is silenced for this call. The old
    // setting returns before the first ASSERT, which would leave the test early on failure.
    bool quiet = setLogQuiet(true);
    armature->play("walk");
    AnimationState* missing = armature->fadeIn("cartwheel", 0.2f, -1, 0, "");
    setLogQuiet(quiet);
    ASSERT_NE(missing, nullptr);
    EXPECT_FALSE(missing->isAttached());
    missing->addBoneMask("leg");
    missing->fadeOut(0.2f);
    // The failed fade-in asked for walk's own layer and group, yet must not push walk out.
    EXPECT_EQ(armature->getStates().size(), 1u) << "walk keeps playing";
}

TEST(SkeletonDataTest, RejectsMalformedFiles) {
    struct Case {
        const char* what;
        const char* json;
    } cases[] = {
        {"not JSON", "{\"armatures\": ["},
        {"no armature", R"({"armatures": []})"},
        {"bone before its parent",
         R"({"armatures": [{"name": "a", "bones": [{"name": "b", "parent": "c"}, {"name": "c"}]}]})"},
        {"repeated bone", R"({"armatures": [{"name": "a", "bones": [{"name": "b"}, {"name": "b"}]}]})"},
        {"slot without bone",
         R"({"armatures": [{"name": "a", "bones": [{"name": "b"}], "slots": [{"name": "s", "bone": "x"}]}]})"},
        {"timeline of unknown bone",
         R"({"armatures": [{"name": "a", "bones": [{"name": "b"}], "animations": [{"name": "w", "bones": [{"name": "x"}]}]}]})"},
        {"keys out of order",
         R"({"armatures": [{"name": "a", "bones": [{"name": "b"}], "animations": [{"name": "w", "bones": [{"name": "b", "rotate": [{"frame": 5}, {"frame": 1}]}]}]}]})"},
        {"wrong type",
         R"({"armatures": [{"name": "a", "bones": [{"name": "b", "transform": {"x": "left"}}]}]})"},
        {"zero frame rate", R"({"frameRate": 0, "armatures": [{"name": "a"}]})"},
    };
    for (const Case& c : cases) {
        // Declared inside the loop so that a message from an earlier case cannot satisfy the check
        // for this one.
        std::string error;
        EXPECT_EQ(SkeletonData::parse(c.json, 1.0f, &error), nullptr) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }
    std::string error;
    // The scale applies to lengths when the file is parsed, for the bounding box and the bones
    // alike: at 2, height 4 becomes 8 and x 3 becomes 6.
    auto scaled = SkeletonData::parse(
        R"({"armatures": [{"name": "a", "aabb": {"x": -1, "y": 0, "width": 2, "height": 4}, "bones": [{"name": "b", "transform": {"x": 3}}]}]})",
        2.0f, &error);
    ASSERT_TRUE(scaled) << error;
    EXPECT_FLOAT_EQ(scaled->getArmature("a")->aabb.size.height, 8);
    EXPECT_FLOAT_EQ(scaled->getArmature("a")->bones[0].setup.x, 6);
}
