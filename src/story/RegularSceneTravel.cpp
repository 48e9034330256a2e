// Moving the hero by the joystick, going through doors, leaving a scene and recording where the
// player is, and the touches of investigation mode.
#include <algorithm>

#include "app/SceneManager.h"
#include "characters/GameHero.h"
#include "characters/GeneralCharacter.h"
#include "characters/PasserbyManager.h"
#include "characters/RegularRole.h"
#include "data/DataManager.h"
#include "engine/audio/Audio.h"
#include "engine/files/FileUtils.h"
#include "engine/input/Touch.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"
#include "engine/skeleton/SkeletonFactory.h"
#include "engine/ui/Button.h"
#include "engine/ui/TouchGeometry.h"
#include "story/RegularScene.h"
#include "widgets/HRocker.h"
#include "widgets/TimeCounter.h"

// Leaves the scene for another one. The new hero position is stored first, then endScene tears
// this scene down and saves the clock, saveCurScene records the destination, and only then is the
// change asked for. heroX is a distance in the units of visibleWidth, not a fraction.
void RegularScene::travelTo(const std::string& sceneKey, float heroX) {
    heroPositionX = heroX;
    endScene();
    saveCurScene(sceneKey);
    SceneManager::getInstance()->changeScene(SceneManager::en_GameScene);
}

// Runs on the "hero_move" schedule, which conversations and investigations take off. A strong
// upward push looks for a door; otherwise the sideways offset picks walking, running or standing.
void RegularScene::hero_move(float) {
    const float W = visibleWidth, H = visibleHeight;
    engine::Node* joystick = uiLayer->getChildByName("joystick");
    if (!joystick || !hero) return;
    // The centre is read from the base picture once and kept; the thumb is read again on each
    // call, and their difference is the push.
    if (!stickCentreRead_) {
        if (engine::Node* bg = joystick->getChildByName("bg")) {
            stickCentre_ = bg->getPosition();
            stickCentreRead_ = true;
        }
    }
    if (engine::Node* sp = joystick->getChildByName("sp")) stickThumbPos = sp->getPosition();
    stickOffset = stickThumbPos - stickCentre_;
    const float dx = stickOffset.x, dy = stickOffset.y;

    // This test comes before the sideways ones, so a steep diagonal push also counts as trying a
    // door.
    if (dy > 0.09f * H) {
        const float x = hero->profile.position.x;
        for (const engine::DataValue& value : engine::lookup(sceneData, "channel").asList()) {
            const engine::DataMap& channel = value.asMap();
            // A door out of reach, shut or without a usable destination is passed over, and the
            // next one gets its chance.
            if (!doorInReach(channel, x) || !doorOpen(channel)) continue;
            std::string sceneKey;
            float fraction = 0;
            if (!splitDestination(engine::lookup(channel, "des").asString(), sceneKey, fraction)) continue;
            // The first open door in reach wins.
            travelTo(sceneKey, fraction * W);
            // The scene has been torn down by now, so neither the loop nor the walking code below
            // may go on.
            return;
        }
        // Without a door the hero keeps the state and speed he was last given.
        return;
    }

    const float ady = std::abs(dy);
    // With H at 1000, an offset of 41 to 89 walks and one of 90 or more runs. The push must also
    // be more sideways than vertical: dx 60 with dy 30 walks right, while dx 60 with dy -70 stops
    // him.
    if (dx > 0.04f * H && dx < 0.09f * H) {
        hero->speed = 1.0f;
        if (ady < dx)
            hero->setState(1, false);
        else
            hero->stopAction();
    } else if (dx >= 0.09f * H) {
        hero->speed = 2.0f;
        if (ady < dx)
            hero->setState(2, false);
        else
            hero->stopAction();
    } else if (dx > -0.09f * H && dx < -0.04f * H) {
        hero->speed = 1.0f;
        if (ady < -dx)
            hero->setState(1, true);
        else
            hero->stopAction();
    } else if (dx <= -0.09f * H) {
        hero->speed = 2.0f;
        if (ady < -dx)
            hero->setState(2, true);
        else
            hero->stopAction();
    } else {
        hero->stopAction();
    }
}

// Looks the key up within the current area, which stays as it is: the area's map gives the path,
// and its nested "code" map gives the number. All three values go out in one write.
void RegularScene::saveCurScene(const std::string& sceneKey) {
    const engine::DataMap paths = engine::FileUtils::getInstance()->getValueMapFromFile("scene/path.xml");
    const engine::DataMap& area = engine::lookup(paths, SceneManager::curScene).asMap();
    SceneManager::curScenePath = engine::lookup(area, sceneKey).asString();
    DataManager* data = DataManager::getInstance();
    data->setIndependentStringValue("basic", "scene", SceneManager::curScene);
    data->setIndependentStringValue("basic", "path", SceneManager::curScenePath);
    data->setIndependentValue("basic", "area",
                              engine::lookup(engine::lookup(area, "code").asMap(), sceneKey).asInt());
    data->writeIndependentValueToFile();
}

// Callbacks are stopped before the characters are disposed of, so that no scheduled step runs on
// them. The shared skeleton data is cleared last, once the characters are gone.
void RegularScene::endScene() {
    ended = true;
    if (continueButton) continueButton->setTouchEnabled(false);
    unscheduleAllCallbacks();
    if (hero) {
        hero->unscheduleUpdate();
        hero->disposeCharacter();
    }
    if (questionMenu) {
        // Balances the retain in sceneUI.
        questionMenu->release();
        questionMenu = nullptr;
    }
    if (passerbyManager) {
        passerbyManager->disposePasserby();
        passerbyManager->release();
        passerbyManager = nullptr;
    }
    while (!roles.empty()) {
        RegularRole* role = roles.back();
        role->unscheduleUpdate();
        role->disposeCharacter();
        roles.pop_back();
    }
    if (visitor) {
        visitor->unscheduleUpdate();
        visitor->disposeCharacter();
    }
    GeneralCharacter::characterFactory->clear();
    // This flag is static and outlives the scene, so it has to be reset along with the cleared
    // factory.
    PasserbyManager::skeletonsLoaded = false;
    if (realTime) {
        DataManager* data = DataManager::getInstance();
        data->setIndependentValue("basic", "day", TimeCounter::gameTime.day);
        data->setIndependentValue("basic", "hour", TimeCounter::gameTime.hour);
        data->setIndependentValue("basic", "month", TimeCounter::gameTime.month);
        data->writeIndependentValueToFile();
    }
    engine::Audio* audio = engine::Director::getInstance()->getAudio();
    if (audio->isBackgroundMusicPlaying()) audio->stopBackgroundMusic();
}

// Claiming the touch is what brings its end to onCheckEnded.
bool RegularScene::onCheckBegan(engine::Touch*, engine::Event*) {
    return true;
}

void RegularScene::onCheckEnded(engine::Touch* touch, engine::Event*) {
    // Where the touch meets the world layer's plane, as its camera shows it (the layer may still
    // be easing back from a conversation's close-up).
    engine::Vec2 p;
    if (!engine::TouchGeometry::pointOnNodePlane(worldLayer, touch->getLocation(), &p)) return;
    // Where areas overlap, the first in the list wins. A touch that hits none changes nothing, and
    // the investigation goes on.
    for (const auto& area : checkAreas) {
        if (!area->rect.containsPoint(p)) continue;
        chooseCheckArea(area.get());
        return;
    }
}

// Only notes the text and sends the hero walking; the script is not started here, which is why
// onCancel can still call it off.
void RegularScene::chooseCheckArea(namedRect* area) {
    scriptInfo.scriptKey = area->textKey;
    if (hero) {
        hero->targetRange = area->rect;
        hero->walkingToRange = true;
    }
    if (follower) {
        follower->engaged = true;
        follower->unsettled = true;
    }
}

void namedRect::placeIn(engine::Node* worldLayer) {
    setAnchorPoint(engine::Vec2(0, 0));
    setPosition(rect.origin);
    setContentSize(rect.size);
    // Placing an area again updates its position and size without adding it twice.
    if (!getParent()) worldLayer->addChild(this);
}

bool namedRect::describeControl(engine::ControlInfo& info) const {
    if (!getParent() || !isVisibleInTree()) return false;
    const engine::Rect seen = engine::TouchGeometry::worldRect(this);
    const engine::Vec2 origin = engine::Director::getInstance()->getVisibleOrigin();
    const engine::Size size = engine::Director::getInstance()->getVisibleSize();
    const engine::Rect screen(origin.x, origin.y, size.width, size.height);
    // The centre decides whether an area counts as on screen. On a screen 1000 wide, one seen from
    // 800 to 1100 is reported cropped to 800 to 1000, while one from 900 to 1200 is refused.
    if (!screen.containsPoint(engine::Vec2(seen.getMidX(), seen.getMidY()))) return false;
    const float x0 = std::max(seen.getMinX(), screen.getMinX()),
                x1 = std::min(seen.getMaxX(), screen.getMaxX());
    const float y0 = std::max(seen.getMinY(), screen.getMinY()),
                y1 = std::min(seen.getMaxY(), screen.getMaxY());
    info.kind = "check_area";
    info.title.clear();
    info.enabled = true;
    info.rect = engine::Rect(x0, y0, x1 - x0, y1 - y0);
    return true;
}

bool namedRect::activateControl() {
    if (!getParent() || !onChosen) return false;
    // Keeps the area alive until the callback returns, even if the callback takes it out of the
    // tree.
    engine::RefPtr<namedRect> guard(this);
    onChosen(this);
    return true;
}
