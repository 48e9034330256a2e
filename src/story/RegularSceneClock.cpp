// The date and hour in the top-left corner, in the language's own format.
#include "data/DataManager.h"
#include "engine/scene/DrawNode.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "story/RegularScene.h"
#include "widgets/TimeCounter.h"

bool RegularScene::sceneDate() {
    DataManager* data = DataManager::getInstance();
    const float H = visibleHeight;
    // The assembly has read the slot's calendar (and run it on past midnight where needed).
    const TimeCounter::GameTime& time = TimeCounter::gameTime;
    shownHour = time.hour;
    shownDay = time.day;
    shownMonth = time.month;
    dateLabel = engine::Label::createWithTTF(
        dateText(time.month, time.day, time.hour, data->getCurLanguage()), "fonts/black.ttf", 0.06f * H);
    dateLabel->setPosition(engine::Vec2(0.25f * H, H - 0.07f * H));
    dateBox = engine::DrawNode::create(2);
    dateBox->drawSolidRect(engine::Vec2(0.02f * H, H - 0.02f * H), engine::Vec2(0.48f * H, H - 0.12f * H),
                           engine::Color4F(0, 0, 0, 1));
    dateBox->setOpacity(100);
    uiLayer->addChild(dateBox);
    uiLayer->addChild(dateLabel);
    return true;
}

void RegularScene::gameTimeUpdate(float) {
    // Redrawn on any change, not only of the hour: the clock event can move to the next day at
    // the same hour, and the first hour after arriving may be the hour shown before.
    const auto& time = TimeCounter::gameTime;
    if (time.hour == shownHour && time.day == shownDay && time.month == shownMonth) return;
    shownHour = time.hour;
    shownDay = time.day;
    shownMonth = time.month;
    dateLabel->setString(
        dateText(time.month, time.day, time.hour, DataManager::getInstance()->getCurLanguage()));
}
