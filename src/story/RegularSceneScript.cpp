// The script interpreter: runs the current script step by step, types dialogue lines through the
// text box and carries out the events that change values, music, the follower and the clock.
// The staging, travel and ending events live in RegularSceneEvents.cpp.
#include <cstdlib>

#include "characters/GameHero.h"
#include "characters/RandomPasserby.h"
#include "characters/RegularRole.h"
#include "data/DataManager.h"
#include "engine/audio/Audio.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "story/RegularScene.h"
#include "widgets/ShowText.h"
#include "widgets/TimeCounter.h"

void RegularScene::scriptTalk() {
    if (scriptInfo.scriptKey.empty()) return;
    // Read in place (a copy per line made a long script cost the square of its length): the
    // steps are only used before any event runs, and an event that replaces the scene's content
    // map does so after the step's text has been taken.
    const engine::DataList& steps = engine::lookup(scriptContent, scriptInfo.scriptKey).asList();
    if (scriptInfo.stepIndex < 0 || scriptInfo.stepIndex >= static_cast<int>(steps.size())) {
        endOfScript();
        return;
    }
    const std::string step = steps[scriptInfo.stepIndex].asString();
    if (step.compare(0, 5, "event") != 0) {
        textBox->printText(steps, scriptInfo.stepIndex);
        ++scriptInfo.stepIndex;
        textLayer->setVisible(true);
        return;
    }
    std::string name, arg;
    splitEvent(step, name, arg);
    const engine::DataValue& kind = engine::lookup(eventKinds, name);
    if (kind.isNull()) {
        // Content never names an unknown event; skip it rather than stall the scene.
        goOn();
        return;
    }
    runEvent(kind.asInt(), arg);
}

void RegularScene::goOn() {
    ++scriptInfo.stepIndex;
    scriptTalk();
}

void RegularScene::endOfScript() {
    scriptInfo.stepIndex = 0;
    if (hero && hero->partner) hero->partner->engaged = false;
    if (menuToggle) menuToggle->setTouchEnabled(true);
    if (follower) follower->engaged = false;
    if (charaLock == 0) charaLock = 1;
    investigating = false;
    textLayer->setVisible(false);
    talkButton->setVisible(true);
    talkButton->setTouchEnabled(true);
    investigateButton->setVisible(true);
    investigateButton->setTouchEnabled(true);
    continueButton->setVisible(false);
    continueButton->setTouchEnabled(false);
    schedule([this](float dt) { hero_move(dt); }, "hero_move");
}

void RegularScene::runEvent(int kind, const std::string& arg) {
    DataManager* data = DataManager::getInstance();
    switch (kind) {
        case EVENT_Q:
            openQuestionMenu(arg);
            return;
        case EVENT_IS:
            if (data->getIndependentValue("stuff", arg) == 0) {
                data->setIndependentValue("stuff", arg, 1);
                data->writeIndependentValueToFile();
            }
            break;
        case EVENT_RS:
            data->setIndependentValue("stuff", arg, data->getIndependentValue("stuff", arg) + 1);
            data->writeIndependentValueToFile();
            break;
        case EVENT_R:
            // Recognised but without an effect: the script stays on this step.
            return;
        case EVENT_T:
            if (hero) {
                if (auto* passer = dynamic_cast<RandomPasserby*>(hero->partner)) passer->talkTag = arg;
            }
            break;
        case EVENT_D:
            data->setIndependentValue("event", arg, 1);
            data->writeIndependentValueToFile();
            break;
        case EVENT_M:
            musicEvent(arg);
            break;
        case EVENT_HA:
        case EVENT_GA:
        case EVENT_FA:
        case EVENT_EGA:
            animationEvent(kind, arg);
            break;
        case EVENT_SLEEP:
            sleepEvent();
            return;
        case EVENT_UPDATE:
            rebuildEvent();
            return;
        case EVENT_END:
            endingEvent();
            return;
        case EVENT_FOLLOWER:
            GameHero::follower = arg;
            data->setIndependentStringValue("basic", "follower", arg);
            data->setIndependentValue("basic", "follower_code", engine::lookup(followerCodes, arg).asInt());
            break;
        case EVENT_DFOLLOWER:
            GameHero::follower = "null";
            data->setIndependentStringValue("basic", "follower", "null");
            data->setIndependentValue("basic", "follower_code", 0);
            break;
        case EVENT_EG:
            visitorEvent(arg);
            break;
        case EVENT_DEG:
            if (visitor) visitor->sendAway();
            break;
        case EVENT_TP:
            travelEvent(arg);
            return;
        case EVENT_C:
            clockEvent(arg);
            break;
        case EVENT_ADD_IMG:
            addImageEvent(arg);
            break;
        case EVENT_DEL_IMG:
            if (getChildByName("demo")) removeChildByName("demo", true);
            break;
        case EVENT_CASE_END:
            caseEndEvent();
            return;
        default:
            break;
    }
    goOn();
}

void RegularScene::musicEvent(const std::string& arg) {
    if (DataManager::getInstance()->getGlobalValue("msc", 1) == 0) return;
    engine::Audio* audio = engine::Director::getInstance()->getAudio();
    if (arg == "stop") {
        TimeCounter::playMusic = true;
        audio->stopBackgroundMusic();
    } else {
        TimeCounter::playMusic = false;
        audio->playBackgroundMusic("music/" + arg + ".mp3", true);
    }
}

void RegularScene::clockEvent(const std::string& arg) {
    TimeCounter::setTime(std::atoi(arg.c_str()));
    DataManager* data = DataManager::getInstance();
    data->setIndependentValue("basic", "month", TimeCounter::gameTime.month);
    data->setIndependentValue("basic", "day", TimeCounter::gameTime.day);
    data->setIndependentValue("basic", "hour", TimeCounter::gameTime.hour);
    data->writeIndependentValueToFile();
    // Shown at once, also indoors, where no clock runs to redraw the corner.
    if (dateLabel) gameTimeUpdate(0);
}
