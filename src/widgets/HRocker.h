// The on-screen joystick: a background disc and a thumb that glides towards the finger, held
// inside a circle around the centre. The hero movement reads the thumb's displacement.
#pragma once

#include "engine/scene/Layer.h"

namespace engine {
class EventListenerTouchOneByOne;
class Sprite;
}  // namespace engine

class HRocker : public engine::Layer {
public:
    ENGINE_CREATE_FUNC(HRocker)
    static HRocker* HRockerWithCenter(const engine::Vec2& center, float radius, engine::Sprite* thumbImage,
                                      engine::Sprite* backgroundImage, bool followTouch);
    HRocker* initWithCenter(const engine::Vec2& center, float radius, engine::Sprite* thumbImage,
                            engine::Sprite* backgroundImage, bool followTouch);
    void Active();
    void Inactive();
    /// The unit vector from the centre towards the thumb's target; zero when they coincide.
    engine::Vec2 getDirection() const;
    /// The distance of the thumb's target from the centre, 0 to `radius`.
    float getVelocity() const;
    /// The thumb moves half of the way to its target, whatever the frame time.
    void updatePos(float dt);

    engine::EventListenerTouchOneByOne* touchListener = nullptr;
    engine::Vec2 centerPoint;
    engine::Vec2 currentPoint;
    bool active = false;
    float radius = 0;
    engine::Sprite* thumb = nullptr;
    bool followTouch = false;

protected:
    HRocker() = default;

private:
    bool touchBegan(const engine::Vec2& location);
    void touchMoved(const engine::Vec2& location);
    void touchEnded();
};
