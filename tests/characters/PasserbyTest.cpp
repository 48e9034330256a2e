// Passers-by: the random numbers of their waits and sides, walking on stage, stopping when
// engaged, recycling, and their talk tags.
#include "CharacterFixture.h"
#include "characters/RandomPasserby.h"
#include "engine/base/Random.h"
#include "engine/skeleton/ArmatureDisplay.h"

using engine::RefPtr;
using engine::Vec3;

namespace {

// The tests replace the manager's clock, random and seed sources with functions that return values
// chosen by the test, so waits, sides and identities can be worked out by hand. Each test builds a
// street with one passer-by, steps frames through its waiting, its walk and its recycling, and
// reads the public fields. The sources are static, so they are saved in SetUp and put back in
// TearDown. A test that wants real draws restores the saved ones itself.
class PasserbyTest : public CharacterFixture {
protected:
    void SetUp() override {
        CharacterFixture::SetUp();
        savedTime = PasserbyManager::timeSource;
        savedRandom = PasserbyManager::randomSource;
        savedSeed = PasserbyManager::seedSource;
        // Seeding does nothing, so it cannot disturb the fixed numbers.
        PasserbyManager::seedSource = [](unsigned) {};
        // The field is read at every draw, so a test may change nextRandom between frames and the
        // next draw uses the new number.
        PasserbyManager::randomSource = [this] { return nextRandom; };
        PasserbyManager::timeSource = [this] { return clock; };
    }
    void TearDown() override {
        // The replaced functions capture this fixture, so they must not stay in the static fields
        // after it is destroyed.
        PasserbyManager::timeSource = savedTime;
        PasserbyManager::randomSource = savedRandom;
        PasserbyManager::seedSource = savedSeed;
        CharacterFixture::TearDown();
    }
    // A manager with one passer-by on lane 4 of a 1000-unit street.
    PasserbyManager* street(RandomPasserby** out) {
        PasserbyManager* manager = PasserbyManager::create();
        RandomPasserby* passer = RandomPasserby::create();
        passer->profile.position = Vec3(0, 40, 0);
        passer->stage = world;
        passer->lane = 4;
        manager->passers.push_back(passer);
        manager->sceneLength = 1000;
        manager->setUp();
        // Without this the manager would get no per-frame steps, and the passer-by would wait for
        // ever.
        manager->scheduleUpdate();
        world->addChild(manager);
        *out = passer;
        return manager;
    }

    int64_t clock = 0;
    int nextRandom = 0;
    std::function<int64_t()> savedTime;
    std::function<int()> savedRandom;
    std::function<void(unsigned)> savedSeed;
};

}  // namespace

// The clock and the random number are added and wrapped to 32 bits, then the wait is r % 500 +
// 100. In the second case 2147483647 + 2147482415 = 4294966062, which wraps to -1234; the
// remainder keeps its sign, so the wait is -234 + 100 = -134.
TEST_F(PasserbyTest, WaitsAndSidesFromWrappedRandomNumbers) {
    struct Case {
        const char* what;
        int64_t clock;
        int random;
        int r;
        int delay;
        bool facingLeft;
    } cases[] = {
        {"r = 1234", 1000, 234, 1234, 334, true},
        {"r = -1234, a wrapped sum", 2147483647, 2147482415, -1234, -134, true},
        {"r = 1760", 1760, 0, 1760, 360, false},
    };
    for (const Case& c : cases) {
        clock = c.clock;
        nextRandom = c.random;
        RandomPasserby* passer = nullptr;
        RefPtr<PasserbyManager> manager = street(&passer);
        // Both sources stand still, so this extra draw gives the same number that setUp used.
        EXPECT_EQ(PasserbyManager::drawRandom(), c.r) << c.what;
        EXPECT_EQ(passer->delay, c.delay) << c.what;
        EXPECT_EQ(passer->wait, c.delay) << c.what;
        EXPECT_EQ(passer->facingLeft, c.facingLeft) << c.what;
        // Both starting places lie one full display width outside the street, so the width has to
        // be measured from the display itself.
        const float w = passer->display->getBoundingBox().size.width;
        EXPECT_FLOAT_EQ(passer->leftStart, -w) << c.what;
        EXPECT_FLOAT_EQ(passer->rightStart, 1000 + w) << c.what;
        EXPECT_FLOAT_EQ(passer->display->getPositionX(), c.facingLeft ? 1000 + w : -w) << c.what;
        EXPECT_EQ(passer->display->getScaleX() < 0, c.facingLeft) << c.what;

        // On stage on frame delay + 1, or at once for a delay of 0 or less.
        const int onFrame = c.delay > 0 ? c.delay + 1 : 1;
        // For a wait of 334 this steps 334 frames and the next one brings the passer-by on. For
        // -134 it steps none, and the first frame is enough.
        frames(onFrame - 1);
        EXPECT_FALSE(passer->onStage) << c.what;
        frames(1);
        EXPECT_TRUE(passer->onStage) << c.what;
        EXPECT_EQ(passer->display->getParent(), world.get()) << c.what;
        EXPECT_EQ(passer->display->getLocalZOrder(), 4) << c.what;
        EXPECT_EQ(passer->display->getCameraMask(), 2) << c.what;
        // The passer-by is disposed of before the manager leaves the world, so the next case
        // starts with an empty street.
        manager->disposePasserby();
        manager->removeFromParent();
        passer->removeFromParent();
    }
}

TEST_F(PasserbyTest, WalksStopsWhenEngagedAndIsRecycledWhenGone) {
    clock = 1000;
    nextRandom = 0;  // delay 100, facing left: starts at the right end
    RandomPasserby* passer = nullptr;
    RefPtr<PasserbyManager> manager = street(&passer);
    // The wait is 1000 % 500 + 100 = 100, so frame 101 is the first on stage.
    frames(101);
    ASSERT_TRUE(passer->onStage);
    const float start = passer->display->getPositionX();
    frames(10);
    EXPECT_FLOAT_EQ(passer->display->getPositionX(), start - 20) << "2 units a frame";
    EXPECT_TRUE(passer->walking);

    passer->engaged = true;
    // Being engaged takes effect in the next step, so the resting place is measured only after
    // this frame.
    frames(1);
    EXPECT_FALSE(passer->walking);
    const float stopped = passer->display->getPositionX();
    frames(5);
    EXPECT_FLOAT_EQ(passer->display->getPositionX(), stopped);
    passer->engaged = false;
    frames(2);
    EXPECT_TRUE(passer->walking);

    // Walk it off the left end: it is recycled into waiting with a new display.
    passer->display->setPositionX(passer->leftStart - 1);
    nextRandom = 60;  // delay 160 (1060 % 500 + 100), facing right
    frames(1);
    // Recycling keeps the RandomPasserby object but gives it another display, so a display pointer
    // taken earlier must not be used from here on.
    EXPECT_EQ(passer->display->getParent(), nullptr) << "a fresh display, off stage";
    EXPECT_FALSE(passer->onStage);
    EXPECT_EQ(passer->delay, 160);
    EXPECT_FALSE(passer->facingLeft);
    // It now faces right, so it waits at the left end in order to walk across the whole street.
    EXPECT_FLOAT_EQ(passer->display->getPositionX(), passer->leftStart);
    manager->disposePasserby();
}

TEST_F(PasserbyTest, IdentitiesTalkTagsAndReactions) {
    clock = 0;
    // The index counts from 0, so entry 1 is walker_2, and tag 1 of hello and weather is weather.
    nextRandom = 5;  // entry 5 % 4 = 1 of the first four; tag 5 % 2 = "weather"
    RandomPasserby* passer = nullptr;
    RefPtr<PasserbyManager> manager = street(&passer);
    EXPECT_EQ(passer->profile.name, "walker_2");
    EXPECT_EQ(passer->getName(), "Walker 2");
    // The height is the entry's scale times the visible height: 0.4 x 540 = 216.
    EXPECT_FLOAT_EQ(passer->height, 0.4f * engine::Director::getInstance()->getVisibleSize().height);
    EXPECT_EQ(passer->getTalkTag(""), "weather");
    EXPECT_EQ(passer->getTalkTag("boot_cast"), "walker_boot");
    // The reaction table has no entry for tea_tin, so the answer falls back to its no_interest
    // line.
    EXPECT_EQ(passer->getTalkTag("tea_tin"), "walker_no");
    // The fixture clears this flag before each test, so finding it set shows that this street did
    // the loading.
    EXPECT_TRUE(PasserbyManager::skeletonsLoaded);
    EXPECT_TRUE(GeneralCharacter::characterFactory->hasArmatureData("walker_5")) << "every entry is loaded";
    manager->disposePasserby();
}

TEST_F(PasserbyTest, AFixedSeedDrawsTheSamePassersBy) {
    // The real sources come back for this test, since it is their response to a seed that is being
    // checked.
    PasserbyManager::timeSource = savedTime;
    PasserbyManager::randomSource = savedRandom;
    PasserbyManager::seedSource = savedSeed;
    struct Draw {
        std::string name, tag;
        int delay;
        bool left;
    };
    auto drawWith = [&](uint32_t seed) {
        engine::Random::getInstance().seed(seed);
        RandomPasserby* passer = nullptr;
        RefPtr<PasserbyManager> manager = street(&passer);
        // The values are copied out before the passer-by is disposed of, so the result does not
        // depend on its lifetime.
        Draw d{passer->profile.name, passer->talkTag, passer->delay, passer->facingLeft};
        manager->disposePasserby();
        manager->removeFromParent();
        passer->removeFromParent();
        return d;
    };
    Draw a = drawWith(7), b = drawWith(7);
    EXPECT_EQ(a.name, b.name);
    EXPECT_EQ(a.tag, b.tag);
    EXPECT_EQ(a.delay, b.delay);
    EXPECT_EQ(a.left, b.left);
    bool anyDiffers = false;  // and other seeds give other streets
    // Two seeds may give the same wait by chance, so up to twelve are tried and one difference is
    // enough.
    for (uint32_t seed = 8; seed < 20 && !anyDiffers; ++seed) anyDiffers = drawWith(seed).delay != a.delay;
    EXPECT_TRUE(anyDiffers);
}

// A passer-by leaves the street at the end it walks towards, either one, and comes back as
// someone new; until then it stays on the street.
TEST_F(PasserbyTest, LeavesAtEitherEndItWalksTo) {
    for (int random : {0, 60}) {  // 0: faces left, from the right end; 60: faces right, from the left
        SCOPED_TRACE(random);
        clock = 1000;
        nextRandom = random;
        RandomPasserby* passer = nullptr;
        RefPtr<PasserbyManager> manager = street(&passer);
        // The wait is 100 for the number 0 and 160 for 60; one frame more puts the passer-by on
        // stage.
        frames(passer->delay + 1);
        ASSERT_TRUE(passer->onStage);
        const bool left = passer->facingLeft;
        EXPECT_EQ(left, random == 0);
        // The end is worked out before the walk, because recycling draws the facing again.
        const float end = left ? passer->leftStart : passer->rightStart;
        // At 2 units a frame, 3 units out leaves 1 after the first frame and is 1 past the end
        // after the second.
        passer->display->setPositionX(left ? end + 3 : end - 3);  // two steps from the end
        frames(1);
        EXPECT_TRUE(passer->onStage) << "still on the street";
        // The new wait is again at least 100 frames, so the passer-by cannot already be back on
        // stage when this is checked.
        frames(2);
        EXPECT_FALSE(passer->onStage) << "gone past the end";
        manager->disposePasserby();
        manager->removeFromParent();
    }
}
