// The joystick's touch handling and thumb easing.
#include "widgets/HRocker.h"

#include <cassert>

#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/input/Touch.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"

namespace {
// Turns touches into a direction and a distance from a centre point. The touch handlers only set
// `currentPoint`, the target; `updatePos` then eases the thumb sprite towards it frame by frame.
// `getDirection` and `getVelocity` read the target, so they answer the finger at once and don't
// lag with the sprite. With `followTouch` the stick is hidden until a touch, which becomes its new
// centre.
const char* const kUpdateKey = "updatePos";
}

HRocker* HRocker::HRockerWithCenter(const engine::Vec2& center, float radius, engine::Sprite* thumbImage,
                                    engine::Sprite* backgroundImage, bool followTouch) {
    HRocker* rocker = create();
    if (!rocker) return nullptr;
    return rocker->initWithCenter(center, radius, thumbImage, backgroundImage, followTouch);
}

HRocker* HRocker::initWithCenter(const engine::Vec2& center, float radius_, engine::Sprite* thumbImage,
                                 engine::Sprite* backgroundImage, bool followTouch_) {
    assert(thumbImage && backgroundImage && "HRocker needs its thumb and background images");
    followTouch = followTouch_;
    active = false;
    radius = radius_;
    // With `followTouch` the `center` argument is not used: the first touch sets the centre.
    centerPoint = followTouch ? engine::Vec2(0, 0) : center;
    currentPoint = centerPoint;
    thumb = thumbImage;
    thumb->setPosition(centerPoint);
    backgroundImage->setPosition(centerPoint);
    // `touchBegan` finds the background again by this tag, so the two numbers must match.
    backgroundImage->setTag(88);
    backgroundImage->setOpacity(100);
    addChild(backgroundImage, 0, "bg");
    addChild(thumb, 0, "sp");
    if (followTouch) setVisible(false);
    Active();
    return this;
}

void HRocker::Active() {
    // A second call would schedule and listen twice, so it does nothing until `Inactive` has run.
    if (active) return;
    active = true;
    schedule([this](float dt) { updatePos(dt); }, kUpdateKey);
    touchListener = engine::EventListenerTouchOneByOne::create();
    touchListener->setSwallowTouches(true);
    touchListener->onTouchBegan = [this](engine::Touch* t, engine::Event*) {
        return touchBegan(t->getLocation());
    };
    touchListener->onTouchMoved = [this](engine::Touch* t, engine::Event*) { touchMoved(t->getLocation()); };
    touchListener->onTouchEnded = [this](engine::Touch*, engine::Event*) { touchEnded(); };
    touchListener->onTouchCancelled = [this](engine::Touch*, engine::Event*) { touchEnded(); };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        touchListener, this);
}

void HRocker::Inactive() {
    if (!active) return;
    active = false;
    unschedule(kUpdateKey);
    engine::Director::getInstance()->getEventDispatcher()->removeEventListener(touchListener);
    // The pointer is dropped with the registration; the next `Active` makes a new listener.
    touchListener = nullptr;
}

engine::Vec2 HRocker::getDirection() const {
    return (currentPoint - centerPoint).normalized();
}

float HRocker::getVelocity() const {
    return centerPoint.distance(currentPoint);
}

void HRocker::updatePos(float /*dt*/) {
    engine::Vec2 at = thumb->getPosition();
    // A gap of 80 shrinks to 40, 20, then 10 on successive calls.
    thumb->setPosition(at + (currentPoint - at) * 0.5f);
}

bool HRocker::touchBegan(const engine::Vec2& location) {
    if (!active) return false;
    setVisible(true);
    engine::Vec2 point = convertToNodeSpace(location);
    // A fixed stick takes touches up to and including its rim; a following one takes them
    // anywhere.
    if (!followTouch && point.distance(centerPoint) > radius) return false;
    currentPoint = point;
    if (followTouch) {
        centerPoint = point;
        // The thumb jumps here instead of easing, or it would glide in from the previous touch's
        // place.
        thumb->setPosition(point);
        if (engine::Node* background = getChildByTag(88)) background->setPosition(point);
    }
    return true;
}

void HRocker::touchMoved(const engine::Vec2& location) {
    engine::Vec2 point = convertToNodeSpace(location);
    if (point.distance(centerPoint) > radius) {
        // Beyond the rim the target keeps the finger's direction but stops at `radius`. With
        // centre (100, 100), radius 50 and the finger at (180, 160), the offset (80, 60) becomes
        // (40, 30) and the target (140, 130).
        currentPoint = centerPoint + (point - centerPoint).normalized() * radius;
    } else {
        currentPoint = point;
    }
}

void HRocker::touchEnded() {
    // Direction and velocity fall to zero at once, while a visible thumb still eases back.
    currentPoint = centerPoint;
    if (followTouch) setVisible(false);
}
