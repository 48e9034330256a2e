// The joystick (claiming, the rim, easing, activation) and the game clock (hours, days and
// months, periods with their veils and music).
#include "CharacterFixture.h"
#include "engine/audio/Audio.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/input/Touch.h"
#include "engine/scene/DrawNode.h"
#include "engine/scene/Sprite.h"
#include "widgets/HRocker.h"
#include "widgets/TimeCounter.h"

using engine::RefPtr;
using engine::Vec2;

namespace {

// Records what the clock asks of the music.
class FakeAudio : public engine::Audio {
public:
    // Counts each call, even one for the track already current, so a needless restart shows up in
    // plays although current looks the same.
    void playBackgroundMusic(const std::string& file, bool) override {
        current = file;
        ++plays;
    }
    void stopBackgroundMusic() override { current.clear(); }
    // Playing means that a track name is set, so a test that writes current directly also decides
    // whether music seems to be on.
    bool isBackgroundMusicPlaying() const override { return !current.empty(); }
    std::string getCurrentMusic() const override { return current; }
    std::string current;
    int plays = 0;
};

// Puts a joystick or a clock into the fixture's world, with the fake audio registered at the
// Director for as long as a test runs.
class WidgetTest : public CharacterFixture {
protected:
    void SetUp() override {
        CharacterFixture::SetUp();
        engine::Director::getInstance()->setAudio(&audio);
    }
    void TearDown() override {
        // The Director was given the address of a member of this fixture, so it has to let go of
        // it before the fixture object is destroyed.
        engine::Director::getInstance()->setAudio(nullptr);
        CharacterFixture::TearDown();
    }
    // The result is a plain pointer to a child of world. The tests wrap it in a RefPtr, which
    // keeps it alive on its own account.
    HRocker* rocker(bool follow) {
        HRocker* r = HRocker::HRockerWithCenter(Vec2(100, 100), 50, engine::Sprite::create(),
                                                engine::Sprite::create(), follow);
        world->addChild(r);
        return r;
    }
    // The values are stored before create(), because the clock is expected to start from them:
    // clockAt(20) has to come up in period 2.
    TimeCounter* clockAt(int hour, int day = 1, int month = 1) {
        DataManager* data = DataManager::getInstance();
        data->setIndependentValue("basic", "hour", hour);
        data->setIndependentValue("basic", "day", day);
        data->setIndependentValue("basic", "month", month);
        TimeCounter* clock = TimeCounter::create();
        world->addChild(clock);
        return clock;
    }
    FakeAudio audio;
};

}  // namespace

TEST_F(WidgetTest, JoystickClaimsInsideTheDiscAndKeepsTheTargetOnTheRim) {
    RefPtr<HRocker> r = rocker(false);
    EXPECT_EQ(r->getChildByName("bg")->getTag(), 88);
    EXPECT_EQ(r->getChildByName("bg")->getOpacity(), 100);
    ASSERT_NE(r->touchListener, nullptr);
    // 100 away from the centre (100, 100), twice the radius of 50.
    RefPtr<engine::Touch> outside = engine::Touch::create(1, Vec2(200, 100));
    // Hidden by hand, so that the later visibility check can only pass through the touch itself.
    r->setVisible(false);
    EXPECT_FALSE(r->touchListener->onTouchBegan(outside, nullptr)) << "outside the disc";
    EXPECT_TRUE(r->isVisible()) << "but it shows the joystick";
    EXPECT_EQ(r->currentPoint, Vec2(100, 100));

    // 150 - 100 is exactly the radius, which pins the comparison as inclusive.
    RefPtr<engine::Touch> rim = engine::Touch::create(2, Vec2(150, 100));
    EXPECT_TRUE(r->touchListener->onTouchBegan(rim, nullptr)) << "exactly on the rim";
    // The finger is now 300 above the centre. The target keeps that direction but only 50 of the
    // distance, which gives (100, 150) and a velocity of 50.
    rim->moveTo(Vec2(100, 400));
    r->touchListener->onTouchMoved(rim, nullptr);
    EXPECT_NEAR(r->currentPoint.x, 100, 1e-4);
    EXPECT_NEAR(r->currentPoint.y, 150, 1e-4) << "held on the rim towards the finger";
    EXPECT_NEAR(r->getVelocity(), 50, 1e-4);
    EXPECT_NEAR(r->getDirection().y, 1, 1e-4);
    // Letting go puts the target back on the centre, so the direction has no length left and reads
    // as zero.
    r->touchListener->onTouchEnded(rim, nullptr);
    EXPECT_EQ(r->currentPoint, r->centerPoint);
    EXPECT_EQ(r->getDirection(), Vec2(0, 0));
}

TEST_F(WidgetTest, ThumbEasesHalfTheWayEachFrame) {
    RefPtr<HRocker> r = rocker(false);
    r->thumb->setPosition(Vec2(140, 100));  // 40 from the resting target
    // No touch is active, so currentPoint stays put and the distance halves from 40 to 20, 10 and
    // 5.
    for (float expected : {20.0f, 10.0f, 5.0f}) {
        frames(1);
        EXPECT_NEAR(r->thumb->getPosition().distance(r->currentPoint), expected, 1e-4);
    }
}

TEST_F(WidgetTest, JoystickActivationAndFollowMode) {
    RefPtr<HRocker> r = rocker(false);
    // Kept only to compare identity. rocker() already returns an active joystick, so the Active()
    // below is the second activation.
    engine::EventListenerTouchOneByOne* first = r->touchListener;
    r->Active();
    EXPECT_EQ(r->touchListener, first) << "a second Active registers nothing new";
    r->Inactive();
    EXPECT_FALSE(r->active);
    EXPECT_EQ(r->touchListener, nullptr);
    r->Inactive();  // harmless

    // In follow mode the centre passed to the factory, (100, 100), is not used at first: the
    // joystick waits hidden at the origin.
    RefPtr<HRocker> follow = rocker(true);
    EXPECT_FALSE(follow->isVisible());
    EXPECT_EQ(follow->centerPoint, Vec2(0, 0));
    RefPtr<engine::Touch> t = engine::Touch::create(3, Vec2(600, 300));
    EXPECT_TRUE(follow->touchListener->onTouchBegan(t, nullptr)) << "anywhere";
    EXPECT_EQ(follow->centerPoint, Vec2(600, 300));
    // Tag 88 is the background, which has to move along with centerPoint or the disc would be
    // drawn away from the finger.
    EXPECT_EQ(follow->getChildByTag(88)->getPosition(), Vec2(600, 300));
    follow->touchListener->onTouchEnded(t, nullptr);
    EXPECT_FALSE(follow->isVisible());
}

TEST_F(WidgetTest, ClockCountsHoursDaysAndMonths) {
    RefPtr<TimeCounter> clock = clockAt(23, 31, 1);
    // gameTime is static and keeps what earlier tests left. From zero, an hour takes 30 ticks of
    // 60 frames, 1800 in all, so 1799 frames stop just short of it.
    TimeCounter::gameTime.frames = 0;
    TimeCounter::gameTime.ticks = 0;
    frames(1799);
    EXPECT_EQ(TimeCounter::gameTime.hour, 23);
    frames(1);
    EXPECT_EQ(TimeCounter::gameTime.hour, 0) << "24 wraps to 0 of the next day";
    EXPECT_EQ(TimeCounter::gameTime.day, 1) << "never a 32 January, not even for a frame";
    EXPECT_EQ(TimeCounter::gameTime.month, 2) << "31 January turns into 1 February";

    struct Case {
        int hour, day, month, newHour;
        int expectHour, expectDay, expectMonth;
    } cases[] = {
        {10, 5, 3, 8, 8, 6, 3},                     // not later: the next day
        {10, 5, 3, 10, 10, 6, 3},                   // the same hour is not later either
        {10, 5, 3, 20, 20, 5, 3},                   // later the same day
        {10, 28, 2, 9, 9, 1, 3},                    // February has 28 days
        {10, 31, 12, 9, 9, 1, 1},                   // the year wraps
        {10, 31, 1, 24, 0, 1, 2},                   // 24 is midnight: 0 of the next day
        {10, 5, 3, 24 * 365 * 1000 + 30, 6, 6, 3},  // hour 30 of a day a thousand years on
    };
    // setTime is checked without running a frame, so the date must be right on return. In the last
    // case 24 * 365 * 1000 hours are whole years, and the remaining 30 are one day and 6 hours: 6
    // March, 6 o'clock.
    for (const Case& c : cases) {
        TimeCounter::gameTime.hour = c.hour;
        TimeCounter::gameTime.day = c.day;
        TimeCounter::gameTime.month = c.month;
        TimeCounter::setTime(c.newHour);
        EXPECT_EQ(TimeCounter::gameTime.hour, c.expectHour);
        EXPECT_EQ(TimeCounter::gameTime.day, c.expectDay) << c.hour << " -> " << c.newHour;
        EXPECT_EQ(TimeCounter::gameTime.month, c.expectMonth) << c.hour << " -> " << c.newHour;
    }
}

TEST_F(WidgetTest, PeriodsVeilsAndMusic) {
    // Entering at 20 with day music playing: the music stays, the night veil shows.
    audio.current = "music/b.mp3";
    RefPtr<TimeCounter> night = clockAt(20);
    EXPECT_EQ(audio.plays, 0);
    EXPECT_EQ(TimeCounter::gamePeriod, 2);
    // The veils fade in over several frames, so their opacity is read only after 121, when the
    // fade must be over.
    frames(121);
    EXPECT_EQ(night->nightShade->getOpacity(), TimeCounter::kNightOpacity);
    EXPECT_EQ(night->eveningShade->getOpacity(), 0);
    // Takes this clock out of the world before the next one joins, since both would work on the
    // same static time. The RefPtr still holds the object.
    night->removeFromParent();

    // setTime(8) at 10 changes the day, not the tint or the music.
    audio.current.clear();
    // Nothing is playing now, so this clock starts the day track itself: the one play that the
    // check after setTime(8) still expects.
    RefPtr<TimeCounter> day = clockAt(10);
    EXPECT_EQ(audio.current, "music/b.mp3");
    EXPECT_EQ(TimeCounter::gamePeriod, 0);
    TimeCounter::setTime(8);
    frames(2);
    EXPECT_EQ(TimeCounter::gamePeriod, 0);
    EXPECT_EQ(audio.plays, 1);

    // Reaching 19 on the clock: night music and the veils change over.
    TimeCounter::gameTime.hour = 18;
    // Together with hour 18 this is the last frame before 19: 59 + 1 frames fill a tick, and 29 +
    // 1 ticks fill the hour.
    TimeCounter::gameTime.ticks = 29;
    TimeCounter::gameTime.frames = 59;
    frames(1);
    EXPECT_EQ(TimeCounter::gameTime.hour, 19);
    EXPECT_EQ(TimeCounter::gamePeriod, 2);
    EXPECT_EQ(audio.current, "music/c.mp3");
    frames(121);
    EXPECT_EQ(day->nightShade->getOpacity(), TimeCounter::kNightOpacity);

    // A scripted morning (the clock event from 19 to 8 the next day): day music, no veil.
    TimeCounter::setTime(8);
    frames(1);
    EXPECT_EQ(TimeCounter::gamePeriod, 0);
    EXPECT_EQ(audio.current, "music/b.mp3");
    frames(121);
    EXPECT_EQ(day->nightShade->getOpacity(), 0);
    EXPECT_EQ(day->eveningShade->getOpacity(), 0);
    day->removeFromParent();

    // With "msc" 0 the periods still change but no music starts.
    DataManager::getInstance()->setGlobalValue("msc", 0);
    audio.current.clear();
    // The counter runs on through the whole test, so silence is measured against its value here.
    // With current cleared, the missing music can't be put down to a track already playing.
    const int plays = audio.plays;
    RefPtr<TimeCounter> quiet = clockAt(12);
    EXPECT_FALSE(TimeCounter::playMusic);
    TimeCounter::gameTime.ticks = 29;
    TimeCounter::gameTime.frames = 59;
    // Carries 12 over to 13, the first hour of period 1, whose veil is the evening one.
    frames(1);
    EXPECT_EQ(TimeCounter::gamePeriod, 1);
    EXPECT_EQ(audio.plays, plays);
    frames(121);
    EXPECT_EQ(quiet->eveningShade->getOpacity(), TimeCounter::kEveningOpacity);
}
