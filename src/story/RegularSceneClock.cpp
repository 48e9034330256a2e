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
    const int month = data->getIndependentValue("basic", "month");
    const int day = data->getIndependentValue("basic", "day");
    const int hour = data->getIndependentValue("basic", "hour");
    dateLabel = engine::Label::createWithTTF(dateText(month, day, hour, data->getCurLanguage()),
                                             "fonts/black.ttf", 0.06f * H);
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
    const auto& time = TimeCounter::gameTime;
    if (time.hour == shownHour) return;
    shownHour = time.hour;
    dateLabel->setString(
        dateText(time.month, time.day, time.hour, DataManager::getInstance()->getCurLanguage()));
}
