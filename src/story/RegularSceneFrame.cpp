// The scene's per-frame logic: requests left in flags by other parts, the talk partner, the
// scene's ends and doors with the enter tip, and the camera.
#include "app/SceneManager.h"
#include "characters/GameHero.h"
#include "characters/PasserbyManager.h"
#include "characters/RandomPasserby.h"
#include "characters/RegularRole.h"
#include "data/DataManager.h"
#include "engine/action/InstantActions.h"
#include "engine/action/IntervalActions.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/skeleton/ArmatureDisplay.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/TouchGeometry.h"
#include "story/RegularScene.h"
#include "widgets/ShowText.h"
#include "widgets/StuffLibrary.h"

namespace {
// How much of the action buttons shows while a character stands under them.
constexpr uint8_t kSeeThroughOpacity = 110;
}  // namespace

// A door without a "conds" entry is open; otherwise DataManager decides from the list of
// conditions.
bool RegularScene::doorOpen(const engine::DataMap& channel) const {
    const engine::DataValue& conds = engine::lookup(channel, "conds");
    return conds.isNull() || DataManager::getInstance()->isConfirmed(conds.asList());
}

// Positions are counted in screen widths, not scene lengths, so they may exceed 1. With a width of
// 1000, pos 2.5 is in reach between 2400 and 2600, both limits excluded.
bool RegularScene::doorInReach(const engine::DataMap& channel, float x) const {
    const float pos = engine::lookup(channel, "pos").asFloat();
    return x > (pos - 0.1f) * visibleWidth && x < (pos + 0.1f) * visibleWidth;
}

// The order matters: requests left in flags are served first, then the talk partner is settled,
// then the scene's ends are tested, which may leave the scene and return early. Doors and camera
// come last and rely on the hero still being there.
void RegularScene::regularUpdate(float) {
    const float W = visibleWidth, H = visibleHeight;

    if (stuffLibrary && stuffLibrary->closeRequested) {
        // Cleared at once so that the slide starts a single time per request.
        stuffLibrary->closeRequested = false;
        stuffLibrary->runAction(engine::MoveBy::create(0.4f, engine::Vec2(0, H)));
        // The interface starts one screen below and rises together with the library, ending at 0
        // as the library leaves at the top.
        uiLayer->setPositionY(-H);
        uiLayer->runAction(engine::MoveBy::create(0.4f, engine::Vec2(0, H)));
        returnButton->setTouchEnabled(false);
        returnButton->setVisible(false);
    }

    if (hero && hero->arrivedAtPartner) {
        hero->arrivedAtPartner = false;
        scriptTalk();
    }

    if (hero && hero->arrivedAtRange) {
        hero->arrivedAtRange = false;
        // An investigated area has no talk partner. With lock 0 and no partner, the camera below
        // closes in on the hero alone.
        hero->partner = nullptr;
        charaLock = 0;
        const engine::DataList& lines = engine::lookup(scriptContent, scriptInfo.scriptKey).asList();
        if (!lines.empty()) {
            textBox->printText(lines, scriptInfo.stepIndex);
            // Moves past the line just printed, so that the next one is due when the player
            // continues.
            ++scriptInfo.stepIndex;
            textLayer->setVisible(true);
        }
        engine::EventDispatcher* dispatcher = engine::Director::getInstance()->getEventDispatcher();
        // The old listener is taken off before a new one is made; otherwise a touch could be
        // answered twice.
        if (tipListener) dispatcher->removeEventListener(tipListener);
        makeTipListener();
        // The joystick rests while the text plays.
        giveControlToScript();
        uiLayer->setLocalZOrder(2);
        uiLayer->setVisible(true);
        menuToggle->setTouchEnabled(true);
        if (checkListener) dispatcher->removeEventListener(checkListener);
        // Forgetting the removed listener keeps a later arrival from removing it again.
        checkListener = nullptr;
        if (cancelButton->getParent()) cancelButton->removeFromParent(true);
        leaveCheckAreas();
        // An area without text (no tag entry held) would leave a shown box that nothing can
        // continue; give control straight back instead.
        if (lines.empty()) endOfScript();
    }

    // Copied before the hero check, so it is kept current in a scene without a hero too.
    lineShown = textBox->finished;

    if (!hero) return;
    // Pairs the hero with a character whose bounding box overlaps his. Outside lock 1, or while
    // investigating, nothing changes, so a conversation keeps its partner even if the boxes part.
    auto meet = [&](GeneralCharacter* other, bool freeOnLoss) {
        if (charaLock != 1 || investigating) return;
        if (hero->display && other->display &&
            hero->display->getBoundingBox().intersectsRect(other->display->getBoundingBox())) {
            talkButton->setOpacity(255);
            hero->partner = other;
            other->partner = hero;
            textBox->speakerNames[1] = other->getName();
            textBox->speakerDisplays[1] = other->display;
        } else if (hero->partner == other) {
            hero->partner = nullptr;
            if (freeOnLoss) charaLock = 1;
        }
    };
    // When several characters overlap the hero, the last one tested wins, so a passer-by on stage
    // takes precedence over a role.
    for (RegularRole* role : roles) meet(role, true);
    if (passerbyManager) {
        for (RandomPasserby* passer : passerbyManager->passers)
            if (passer->onStage) meet(passer, false);
    }
    // The talk button is dimmed while there is nobody to talk to; meet() sets it back to 255.
    if (!hero->partner) talkButton->setOpacity(100);
    keepCharactersInSight();

    // The scene's ends.
    const float x = hero->profile.position.x;
    const engine::DataMap& regular = engine::lookup(sceneData, "regular").asMap();
    std::string margin;
    bool pastEnd = false;
    if (x < 0) {
        margin = engine::lookup(regular, "margin_left").asString();
        pastEnd = true;
    } else if (x > sceneLength) {
        margin = engine::lookup(regular, "margin_right").asString();
        pastEnd = true;
    }
    if (pastEnd) {
        std::string sceneKey;
        float fraction = 0;
        // The text "null" marks a closed end: the hero is sent back from the point he reached.
        // Positions 0 and sceneLength themselves still count as inside.
        if (margin == "null") {
            hero->bounceFromX = x;
            hero->bouncing = true;
        } else if (splitDestination(margin, sceneKey, fraction)) {
            // The characters are disposed of now; nothing below may touch them.
            travelTo(sceneKey, fraction * W);
            return;
        } else {
            // A margin without a destination acts as a closed end.
            hero->bounceFromX = x;
            hero->bouncing = true;
        }
    }

    // Doors and the enter tip.
    bool anyInReach = false;
    for (const engine::DataValue& value : engine::lookup(sceneData, "channel").asList()) {
        const engine::DataMap& channel = value.asMap();
        // The lock is part of the test, so the tip also disappears when a conversation begins in
        // front of a door.
        if (doorInReach(channel, x) && doorOpen(channel) && charaLock == 1) anyInReach = true;
    }
    // The flag makes this run on the change only; without it a new label would be added on every
    // frame in reach.
    if (anyInReach && !enterTipShown) {
        enterTipShown = true;
        const int language = DataManager::getInstance()->getCurLanguage();
        std::string text;
        if (language == 0) text = "Enter here";
        if (language == 1) text = "由此可进入";
        engine::Label* tip = engine::Label::createWithTTF(text, "fonts/black.ttf", 0.08f * H);
        tip->setPosition(engine::Vec2(W / 2, 0.8f * H));
        tip->enableShadow(engine::Color4B(166, 166, 166, 255), engine::Size(-2, -2), 0);
        // Starts invisible because the cycle begins with a fade in. One round takes 2 seconds: 0.8
        // in, 0.4 standing, 0.8 out.
        tip->setOpacity(0);
        uiLayer->addChild(tip, 2, "enterTip");
        tip->runAction(engine::RepeatForever::create(engine::Sequence::create(
            {engine::FadeIn::create(0.8f), engine::DelayTime::create(0.4f), engine::FadeOut::create(0.8f)})));
    } else if (!anyInReach && enterTipShown) {
        enterTipShown = false;
        uiLayer->removeChildByName("enterTip", true);
    }

    // The camera stands still; the world layer moves.
    if (charaLock == 1) {
        heroScreenX = x + worldLayer->getPositionX();
        if (heroScreenX != W / 2) {
            // The hero is eased towards the middle by a fiftieth of his distance per frame. On a
            // screen 1000 wide, a hero seen at 700 gives d = 200 and a step of 4. Under 0.1 the
            // layer snaps into place, as the easing alone would only creep closer.
            const float d = heroScreenX - W / 2;
            if (d > -0.1f && d < 0.1f) {
                worldLayer->setPositionX(W / 2 - x);
            } else {
                cameraStep = d / 50;
                worldLayer->setPositionX(worldLayer->getPositionX() - cameraStep);
            }
        }
        // Keeps the view inside the scene. With a width of 1000 and a scene of 3000, the layer
        // stays between -2000 and 0, so near an end the hero leaves the middle.
        if (worldLayer->getPositionX() > 0)
            worldLayer->setPositionX(0);
        else if (worldLayer->getPositionX() < W - sceneLength)
            worldLayer->setPositionX(W - sceneLength);
        // Undoes the height and depth left by the close-up below, with the same easing and a snap
        // to 0 once within 0.01.
        const float y = worldLayer->getPositionY();
        if (y != 0) worldLayer->setPositionY(std::abs(y) > 0.01f ? y - y / 50 : 0);
        const float z = worldLayer->getPositionZ();
        if (z != 0) worldLayer->setPositionZ(std::abs(z) > 0.01f ? z - z / 50 : 0);
    } else if (charaLock == 0) {
        // The close-up centres on the midpoint of the pair: hero at 600 and partner at 800 give
        // 700, so on a screen 1000 wide the layer heads for -200.
        const float focus = hero->partner ? (x + hero->partner->profile.position.x) / 2 : x;
        const engine::Vec3 target(W / 2 - focus, -0.12f * H, H / 3);
        const engine::Vec3 position = worldLayer->getPosition3D();
        // Depth alone decides when the move is over; the layer is then set exactly on target in
        // all three axes.
        if (std::abs(position.z - target.z) > 0.01f)
            worldLayer->setPosition3D(position + (target - position) / 50);
        else
            worldLayer->setPosition3D(target);
    }
}

void RegularScene::keepCharactersInSight() {
    // At the end of a room the camera stops and the hero walks on under the buttons: they let
    // him (and the follower behind him) show through rather than hide him.
    bool covered = false;
    for (GeneralCharacter* character :
         {static_cast<GeneralCharacter*>(hero), static_cast<GeneralCharacter*>(follower)}) {
        if (!character || !character->display) continue;
        // Characters live in the moving world layer and buttons in the interface, so both are
        // converted to world rectangles before comparison.
        const engine::Rect body =
            engine::TouchGeometry::worldRect(character->display, character->display->getArmatureRect());
        for (engine::Button* button : {talkButton, investigateButton, continueButton})
            if (button->isVisible() && engine::TouchGeometry::worldRect(button).intersectsRect(body))
                covered = true;
    }
    // Set anew on each call, so the buttons turn solid again once nobody stands under them. A
    // hidden button does not count as covering.
    actionButtons->setOpacity(covered ? kSeeThroughOpacity : 255);
}
