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
    const char* music = nullptr;
    int period = gamePeriod;
    if (hour < 6) {
        period = 2, music = "music/c.mp3";
    } else if (hour <= 12) {
        period = 0, music = "music/b.mp3";
    } else if (hour <= 18) {
        period = 1, music = "music/b.mp3";
    } else if (hour <= 23) {
        period = 2, music = "music/c.mp3";
    }
    engine::Audio* audio = engine::Director::getInstance()->getAudio();
    if (music && playMusic && !audio->isBackgroundMusicPlaying()) playLooped(music);
    gamePeriod = period;

    const engine::Vec2 origin = engine::Director::getInstance()->getVisibleOrigin();
    const engine::Size size = engine::Director::getInstance()->getVisibleSize();
    eveningShade = engine::DrawNode::create();
    eveningShade->drawSolidRect(origin, engine::Vec2(size.width, size.height),
                                engine::Color4F(1.0f, 0.5f, 0.0f, 1.0f));
    eveningShade->setOpacity(0);
    if (gamePeriod == 1) eveningShade->runAction(engine::FadeTo::create(2.0f, 50));
    addChild(eveningShade);
    nightShade = engine::DrawNode::create();
    nightShade->drawSolidRect(origin, engine::Vec2(size.width, size.height), engine::Color4F(0, 0, 0, 1.0f));
    nightShade->setOpacity(0);
    if (gamePeriod == 2) nightShade->runAction(engine::FadeTo::create(2.0f, 100));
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
    switch (gameTime.hour) {
        case 6:
            gamePeriod = 0;
            if (playMusic) playLooped("music/b.mp3");
            nightShade->runAction(engine::FadeOut::create(2.0f));
            break;
        case 13:
            gamePeriod = 1;
            eveningShade->runAction(engine::FadeTo::create(2.0f, 50));
            break;
        case 19:
            gamePeriod = 2;
            if (playMusic) playLooped("music/c.mp3");
            eveningShade->runAction(engine::FadeOut::create(2.0f));
            nightShade->runAction(engine::FadeTo::create(2.0f, 100));
            break;
        case 24:
            gameTime.hour = 0;
            nextDay();
            break;
        default:
            break;
    }
}
