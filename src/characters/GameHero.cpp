// The hero's skeleton choice, state machine, automatic walks and evidence overlay.
#include "characters/GameHero.h"

#include "data/DataManager.h"
#include "engine/action/InstantActions.h"
#include "engine/action/IntervalActions.h"
#include "engine/files/FileUtils.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"
#include "engine/skeleton/ArmatureDisplay.h"
#include "widgets/StuffLibrary.h"

std::string GameHero::follower;

GameHero* GameHero::create() {
    auto* hero = new GameHero();
    hero->autorelease();
    return hero;
}

// The scene must have set the height and profile.position by now, because initCharacter scales and
// places the display from them. The skeleton data has to be loaded before the display is built
// from it.
bool GameHero::setUp() {
    engine::DataMap list =
        engine::FileUtils::getInstance()->getValueMapFromFile("db_resource/regular_chara_list.xml");
    // The first entry whose conditions hold, else the last entry without conditions.
    std::string name;
    // An entry without conditions only replaces the name and the loop goes on, while a conditional
    // one that holds ends it. With A (none), B (fails), C (none), D (holds) the result is D; were
    // D to fail too, it would be C.
    for (const engine::DataValue& value : engine::lookup(list, "main_character").asList()) {
        const engine::DataMap& entry = value.asMap();
        const engine::DataValue& conds = engine::lookup(entry, "conds");
        if (conds.isNull()) {
            name = engine::lookup(entry, "name").asString();
        } else if (DataManager::getInstance()->isConfirmed(conds.asList())) {
            name = engine::lookup(entry, "name").asString();
            break;
        }
    }
    profile.name = name;
    loadSkeleton(name);
    initCharacter(name, "steady");
    addChild(display);
    visibleWidth = engine::Director::getInstance()->getVisibleSize().width;
    facingLeft = false;
    scheduleUpdate();
    return true;
}

// The new facing counts at once, though the picture needs 0.2 s to turn. A state outside 0 to 2 is
// stored but starts no animation.
void GameHero::setState(int newState, bool faceLeft) {
    if (turning || newState == state) return;
    state = newState;
    if (faceLeft != facingLeft && display) turnAnimated(faceLeft);
    static const char* const kAnimations[] = {"steady", "walk", "run"};
    if (newState >= 0 && newState <= 2) switchAnimation(kAnimations[newState]);
}

// Unlike setState, this also works during a turn, which is left to finish.
void GameHero::stopAction() {
    if (state == 0) return;
    state = 0;
    switchAnimation("steady");
}

// The state is written directly because setState refuses calls during a turn and would animate the
// new facing. The walk is faded in only on entering state 1, so that repeated steps do not restart
// it.
void GameHero::closeToGuest(bool stepLeft) {
    if (!display) return;
    // An instant turn, which also ends a turn of setState still running the other way.
    faceNow(stepLeft);
    if (state != 1) {
        state = 1;
        switchAnimation("walk");
    }
    moveDisplayX(stepLeft ? -4.0f : 4.0f);
}

void GameHero::updateOverlay() {
    const std::string& shown = StuffLibrary::showStuff;
    if (!shown.empty() && !showingStuff) {
        // The arm plays on layer 2 and the body's animations on layer 0. As a fade-in replaces
        // only its own layer and group, the hero can walk while holding the item up.
        showState =
            display->fadeIn("show", 0.2f, 0, 2, "", engine::AnimationFadeOutMode::SAME_LAYER_AND_GROUP);
        showState->setResetToPose(false);
        showState->addBoneMask("right_upper_arm", true);
        engine::Sprite* item = engine::Sprite::create("stuff/" + shown + ".png");
        float imageHeight = item->getContentSize().height;
        if (imageHeight > 0) item->setScale(0.8f * height / imageHeight);
        item->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        engine::Rect rect = display->getArmatureRect();
        item->setPosition(0.68f * rect.size.width, 0.6f * rect.size.height);
        item->setOpacity(0);
        item->setFlippedX(true);
        item->setName("stuff");
        item->setCameraMask(static_cast<unsigned short>(engine::CameraFlag::USER1), true);
        display->addChild(item, 4);
        item->runAction(engine::FadeIn::create(0.2f));
        showingStuff = true;
    } else if (shown.empty() && showingStuff) {
        if (showState) showState->fadeOut(0.2f);
        showState.reset();
        display->removeChildByName("stuff", true);
        showingStuff = false;
    }
}

// d is how far the hero stands in front of the partner, and is negative when he is behind. The
// goal is half a height, give or take 4. With a height of 200 and a partner at 500 facing left, a
// hero at 300 has d = 200 and walks right in steps of 4 until 396, where d = 104 is no longer too
// far. When too near or behind, he walks the way the partner faces.
void GameHero::stepApproach() {
    if (!partner || !partner->display) {
        // Nobody to walk up to: give up the walk rather than wander.
        approaching = false;
        stopAction();
        return;
    }
    const float h = height;
    const float hx = display->getPositionX(), px = partner->display->getPositionX();
    const float d = partner->facingLeft ? px - hx : hx - px;
    if (d < h / 2 - 4) {
        closeToGuest(partner->facingLeft);
    } else if (d > h / 2 + 4) {
        closeToGuest(!partner->facingLeft);
    } else {
        setState(0, !partner->facingLeft);
        approaching = false;
        arrivedAtPartner = true;
    }
}

// At most one kind of movement runs per frame: the approach goes before the walk into a range,
// that before the bounce, and the player's own walking comes last. The overlay is updated first,
// so evidence appears and goes during automatic walks too.
void GameHero::stepFrame(float /*dt*/) {
    if (!display) return;
    updateOverlay();

    if (approaching) {
        stepApproach();
    } else if (walkingToRange) {
        // Both ends of the range count as inside. For a range from 300 to 360, a hero at 290 steps
        // to 294, 298 and 302, and stops there.
        const float x = display->getPositionX();
        if (x < targetRange.origin.x) {
            closeToGuest(false);
        } else if (x > targetRange.origin.x + targetRange.size.width) {
            closeToGuest(true);
        } else {
            setState(0, facingLeft);
            walkingToRange = false;
            arrivedAtRange = true;
        }
    } else if (bouncing) {
        // A start at or below 0 is the left end and sends him right; a positive one sends him
        // left. With a height of 200 he stops 96 units away, so from x = 40 with b = 0 he takes 14
        // steps.
        const float b = bounceFromX, h = height, x = display->getPositionX();
        if (b <= 0 && x - b < h / 2 - 4) {
            closeToGuest(false);
        } else if (b > 0 && b - x < h / 2 - 4) {
            closeToGuest(true);
        } else {
            setState(0, facingLeft);
            bouncing = false;
        }
    } else if (state > 0) {
        // The limits read profile.position, which moveDisplayX keeps equal to the display. With a
        // visible width of 960 the margin is 192, so in a scene 2000 wide he stops walking right
        // from 1808 on. The test comes before the move, so the last step may pass the limit by
        // less than its own length.
        const float margin = 0.2f * visibleWidth;
        if (!facingLeft) {
            if (!(edgeLimited && profile.position.x >= limitWidth - margin)) moveDisplayX(2 * speed);
        } else {
            if (!(edgeLimited && profile.position.x <= margin)) moveDisplayX(-2 * speed);
        }
    }
}
