// The save panel of the story scene: six slots, each with what it holds under it; touching an
// empty one saves into it at once, a used one after the player says yes. F5 and F9 save into and
// load from a seventh slot that the six never show.
#include "app/SceneManager.h"
#include "data/DataManager.h"
#include "engine/files/FileUtils.h"
#include "engine/scene/DrawNode.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItem.h"
#include "story/RegularScene.h"
#include "widgets/ConfirmDialog.h"
#include "widgets/Notice.h"
#include "widgets/SlotSummary.h"

namespace {
const char* const kFont = "fonts/black.ttf";

engine::Label* slotLabel(const std::string& text, float H) {
    return engine::Label::createWithTTF(text, kFont, 0.08f * H, engine::Size(), engine::TextHAlignment::LEFT);
}

bool slotUsed(int slot) {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    return files->isFileExist(files->getWritablePath() + DataManager::getSlotFileName(slot));
}

std::string slotText(int slot) {
    DataManager* data = DataManager::getInstance();
    return slotUsed(slot) ? data->uiString("data0_0") + std::to_string(slot) : data->uiString("data0_1");
}
}  // namespace

void RegularScene::initDataLayer() {
    const float W = visibleWidth, H = visibleHeight;
    dataLayer = makePanelLayer(0.4f);

    engine::Menu* menu = engine::Menu::create();
    for (int slot = 1; slot <= 6; ++slot) {
        engine::MenuItemLabel* item = engine::MenuItemLabel::create(
            slotLabel(slotText(slot), H),
            [this](engine::Ref* sender) { dataCallBack(dynamic_cast<engine::Node*>(sender)); });
        item->setTag(slot);
        menu->addChild(item);
    }
    menu->setPosition(engine::Vec2(W / 2, H / 2));
    menu->alignItemsVertically();
    SlotSummary::showUnder(menu, H);
    menu->setFocusRole(engine::FocusRole::PREFERRED);  // keys start on the first slot
    dataLayer->addChild(menu, 0, "slots");
    dataLayer->setPositionY(-H);
}

void RegularScene::refreshSlotLabels() {
    auto* menu = dataLayer->getChildByName<engine::Menu>("slots");
    if (!menu) return;
    for (engine::MenuItem* item : menu->getItems())
        if (auto* labelItem = dynamic_cast<engine::MenuItemLabel*>(item))
            labelItem->setLabel(slotLabel(slotText(item->getTag()), visibleHeight));
    SlotSummary::showUnder(menu, visibleHeight);
}

void RegularScene::dataCallBack(engine::Node* item) {
    const int slot = item->getTag();
    if (!slotUsed(slot)) {
        saveIntoSlot(slot);
        return;
    }
    // Saving over a used slot loses what it held: the player is asked first.
    ConfirmDialog::ask(this, DataManager::getInstance()->uiString("ask_overwrite", std::to_string(slot)),
                       [this, slot] { saveIntoSlot(slot); });
}

void RegularScene::saveIntoSlot(int slot) {
    // The atomic write replaces the old file in one step, so the slot is never left empty
    // between a delete and the new write. A save that failed leaves the file and the label as
    // they were; the player is told why.
    if (!DataManager::getInstance()->writeIndependentValueToSlot(slot)) return;
    refreshSlotLabels();
}

bool RegularScene::quickSave() {
    DataManager* data = DataManager::getInstance();
    if (!data->writeIndependentValueToSlot(kQuickSlot)) return false;  // the player is told why
    Notice::show(data->uiString("quick_saved"));
    return true;
}

bool RegularScene::quickLoad() {
    DataManager* data = DataManager::getInstance();
    if (!slotUsed(kQuickSlot)) {
        Notice::show(data->uiString("quick_none"));
        return false;
    }
    // The quick save becomes the current game, written as the current slot so that the game goes
    // on where the six slots show it. One that does not read as saved plays nothing: the player
    // is told, and the game goes on as it was.
    engine::DataMap quick;
    if (!data->readSlotValues(kQuickSlot, &quick)) return false;
    const engine::DataMap before = data->getIndependentValueMap();
    DataManager::_independentValue = std::move(quick);
    if (!data->writeIndependentValueToFile()) {
        DataManager::_independentValue = before;
        return false;
    }
    Notice::show(data->uiString("quick_loaded"));
    playLoadedValues();
    return true;
}

void RegularScene::playLoadedValues() {
    DataManager* data = DataManager::getInstance();
    endScene();
    // As loading a slot from the title does: the stored location, the hero near its left end.
    heroPositionX = 0.2f * visibleWidth;
    SceneManager::curScene = data->getIndependentStringValue("basic", "scene");
    SceneManager::curScenePath = data->getIndependentStringValue("basic", "path");
    SceneManager::getInstance()->changeScene(SceneManager::en_GameScene);
}
