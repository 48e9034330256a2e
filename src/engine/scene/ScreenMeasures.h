// The visible width W, height H and origin (ox, oy) that a screen records when it is built: its
// interface places and sizes are fractions of H, horizontal places offsets from W/2 or the edges.
#pragma once

#include "engine/scene/Director.h"

namespace engine {

struct ScreenMeasures {
    float W = 0, H = 0, ox = 0, oy = 0;

    /// Records the director's visible size and origin as they are now.
    void measureScreen() {
        Director* director = Director::getInstance();
        const Size visible = director->getVisibleSize();
        const Vec2 origin = director->getVisibleOrigin();
        W = visible.width;
        H = visible.height;
        ox = origin.x;
        oy = origin.y;
    }
};

}  // namespace engine
