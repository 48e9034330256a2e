// The clock as the player reads it: the date in the corner (whatever the hour, day and month
// roll over into) and the veil over the scene at each bound of the day's periods, when a
// location is entered at that hour and when the running clock reaches it.
#include "SceneFixture.h"
#include "engine/scene/Label.h"
#include "support/HeadlessTest.h"

namespace {

class ClockTest : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        data = startData(0);
    }
    /// Stores the calendar the next location starts from.
    void storeTime(int hour, int day, int month) {
        data->setIndependentValue("basic", "hour", hour);
        data->setIndependentValue("basic", "day", day);
        data->setIndependentValue("basic", "month", month);
    }
    /// Lets the running clock reach the next hour on the next frame.
    static void lastFrameOfTheHour() {
        TimeCounter::gameTime.ticks = 29;
        TimeCounter::gameTime.frames = 59;
    }
    DataManager* data = nullptr;
};

TEST_F(ClockTest, TheDateRollsOverDayAndMonthWithTheHour) {
    const struct {
        int day, month;
        const char* after;
    } cases[] = {
        {31, 1, "Feb 1,AM 12"}, {28, 2, "Mar 1,AM 12"}, {31, 12, "Jan 1,AM 12"}, {12, 3, "Mar 13,AM 12"}};
    for (const auto& c : cases) {
        storeTime(23, c.day, c.month);
        GameScene* street = enter("scene/town/street/");
        lastFrameOfTheHour();
        frames(1);
        EXPECT_EQ(street->dateLabel->getString(), c.after) << c.day << "/" << c.month;
        frames(1);
        EXPECT_EQ(street->dateLabel->getString(), c.after) << c.day << "/" << c.month;
    }
}

// The clock event sets the hour; the corner shows the new time at once, indoors (where the
// clock stands still) and out, and setting the same hour again is the next day.
TEST_F(ClockTest, TheClockEventShowsAtOnceIndoorsAndOut) {
    for (const char* path : {"scene/town/office/", "scene/town/street/"}) {
        storeTime(15, 12, 3);
        GameScene* scene = enter(path);
        scene->scriptContent["to_eight"] = engine::DataList{"event_c:20"};
        for (const char* shown : {"Mar 12,PM 8", "Mar 13,PM 8"}) {
            play(scene, "to_eight");
            EXPECT_EQ(scene->dateLabel->getString(), shown) << path;
            frames(1);
            EXPECT_EQ(scene->dateLabel->getString(), shown) << path;
        }
    }
}

// Day, evening and night at each bound of their hours, entering the yard at that hour or
// reaching it on the running clock: the period, the music, and the veil over the white wall
// behind the hero as the frame shows it once its fade is over.
TEST_F(ClockTest, EachPeriodBoundAtSetUpAndWhileRunning) {
    // The night's blue veil at kNightOpacity over white.
    const engine::Color4B day(255, 255, 255, 255), evening(255, 230, 205, 255), night(95, 98, 117, 255);
    const struct {
        int hour;      // stored when the yard is entered
        bool reached;  // the clock runs on into the next hour
        int period;
        const char* music;
        engine::Color4B veil;
        const char* date;
    } cases[] = {
        {5, false, 2, "music/c.mp3", night, "Mar 12,AM 5"},
        {6, false, 0, "music/b.mp3", day, "Mar 12,AM 6"},
        {12, false, 0, "music/b.mp3", day, "Mar 12,PM 12"},
        {13, false, 1, "music/b.mp3", evening, "Mar 12,PM 1"},
        {18, false, 1, "music/b.mp3", evening, "Mar 12,PM 6"},
        {19, false, 2, "music/c.mp3", night, "Mar 12,PM 7"},
        {24, false, 2, "music/c.mp3", night, "Mar 13,AM 12"},
        {5, true, 0, "music/b.mp3", day, "Mar 12,AM 6"},
        {12, true, 1, "music/b.mp3", evening, "Mar 12,PM 1"},
        {17, true, 1, "music/b.mp3", evening, "Mar 12,PM 6"},
        {18, true, 2, "music/c.mp3", night, "Mar 12,PM 7"},
        {23, true, 2, "music/c.mp3", night, "Mar 13,AM 12"},
    };
    watch();
    engine::Audio* audio = engine::Director::getInstance()->getAudio();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.hour) +
                     (c.reached ? " h, running on into the next hour" : " h at set-up"));
        storeTime(c.hour, 12, 3);
        GameScene* yard = enter("scene/town/yard/");
        if (c.reached) {
            frames(130);  // the veil of the hour entered at has faded in
            lastFrameOfTheHour();
        }
        frames(1);
        EXPECT_EQ(TimeCounter::gamePeriod, c.period);
        EXPECT_NE(audio->getCurrentMusic().find(c.music), std::string::npos) << audio->getCurrentMusic();
        EXPECT_EQ(yard->dateLabel->getString(), c.date);
        frames(125);
        EXPECT_TRUE(colorNear(offscreen.pixelAtDesign(seen(), W() / 2, 0.6f * H()), c.veil));
    }
}

}  // namespace
