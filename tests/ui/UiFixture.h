// A running scene to put widgets and menus in, and touches sent the way the platform sends them.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Widget.h"

namespace uitest {

using namespace engine;

class UiFixture : public ::testing::Test {
protected:
    void SetUp() override {
        scene = Scene::create();
        Director::getInstance()->runWithScene(scene);
    }
    void TearDown() override {
        Director::getInstance()->reset();
        AutoreleasePool::getInstance().drain();
    }

    EventDispatcher* input() { return Director::getInstance()->getEventDispatcher(); }
    void tap(const Vec2& p) {
        input()->touchBegan(p);
        input()->touchEnded(p);
    }
    /// Down at `from`, `steps` moves in a straight line, up at `to`, one frame after each move.
    void drag(const Vec2& from, const Vec2& to, int steps = 10) {
        input()->touchBegan(from);
        for (int i = 1; i <= steps; ++i) {
            input()->touchMoved(from + (to - from) * (float(i) / float(steps)));
            frame();
        }
        input()->touchEnded(to);
    }
    void frame(int count = 1) {
        for (int i = 0; i < count; ++i) Director::getInstance()->stepLogic(1.0f / 60);
    }

    /// A listener below every control that records whether a touch fell through to it.
    void listenBelow() {
        auto* listener = EventListenerTouchOneByOne::create();
        listener->onTouchBegan = [this](Touch*, Event*) {
            ++fellThrough;
            return false;
        };
        input()->addEventListenerWithFixedPriority(listener, 1);
    }

    Scene* scene = nullptr;
    int fellThrough = 0;
};

/// Records a widget's touch events as a string such as "BME" (began, moved, ended, cancelled: C).
inline void recordTouches(Widget* widget, std::string* out) {
    widget->addTouchEventListener([out](Ref*, TouchEventType type) {
        static const char kLetters[] = {'B', 'M', 'E', 'C'};
        out->push_back(kLetters[int(type)]);
    });
}

}  // namespace uitest
