// The character base: standing at the wanted height whatever the skeleton's size, sharing
// loaded data, turning by mirroring, moving by the display, and skipping a missing skeleton.
#include <gtest/gtest.h>

#include <cmath>

#include "characters/GeneralCharacter.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/files/FileUtils.h"
#include "engine/skeleton/ArmatureDisplay.h"
#include "engine/skeleton/SkeletonFactory.h"

using namespace engine;

namespace {

// Loads like a story role: only when the factory does not have the skeleton yet.
class Person : public GeneralCharacter {
public:
    // Builds a person in the order the base needs. Only the name and animation are passed to
    // initCharacter, so position and height must already be in the fields. The result is
    // autoreleased: a caller that keeps it past the next drain must hold a RefPtr.
    static Person* make(const std::string& name, float h, const Vec3& at, bool* loaded = nullptr) {
        auto* p = new Person;
        p->profile.name = name;
        p->profile.position = at;
        p->height = h;
        // The factory is shared by all characters, so this is false for a second person of the
        // same skeleton.
        bool needed = !characterFactory->hasArmatureData(name);
        if (needed) loadSkeleton(name);
        if (loaded) *loaded = needed;
        p->initCharacter(name, "steady");
        // The display is attached only after initCharacter has run, and it is there even for a
        // missing skeleton.
        p->addChild(p->display);
        p->autorelease();
        return p;
    }
    std::string getTalkTag(const std::string&) override { return ""; }
    std::string getReactList(const std::string&) override { return ""; }
};

class GeneralCharacterTest : public ::testing::Test {
protected:
    void SetUp() override {
        FileUtils::getInstance()->setAssetsRoot(std::string(DUSKFALL_TEST_DIR) + "/fixtures");
        // Data left by an earlier test would make the first person of this one skip its load.
        GeneralCharacter::characterFactory->clear();
    }
    void TearDown() override {
        GeneralCharacter::characterFactory->clear();
        AutoreleasePool::getInstance().drain();
    }
};

}  // namespace

TEST_F(GeneralCharacterTest, StandsTheWantedHeightWhateverTheSkeletonSize) {
    RefPtr<Person> small = Person::make("dummy", 216, Vec3(100, 40, -5));  // rect 200 tall
    RefPtr<Person> big = Person::make("tall", 216, Vec3(300, 40, -5));     // rect 400 tall
    EXPECT_FLOAT_EQ(small->display->getBoundingBox().size.height, 216);
    EXPECT_FLOAT_EQ(big->display->getBoundingBox().size.height, 216);
    // The scale is wanted height over skeleton height: 216 / 400 = 0.54 here, and 216 / 200 = 1.08
    // for the small one.
    EXPECT_FLOAT_EQ(big->display->getScale(), 216.0f / 400);
    EXPECT_EQ(small->display->getPosition3D(), Vec3(100, 40, -5));
    EXPECT_EQ(small->display->getCameraMask(), 2);
    EXPECT_EQ(small->display->getArmature()->getStates().at(0)->getName(), "steady");
    EXPECT_EQ(small->display->getArmature()->getStates().at(0)->getPlayTimes(), 0) << "for ever";
}

TEST_F(GeneralCharacterTest, TwoOfOneSkeletonShareTheLoadedData) {
    // Both flags start at the opposite of what is expected, so a value never written would fail
    // the test.
    bool firstLoaded = false, secondLoaded = true;
    RefPtr<Person> a = Person::make("dummy", 200, Vec3(), &firstLoaded);
    RefPtr<Person> b = Person::make("dummy", 100, Vec3(), &secondLoaded);
    EXPECT_TRUE(firstLoaded);
    EXPECT_FALSE(secondLoaded);
    // Addresses are compared, not contents: both armatures must refer to one data object, while
    // each person has a display of its own.
    EXPECT_EQ(&a->display->getArmature()->getData(), &b->display->getArmature()->getData());
    EXPECT_NE(a->display, b->display);
}

TEST_F(GeneralCharacterTest, TurningTwiceFacesRightAgain) {
    RefPtr<Person> p = Person::make("dummy", 200, Vec3(50, 0, 0));
    float scale = p->display->getScaleX();
    // The argument is a factor, not a direction: -1 flips whichever way the person faces, so a
    // second -1 restores the scale.
    p->setOrientation(-1);
    EXPECT_TRUE(p->facingLeft);
    EXPECT_FLOAT_EQ(p->display->getScaleX(), -scale);
    p->setOrientation(-1);
    EXPECT_FALSE(p->facingLeft);
    EXPECT_FLOAT_EQ(p->display->getScaleX(), scale);
}

TEST_F(GeneralCharacterTest, MovesByTheDisplayAndSwitchesWithAFade) {
    RefPtr<Person> p = Person::make("dummy", 200, Vec3(50, 30, 2));
    // The move changes the display's x and the profile follows: 50 - 4 = 46, with y and depth
    // untouched.
    p->moveDisplayX(-4);
    EXPECT_EQ(p->profile.position, Vec3(46, 30, 2));
    EXPECT_EQ(p->getPosition3D(), Vec3()) << "the node itself stays put";

    AnimationState* walk = p->switchAnimation("walk");
    ASSERT_NE(walk, nullptr);
    EXPECT_TRUE(walk->isFadingIn());
    // Halfway through the fade the weight is 0.1 / 0.2 = 0.5 and "steady" is still blending out,
    // hence two states. The next 0.1 s completes the fade and the old state is removed.
    p->display->stepFrame(0.1f);
    EXPECT_NEAR(walk->getCurrentWeight(), 0.5f, 1e-4) << "0.2 s switch";
    EXPECT_EQ(p->display->getArmature()->getStates().size(), 2u);
    p->display->stepFrame(0.1f);
    EXPECT_EQ(p->display->getArmature()->getStates().size(), 1u);

    // The legs keep pace with the step: the art strides 2 units a frame.
    for (float step : {2.0f, -4.0f, 1.0f}) {
        p->moveDisplayX(step);
        // Only the step's size counts: -4 plays at speed 2, not backwards, and 1 plays at 0.5.
        EXPECT_FLOAT_EQ(walk->getTimeScale(), std::fabs(step) / 2) << step;
    }
}

TEST_F(GeneralCharacterTest, AMissingSkeletonIsSkippedSafely) {
    bool quiet = setLogQuiet(true);
    RefPtr<Person> ghost = Person::make("ghost", 200, Vec3(10, 20, 0));
    setLogQuiet(quiet);
    ASSERT_NE(ghost->display, nullptr);
    EXPECT_TRUE(ghost->display->isEmpty());
    EXPECT_EQ(ghost->display->getBoundingBox().size.height, 0);
    // The switch and the turn need only return; the move must still count, taking x from 10 to 13
    // with nothing to draw.
    ghost->switchAnimation("walk");
    ghost->setOrientation(-1);
    ghost->moveDisplayX(3);
    EXPECT_FLOAT_EQ(ghost->profile.position.x, 13);
    // Disposal both detaches the display from the node and nulls the pointer, so later code can
    // test for it.
    ghost->disposeCharacter();
    EXPECT_EQ(ghost->display, nullptr);
    EXPECT_EQ(ghost->getChildrenCount(), 0u);
}
