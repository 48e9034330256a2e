// Every character the game ships loads, has the animations, bones and slots the game plays,
// and every picture it names is in its atlas; the hero's "show" pose puts the hand where the
// evidence picture is drawn.
#include <gtest/gtest.h>

#include "engine/base/AutoreleasePool.h"
#include "engine/files/FileUtils.h"
#include "engine/skeleton/ArmatureDisplay.h"
#include "engine/skeleton/SkeletonFactory.h"
#include "skeleton/ShippedCharacters.h"

using namespace engine;

namespace {

class ShippedCharactersTest : public ::testing::Test {
protected:
    void SetUp() override {
        FileUtils::getInstance()->setAssetsRoot(std::string(DUSKFALL_SOURCE_DIR) + "/assets");
    }
    // No director runs frames here: drain the displays the tests built, so none outlives them.
    void TearDown() override { AutoreleasePool::getInstance().drain(); }
    SkeletonFactory factory;
};

}  // namespace

TEST_F(ShippedCharactersTest, EachLoadsWithWhatTheGamePlays) {
    for (const std::string id : kShippedCharacters) {
        SCOPED_TRACE(id);
        auto data = factory.loadSkeletonData("db_resource/" + id + "/" + id + "_ske.json");
        auto atlas = factory.loadTextureAtlasData("db_resource/" + id + "/" + id + "_tex.json");
        ASSERT_TRUE(data);
        ASSERT_TRUE(atlas);
        EXPECT_FALSE(FileUtils::getInstance()->fullPathForFilename(atlas->getImagePath()).empty());
        const ArmatureData* armature = data->getArmature(id);
        ASSERT_NE(armature, nullptr) << "the armature is named after its folder";
        EXPECT_GT(armature->aabb.size.height, 0);
        for (const char* animation : {"steady", "walk", "run", "talk"})
            EXPECT_NE(armature->animation(animation), nullptr) << animation;
        EXPECT_GE(armature->boneIndex("mouth"), 0);
        int mouth = armature->slotIndex("mouth");
        ASSERT_GE(mouth, 0);
        EXPECT_EQ(armature->slots[size_t(mouth)].displays.size(), 2u) << "closed and open";
        EXPECT_EQ(armature->slots[size_t(mouth)].displayIndex, 0) << "closed at rest";
        for (const SlotData& slot : armature->slots)
            for (const DisplayData& d : slot.displays)
                EXPECT_NE(atlas->getRegion(d.region), nullptr) << d.region;
        if (id.rfind("songshan", 0) == 0) {
            EXPECT_NE(armature->animation("show"), nullptr);
            EXPECT_GE(armature->boneIndex("right_upper_arm"), 0);
        }
    }
}

TEST_F(ShippedCharactersTest, TheShowPoseHoldsTheHandAtTheEvidencePicture) {
    for (const std::string id : {"songshan", "songshan_coat"}) {
        SCOPED_TRACE(id);
        factory.loadSkeletonData("db_resource/" + id + "/" + id + "_ske.json");
        factory.loadTextureAtlasData("db_resource/" + id + "/" + id + "_tex.json");
        RefPtr<ArmatureDisplay> display = factory.buildArmatureDisplay(id);
        ASSERT_FALSE(display->isEmpty());
        display->play("walk");
        AnimationState* show = display->fadeIn("show", 0, 0, 2, "");
        show->setResetToPose(false);
        show->addBoneMask("right_upper_arm", true);
        display->stepFrame(0.3f);
        Armature* armature = display->getArmature();
        Vec2 hand = armature->getBoneWorld(armature->getBoneIndex("right_hand")).apply(Vec2(22, 0));
        Rect rect = display->getArmatureRect();
        // The game draws the item at (0.68 w, 0.6 h) of the rectangle; the torso's walking
        // sway moves the shoulder a little, hence the tolerance.
        EXPECT_NEAR(hand.x, 0.68f * rect.size.width, 25);
        EXPECT_NEAR(hand.y, 0.6f * rect.size.height, 25);
    }
}

TEST_F(ShippedCharactersTest, StandingBlinksAndWalkingNeverKeepsTheEyesShut) {
    factory.loadSkeletonData("db_resource/reporter/reporter_ske.json");
    factory.loadTextureAtlasData("db_resource/reporter/reporter_tex.json");
    RefPtr<ArmatureDisplay> display = factory.buildArmatureDisplay("reporter");
    Slot* eye = display->getSlot("eye");
    ASSERT_NE(eye, nullptr);
    display->play("steady", 0);
    int shutFrames = 0;
    for (int frame = 0; frame < 180 && eye->getDisplayIndex() == 0; ++frame) display->stepFrame(1.0f / 60);
    ASSERT_EQ(eye->getDisplayIndex(), 1) << "a blink within one standing loop";
    while (eye->getDisplayIndex() == 1 && shutFrames < 60) {
        display->stepFrame(1.0f / 60);
        ++shutFrames;
    }
    EXPECT_LT(shutFrames, 15) << "a blink is short";

    // Walking off in the middle of a blink opens the eyes.
    for (int frame = 0; frame < 180 && eye->getDisplayIndex() == 0; ++frame) display->stepFrame(1.0f / 60);
    ASSERT_EQ(eye->getDisplayIndex(), 1);
    display->fadeIn("walk", 0.2f, 0, 0, "");
    EXPECT_EQ(eye->getDisplayIndex(), 0);
}
