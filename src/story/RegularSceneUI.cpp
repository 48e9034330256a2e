// The in-scene interface: the talk, investigate and continue buttons, the joystick, the menu
// toggle with its four options, the return and cancel buttons, the text box, and the handlers
// that move the scene between free walking, conversation, investigation, menu and panels.
#include <algorithm>
#include <initializer_list>

#include "app/SceneManager.h"
#include "characters/GameHero.h"
#include "characters/RegularRole.h"
#include "data/DataManager.h"
#include "engine/action/IntervalActions.h"
#include "engine/files/FileUtils.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/scene/Director.h"
#include "engine/scene/DrawNode.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"
#include "engine/skeleton/ArmatureDisplay.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"
#include "story/RegularScene.h"
#include "widgets/HRocker.h"
#include "widgets/ShowText.h"
#include "widgets/StuffLibrary.h"

namespace {
const char* const kFont = "fonts/black.ttf";
const float kSlide = 0.4f;

/// A button of the interface: title size is a fraction of the unscaled image height, scale a
/// fraction of the visible height.
engine::Button* makeButton(const std::string& normal, const std::string& pressed, const std::string& title,
                           float titleSize, float scale, float H, const std::function<void()>& onEnded) {
    engine::Button* button = engine::Button::create(normal, pressed);
    const float imageHeight = button->getContentSize().height;
    if (!title.empty()) {
        button->setTitleFontName(kFont);
        button->setTitleFontSize(titleSize * imageHeight);
        button->setTitleText(title);
    }
    if (imageHeight > 0) button->setScale(scale * H / imageHeight);
    button->addTouchEventListener([onEnded](engine::Ref*, engine::TouchEventType type) {
        if (type == engine::TouchEventType::ENDED) onEnded();
    });
    return button;
}

/// The square action buttons take a word of each language: one too long for the square
/// ("Investigate") is set smaller to fit.
void fitTitle(engine::Button* button) {
    const engine::Label* label = button->getTitleLabel();
    const float room = 0.84f * button->getContentSize().width;
    if (label && label->getContentSize().width > room)
        button->setTitleFontSize(button->getTitleFontSize() * room / label->getContentSize().width);
}

void slideUp(engine::Node* node, float H) {
    node->runAction(engine::MoveBy::create(kSlide, engine::Vec2(0, H)));
}

/// The interface pictures are drawn out to their edges (rings and drop shadows), so a button
/// flush with the screen's edge looks cut off, and under a phone's rounded corners it is. Moves
/// the group (buttons laid out together keep their spacing) so that all of it stands at least
/// `margin` inside `area`; nodes already inside stay where they are.
void keepInside(std::initializer_list<engine::Node*> group, const engine::Rect& area, float margin) {
    float minX = 0, minY = 0, maxX = 0, maxY = 0;
    bool first = true;
    for (engine::Node* node : group) {
        const engine::Rect box = node->getBoundingBox();
        minX = first ? box.getMinX() : std::min(minX, box.getMinX());
        minY = first ? box.getMinY() : std::min(minY, box.getMinY());
        maxX = first ? box.getMaxX() : std::max(maxX, box.getMaxX());
        maxY = first ? box.getMaxY() : std::max(maxY, box.getMaxY());
        first = false;
    }
    auto shift = [margin](float low, float high, float areaLow, float areaHigh) {
        if (low < areaLow + margin) return areaLow + margin - low;
        if (high > areaHigh - margin) return areaHigh - margin - high;
        return 0.0f;
    };
    const engine::Vec2 move(shift(minX, maxX, area.getMinX(), area.getMaxX()),
                            shift(minY, maxY, area.getMinY(), area.getMaxY()));
    for (engine::Node* node : group) node->setPosition(node->getPosition() + move);
}

void showAndEnable(engine::Button* button, bool on) {
    button->setVisible(on);
    button->setTouchEnabled(on);
}
}  // namespace

void RegularScene::giveControlToScript() {
    closeTipMenu();
    showAndEnable(talkButton, false);
    showAndEnable(investigateButton, false);
    showAndEnable(continueButton, true);
    unschedule("hero_move");
}

void RegularScene::makeTipListener() {
    tipListener = engine::EventListenerTouchOneByOne::create();
    tipListener->onTouchBegan = [this](engine::Touch* t, engine::Event* e) { return gameTipBegan(t, e); };
    tipListener->onTouchEnded = [this](engine::Touch* t, engine::Event* e) { gameTipEnded(t, e); };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(tipListener,
                                                                                                  this);
}

bool RegularScene::sceneUI() {
    DataManager* data = DataManager::getInstance();
    const float W = visibleWidth, H = visibleHeight, ox = originX, oy = originY;
    engine::DataMap uiText = data->getUIText();
    const int language = data->getCurLanguage();
    if (language == 0)
        scriptContent =
            engine::FileUtils::getInstance()->getValueMapFromFile("script/dialogue/scriptContent_en.xml");
    if (language == 1)
        scriptContent =
            engine::FileUtils::getInstance()->getValueMapFromFile("script/dialogue/scriptContent_zh.xml");

    menuToggle = engine::CheckBox::create("item/menu.png", "item/return.png");
    // Talk, investigate and continue are titled in the player's language; a language whose
    // interface texts have no such title keeps the Chinese one the buttons have always had.
    auto title = [&uiText](const char* key, const char* fallback) {
        const std::string text = engine::lookup(uiText, key).asString();
        return text.empty() ? std::string(fallback) : text;
    };
    talkButton =
        makeButton("item/square.png", "", title("talk", "谈话"), 0.4f, 0.2f, H, [this] { onTalk(); });
    investigateButton = makeButton("item/square.png", "", title("investigate", "调查"), 0.4f, 0.2f, H,
                                   [this] { onInvestigate(); });
    continueButton =
        makeButton("item/square.png", "", title("continue", "继续"), 0.4f, 0.2f, H, [this] { onContinue(); });
    for (engine::Button* action : {talkButton, investigateButton, continueButton}) fitTitle(action);
    cancelButton =
        makeButton("item/cancel_normal.png", "item/cancel_selected.png",
                   engine::lookup(uiText, "cancel").asString(), 0.5f, 0.16f, H, [this] { onCancel(); });
    cancelButton->setAnchorPoint(engine::Vec2(0.5f, 0));
    cancelButton->setPosition(engine::Vec2(ox + W / 2, oy));
    // The cancel button lives off the tree between investigations.
    cancelButton->retain();

    // The three action buttons share one holder, so that they can be drawn see-through over
    // the characters (RegularSceneFrame) without touching the talk button's own lit or dim look.
    actionButtons = engine::Node::create();
    uiLayer->addChild(actionButtons);
    talkButton->setPosition(engine::Vec2(ox + W - 0.32f * H, oy + 0.1f * H));
    actionButtons->addChild(talkButton);
    talkButton->setOpacity(100);
    investigateButton->setPosition(engine::Vec2(ox + W - 0.18f * H, oy + 0.32f * H));
    actionButtons->addChild(investigateButton);
    continueButton->setPosition(engine::Vec2(ox + W - 0.2f * H, oy + 0.2f * H));
    actionButtons->addChild(continueButton);
    continueButton->setVisible(false);
    continueButton->setTouchEnabled(false);
    const engine::Rect screen(ox, oy, W, H);
    const float margin = 0.02f * H;
    keepInside({talkButton, investigateButton}, screen, margin);
    keepInside({continueButton}, screen, margin);
    keepInside({cancelButton}, screen, margin);

    // Options are made in the order 0, 1, 3, 2 and stored in that order.
    const int optionOrder[4] = {0, 1, 3, 2};
    const float optionY[4] = {0.8f, 0.6f, 0.4f, 0.2f};
    for (int i = 0; i < 4; ++i) {
        const int option = optionOrder[i];
        engine::Button* button =
            makeButton("item/button_normal.png", "item/button_selected.png",
                       engine::lookup(uiText, "select" + std::to_string(option)).asString(), 0.5f, 0.2f, H,
                       [this, option] { onSelect(option); });
        button->setPosition(engine::Vec2(ox + W / 2, oy + optionY[option] * H));
        keepInside({button}, screen, margin);
        selectButtons[i] = button;
        selectLayer->addChild(button);
    }

    returnButton = makeButton("item/return.png", "", "", 0, 0.2f, H, [this] { onReturn(); });
    returnButton->setPosition(engine::Vec2(ox + W - 0.1f * H, oy + 0.9f * H));
    keepInside({returnButton}, screen, margin);
    returnButton->setTouchEnabled(false);
    returnButton->setVisible(false);
    addChild(returnButton, 3);

    stuffLibrary = StuffLibrary::create();
    stuffLibrary->setPositionY(-H);
    addChild(stuffLibrary, 3);
    initDataLayer();
    addChild(dataLayer, 3);
    selectLayer->setPositionY(-H);
    addChild(selectLayer, 3);

    const float toggleHeight = menuToggle->getContentSize().height;
    if (toggleHeight > 0) menuToggle->setScale(0.2f * H / toggleHeight);
    menuToggle->setPosition(engine::Vec2(ox + W - 0.1f * H, oy + 0.9f * H));
    keepInside({menuToggle}, screen, margin);
    menuToggle->addEventListener([this](engine::Ref*, engine::CheckBoxEventType type) {
        onMenuToggle(type == engine::CheckBoxEventType::SELECTED);
    });
    uiLayer->addChild(menuToggle);

    questionMenu = engine::Menu::create();
    questionMenu->retain();

    engine::Sprite* thumb = engine::Sprite::create("item/circle.png");
    if (thumb->getContentSize().height > 0) thumb->setScale(0.16f * H / thumb->getContentSize().height);
    engine::Sprite* base = engine::Sprite::create("item/circle.png");
    if (base->getContentSize().height > 0) base->setScale(0.24f * H / base->getContentSize().height);
    HRocker* joystick =
        HRocker::HRockerWithCenter(engine::Vec2(ox + 0.2f * H, oy + 0.2f * H), 0.12f * H, thumb, base, false);
    uiLayer->addChild(joystick, 0, "joystick");
    schedule([this](float dt) { hero_move(dt); }, "hero_move");

    // The keyboard and controller reach these through keys of their own (RegularSceneKeys), so
    // the focus keeps to menus, panels, questions, tips and check areas, and the arrows walk.
    for (engine::Node* ownKeys : std::initializer_list<engine::Node*>{
             talkButton, investigateButton, continueButton, menuToggle, cancelButton})
        ownKeys->setFocusRole(engine::FocusRole::SKIP);
    selectLayer->setFocusRole(engine::FocusRole::SCOPE);

    makeTipListener();
    makeKeyListener();
    addChild(uiLayer, 2);
    return true;
}

bool RegularScene::sceneText() {
    const float W = visibleWidth, H = visibleHeight;
    textBackdrop = engine::DrawNode::create(2);
    textBackdrop->drawSolidRect(engine::Vec2(W / 2 - 0.56f * H, 0.06f * H),
                                engine::Vec2(W / 2 + 0.56f * H, 0.36f * H), engine::Color4F(0, 0, 0, 1));
    textBackdrop->setOpacity(100);
    textLayer->addChild(textBackdrop, 0);

    textBox = ShowText::create();
    textBox->setBothPosition(engine::Vec2(W / 2 - 0.48f * H, 0.28f * H), engine::Vec2(W / 2, 0.16f * H));
    if (hero) {
        textBox->speakerNames[0] = hero->getName();
        textBox->speakerDisplays[0] = hero->display;
    }
    if (follower) {
        textBox->speakerNames[2] = follower->getName();
        textBox->speakerDisplays[2] = follower->display;
    }
    textLayer->addChild(textBox, 1);
    textLayer->setVisible(false);
    return true;
}

void RegularScene::onTalk() {
    if (textLayer->isVisible() || !hero || !hero->partner) return;
    hero->partner->engaged = true;
    scriptInfo.scriptKey = hero->partner->getTalkTag(StuffLibrary::showStuff);
    charaLock = 0;
    if (follower) {
        follower->engaged = true;
        follower->unsettled = true;
    }
    hero->approaching = true;
    giveControlToScript();
}

void RegularScene::onInvestigate() {
    closeTipMenu();
    menuToggle->setTouchEnabled(false);
    talkButton->setTouchEnabled(false);
    investigateButton->setTouchEnabled(false);
    unschedule("hero_move");
    engine::EventDispatcher* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    if (tipListener) dispatcher->removeEventListener(tipListener);
    tipListener = nullptr;
    uiLayer->setLocalZOrder(-2);
    uiLayer->setVisible(false);
    checkListener = engine::EventListenerTouchOneByOne::create();
    checkListener->setSwallowTouches(true);
    checkListener->onTouchBegan = [this](engine::Touch* t, engine::Event* e) { return onCheckBegan(t, e); };
    checkListener->onTouchEnded = [this](engine::Touch* t, engine::Event* e) { onCheckEnded(t, e); };
    dispatcher->addEventListenerWithSceneGraphPriority(checkListener, this);
    investigating = true;
    addChild(cancelButton, 2);
    // The areas join the focus while the player looks for one.
    for (const auto& area : checkAreas) area->placeIn(worldLayer);
}

void RegularScene::leaveCheckAreas() {
    for (const auto& area : checkAreas)
        if (area->getParent()) area->removeFromParent(false);
}

void RegularScene::onCancel() {
    // Back also calls off a walk to an area already touched: its text must not play after it.
    if (hero && (hero->walkingToRange || hero->arrivedAtRange)) {
        hero->walkingToRange = false;
        hero->arrivedAtRange = false;
        hero->stopAction();
    }
    if (follower) follower->engaged = false;
    menuToggle->setTouchEnabled(true);
    uiLayer->setLocalZOrder(2);
    uiLayer->setVisible(true);
    talkButton->setTouchEnabled(true);
    investigateButton->setTouchEnabled(true);
    schedule([this](float dt) { hero_move(dt); }, "hero_move");
    investigating = false;
    engine::EventDispatcher* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    if (checkListener) dispatcher->removeEventListener(checkListener);
    checkListener = nullptr;
    cancelButton->removeFromParent(true);
    leaveCheckAreas();
    makeTipListener();
}

void RegularScene::onContinue() {
    if (textLayer->isVisible() && lineShown) scriptTalk();
}

void RegularScene::onMenuToggle(bool selected) {
    if (selected) {
        closeTipMenu();
        selectLayer->setPositionY(-visibleHeight);
    }
    slideUp(selectLayer, visibleHeight);
}

void RegularScene::fillStuffList() {
    auto* list = stuffLibrary->getChildByName<engine::ListView>("stuff_list");
    if (!list) return;
    list->removeAllItems();
    stuffLibrary->fillList();
    // Items gained since the scene began widen the strip, so every entry can be scrolled to.
    stuffLibrary->updateInnerWidth();
    stuffLibrary->refreshChosen();
}

void RegularScene::onSelect(int option) {
    const float H = visibleHeight;
    switch (option) {
        case 0:
            endScene();
            SceneManager::getInstance()->changeScene(SceneManager::en_MapSelection);
            break;
        case 1:
            closeTipMenu();
            openPanel = 0;
            StuffLibrary::showStuff.clear();
            fillStuffList();
            menuToggle->setSelected(false);
            slideUp(uiLayer, H);
            slideUp(selectLayer, H);
            stuffLibrary->setPositionY(-H);
            slideUp(stuffLibrary, H);
            showAndEnable(returnButton, true);
            break;
        case 2:
            closeTipMenu();
            openPanel = 1;
            menuToggle->setSelected(false);
            slideUp(uiLayer, H);
            slideUp(selectLayer, H);
            dataLayer->setPositionY(-H);
            slideUp(dataLayer, H);
            showAndEnable(returnButton, true);
            break;
        case 3:
            GameHero::follower.clear();
            endScene();
            heroPositionX = 0;
            SceneManager::getInstance()->changeScene(SceneManager::en_MenuScene);
            break;
        default:
            break;
    }
}

void RegularScene::onReturn() {
    const float H = visibleHeight;
    if (openPanel == 0) slideUp(stuffLibrary, H);
    if (openPanel == 1) slideUp(dataLayer, H);
    uiLayer->setPositionY(-H);
    slideUp(uiLayer, H);
    showAndEnable(returnButton, false);
}
