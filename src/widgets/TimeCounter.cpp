// The calendar, its periods, veils and music.
#include "widgets/TimeCounter.h"

#include "data/DataManager.h"
#include "engine/action/IntervalActions.h"
#include "engine/audio/Audio.h"
#include "engine/scene/Director.h"
#include "engine/scene/DrawNode.h"

TimeCounter::GameTime TimeCounter::gameTime;
int TimeCounter::gamePeriod = 0;
const int TimeCounter::monthArray[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
bool TimeCounter::playMusic = true;

namespace {

int monthLength(int month) {
    // A month outside 1..12 (a damaged save) counts as a long one rather than reading past the table.
    return month >= 1 && month <= 12 ? TimeCounter::monthArray[month - 1] : 31;
}

void playLooped(const char* file) {
    engine::Director::getInstance()->getAudio()->playBackgroundMusic(file, true);
}

/// 0 day (6 to 12), 1 evening (13 to 18), 2 night.
int periodOf(int hour) {
    if (hour < 6) return 2;
    if (hour <= 12) return 0;
    if (hour <= 18) return 1;
    return 2;
}

// Night is a deep blue veil, dark enough that a street painted by day reads as night.
const engine::Color4F kNightColour(0.03f, 0.05f, 0.16f, 1.0f);
constexpr float kVeilSeconds = 2.0f;

}  // namespace

void TimeCounter::loadCalendar() {
    DataManager* data = DataManager::getInstance();
    gameTime.hour = data->getIndependentValue("basic", "hour");
    gameTime.day = data->getIndependentValue("basic", "day");
    gameTime.month = data->getIndependentValue("basic", "month");
    passMidnights();
}

bool TimeCounter::setUp() {
    DataManager* data = DataManager::getInstance();
    loadCalendar();
    shownHour = gameTime.hour;
    playMusic = data->getGlobalValue("msc", 1) != 0;

    const int hour = gameTime.hour;
    if (hour >= 0 && hour <= 23) {
        gamePeriod = periodOf(hour);
        engine::Audio* audio = engine::Director::getInstance()->getAudio();
        if (playMusic && !audio->isBackgroundMusicPlaying())
            playLooped(gamePeriod == 2 ? "music/c.mp3" : "music/b.mp3");
    }

    const engine::Vec2 origin = engine::Director::getInstance()->getVisibleOrigin();
    const engine::Size size = engine::Director::getInstance()->getVisibleSize();
    eveningShade = engine::DrawNode::create();
    eveningShade->drawSolidRect(origin, engine::Vec2(size.width, size.height),
                                engine::Color4F(1.0f, 0.5f, 0.0f, 1.0f));
    eveningShade->setOpacity(0);
    if (gamePeriod == 1) eveningShade->runAction(engine::FadeTo::create(kVeilSeconds, kEveningOpacity));
    addChild(eveningShade);
    nightShade = engine::DrawNode::create();
    nightShade->drawSolidRect(origin, engine::Vec2(size.width, size.height), kNightColour);
    nightShade->setOpacity(0);
    if (gamePeriod == 2) nightShade->runAction(engine::FadeTo::create(kVeilSeconds, kNightOpacity));
    addChild(nightShade);
    scheduleUpdate();
    return true;
}

void TimeCounter::nextDay() {
    gameTime.day += 1;
    // At once: a date label drawn in between must never read "Jan 32".
    if (gameTime.day > monthLength(gameTime.month)) {
        gameTime.day = 1;
        gameTime.month = gameTime.month >= 12 ? 1 : gameTime.month + 1;
    }
}

void TimeCounter::passMidnights() {
    if (gameTime.hour < 24) return;
    // The calendar has no year and no leap days: any 365 days bring back the same date, so a
    // damaged save's huge hour costs at most a year's steps.
    const int days = (gameTime.hour / 24) % 365;
    gameTime.hour %= 24;
    for (int i = 0; i < days; ++i) nextDay();
}

void TimeCounter::setTime(int newHour) {
    const int old = gameTime.hour;
    gameTime.hour = newHour;
    if (newHour <= old) nextDay();
    passMidnights();
}

void TimeCounter::stepFrame(float /*dt*/) {
    if (gameTime.frames >= 59) {
        gameTime.frames = 0;
        gameTime.ticks += 1;
    } else {
        gameTime.frames += 1;
    }
    if (gameTime.ticks > 29) {
        gameTime.ticks = 0;
        gameTime.hour += 1;
    }
    if (gameTime.day > monthLength(gameTime.month)) {
        gameTime.day = 1;
        gameTime.month = gameTime.month >= 12 ? 1 : gameTime.month + 1;
    }
    if (gameTime.hour == shownHour) return;
    shownHour = gameTime.hour;
    if (gameTime.hour == 24) {
        gameTime.hour = 0;
        nextDay();
    }
    // The veils and the music follow the period of the hour reached, however it was reached: the
    // clock event jumps from an evening to a scripted morning.
    const int period = periodOf(gameTime.hour);
    if (period != gamePeriod) enterPeriod(period);
}

void TimeCounter::enterPeriod(int period) {
    gamePeriod = period;
    if (playMusic && period != 1) playLooped(period == 0 ? "music/b.mp3" : "music/c.mp3");
    eveningShade->stopAllActions();
    nightShade->stopAllActions();
    eveningShade->runAction(
        period == 1 ? static_cast<engine::Action*>(engine::FadeTo::create(kVeilSeconds, kEveningOpacity))
                    : engine::FadeOut::create(kVeilSeconds));
    nightShade->runAction(
        period == 2 ? static_cast<engine::Action*>(engine::FadeTo::create(kVeilSeconds, kNightOpacity))
                    : engine::FadeOut::create(kVeilSeconds));
}
