// A passer-by's placement, waiting and walking.
#include "characters/RandomPasserby.h"

#include "characters/PasserbyManager.h"
#include "engine/skeleton/ArmatureDisplay.h"

RandomPasserby* RandomPasserby::create() {
    auto* passer = new RandomPasserby();
    passer->autorelease();
    return passer;
}

void RandomPasserby::drawWait() {
    const int r = PasserbyManager::drawRandom();
    // Ranges from -399 to 599: r = 730 gives 330, r = -250 gives -150.
    delay = r % 500 + 100;  // the remainder keeps the sign of r: a wrapped sum comes on at once
    wait = delay;
    // A delay of 330 leaves 30, so left; 275 leaves 75, so right; a negative delay is left every
    // time.
    facingLeft = delay % 100 < 50;
    if (!display) return;
    if (facingLeft) {
        display->setPositionX(rightStart);
        // Flips whatever scale is there, so it needs a newly built display: a second flip would
        // undo the first.
        display->setScaleX(display->getScaleX() * -1);
    } else {
        display->setPositionX(leftStart);
    }
}

void RandomPasserby::setupPasserby(float sceneLength) {
    const float w = display ? display->getBoundingBox().size.width : 0;
    leftStart = -w;
    rightStart = sceneLength + w;
    engaged = false;
    walking = false;
    onStage = false;
    drawWait();
    step = 2.0f;
}

void RandomPasserby::resetPasserby() {
    // `walking` is kept, so stepFrame does not start "walk" again: the new display must already be
    // playing it.
    onStage = false;
    drawWait();
}

void RandomPasserby::stepFrame(float /*dt*/) {
    if (!display) return;
    if (wait > 0) {
        --wait;
    } else if (!onStage) {
        if (stage) stage->addChild(display, lane);
        display->setCameraMask(static_cast<unsigned short>(engine::CameraFlag::USER1), true);
        onStage = true;
    }
    if (engaged && onStage) {
        if (walking) {
            switchAnimation("steady");
            walking = false;
        }
    } else if (engaged || walking) {
        if (onStage) moveDisplayX(facingLeft ? -step : step);
    } else {
        // After a talk this frame only restarts the animation; movement resumes on the next.
        // During the wait it sets `walking` early, but the display stays put until `onStage`.
        walking = true;
        switchAnimation("walk");
    }
}

std::string RandomPasserby::getTalkTag(const std::string& stuffId) {
    return stuffId.empty() ? talkTag : getReactList(stuffId);
}

std::string RandomPasserby::getReactList(const std::string& stuffId) {
    return reactionFrom(reactKey, stuffId);
}
