// The save panel of the story scene: six slots, each saved into at once when touched.
#include "data/DataManager.h"
#include "engine/files/FileUtils.h"
#include "engine/scene/DrawNode.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItem.h"
#include "story/RegularScene.h"

namespace {
const char* const kFont = "fonts/black.ttf";

engine::Label* slotLabel(const std::string& text, float H) {
    return engine::Label::createWithTTF(text, kFont, 0.08f * H, engine::Size(), engine::TextHAlignment::LEFT);
}
}  // namespace

void RegularScene::initDataLayer() {
    const float W = visibleWidth, H = visibleHeight;
    dataLayer = engine::Layer::create();
    engine::DrawNode* backdrop = engine::DrawNode::create(2);
    backdrop->drawSolidRect(engine::Vec2(W / 2 - 0.4f * H, 0.04f * H),
                            engine::Vec2(W / 2 + 0.4f * H, 0.96f * H), engine::Color4F(0, 0, 0, 1));
    backdrop->setOpacity(100);
    dataLayer->addChild(backdrop);

    engine::Menu* menu = engine::Menu::create();
    const engine::DataMap uiText = DataManager::getInstance()->getUIText();
    engine::FileUtils* files = engine::FileUtils::getInstance();
    for (int slot = 1; slot <= 6; ++slot) {
        const bool used = files->isFileExist(files->getWritablePath() + DataManager::getSlotFileName(slot));
        const std::string text = used ? engine::lookup(uiText, "data0_0").asString() + std::to_string(slot)
                                      : engine::lookup(uiText, "data0_1").asString();
        engine::MenuItemLabel* item = engine::MenuItemLabel::create(
            slotLabel(text, H),
            [this](engine::Ref* sender) { dataCallBack(dynamic_cast<engine::Node*>(sender)); });
        item->setTag(slot);
        menu->addChild(item);
    }
    menu->setPosition(engine::Vec2(W / 2, H / 2));
    menu->alignItemsVertically();
    menu->setFocusRole(engine::FocusRole::PREFERRED);  // keys start on the first slot
    dataLayer->addChild(menu);
    dataLayer->setPositionY(-H);
}

void RegularScene::dataCallBack(engine::Node* item) {
    const int slot = item->getTag();
    // The atomic write replaces the old file in one step, so the slot is never left empty
    // between a delete and the new write. A save that failed leaves the file and the label as
    // they were; the player is told why.
    if (!DataManager::getInstance()->writeIndependentValueToSlot(slot)) return;
    auto* menuItem = static_cast<engine::MenuItemLabel*>(item);
    const engine::DataMap uiText = DataManager::getInstance()->getUIText();
    menuItem->setLabel(
        slotLabel(engine::lookup(uiText, "data0_0").asString() + std::to_string(slot), visibleHeight));
}
