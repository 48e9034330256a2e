// Story scene state: the fields' starting values, the follower codes, the event-name table and
// the month names.
#include "story/RegularScene.h"

#include <cstdio>
#include <cstdlib>

#include "characters/GameHero.h"
#include "characters/PasserbyManager.h"
#include "characters/RegularRole.h"
#include "engine/scene/Menu.h"
#include "engine/ui/Button.h"
#include "widgets/StuffLibrary.h"
#include "widgets/TimeCounter.h"

int RegularScene::charaLock = 1;
float RegularScene::heroPositionX = 0;
bool RegularScene::realTime = false;
bool RegularScene::stickCentreRead_ = false;
engine::Vec2 RegularScene::stickCentre_;

void RegularScene::resetSharedState() {
    charaLock = 1;
    heroPositionX = 0;
    realTime = false;
    GameHero::follower.clear();
    StuffLibrary::showStuff.clear();
    TimeCounter::playMusic = true;
    PasserbyManager::skeletonsLoaded = false;
}

const char* const RegularScene::kEventNames[EVENT_KIND_COUNT] = {
    "event_q",      "event_is",  "event_rs",       "event_r",         "event_t",       "event_d",
    "event_m",      "event_ha",  "event_ga",       "event_fa",        "event_ega",     "event_sleep",
    "event_update", "event_end", "event_follower", "event_dfollower", "event_eg",      "event_deg",
    "event_tp",     "event_c",   "event_add_img",  "event_del_img",   "event_case_end"};

RegularScene::RegularScene() {
    followerCodes["null"] = 0;
    followerCodes["reporter"] = 1;
    followerCodes["xiameng"] = 2;
    for (int kind = 0; kind < EVENT_KIND_COUNT; ++kind) eventKinds[kEventNames[kind]] = kind;
    // Entry 0 is a placeholder so that month numbers 1 to 12 index the list directly.
    monthNames.push_back(0);
    for (const char* name : TimeCounter::kMonthNames) monthNames.push_back(name);
}

RegularScene::~RegularScene() {
    // The scene's own references on the nodes it keeps off the tree between uses (the scene's
    // end gives up the menu's and the manager's early).
    if (questionMenu) questionMenu->release();
    if (cancelButton) cancelButton->release();
    if (visitor) visitor->release();
    if (passerbyManager) {
        passerbyManager->disposePasserby();
        passerbyManager->release();
    }
}

void RegularScene::splitEvent(const std::string& step, std::string& name, std::string& arg) {
    const auto colon = step.find(':');
    if (colon == std::string::npos) {
        name = step;
        arg = step;
    } else {
        name = step.substr(0, colon);
        arg = step.substr(colon + 1);
    }
}

bool RegularScene::splitDestination(const std::string& des, std::string& sceneKey, float& fraction) {
    const auto colon = des.find(':');
    if (colon == std::string::npos) return false;
    sceneKey = des.substr(0, colon);
    fraction = static_cast<float>(std::atof(des.c_str() + colon + 1));
    return true;
}

engine::Vec3 RegularScene::vecToGround(float x, float d) const {
    // 1.73 rather than the exact root of 3: the floor's slope is tuned to this value.
    return {originX + x, 0.3f * visibleHeight - d, 1.73f * d};
}

std::string RegularScene::dateText(int month, int day, int hour, int language) const {
    return TimeCounter::dateText(month, day, hour, language);
}
