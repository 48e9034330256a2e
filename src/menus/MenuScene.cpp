// The title menu and its four panels.
#include "menus/MenuScene.h"

#include <sstream>
#include <vector>

#include "app/SceneManager.h"
#include "data/DataManager.h"
#include "engine/action/IntervalActions.h"
#include "engine/audio/Audio.h"
#include "engine/automation/StateDump.h"
#include "engine/files/FileUtils.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/scene/Director.h"
#include "engine/scene/DrawNode.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "story/RegularScene.h"

using namespace engine;

namespace {

// Both languages and the interface texts are drawn with this one font, so a replacement needs
// Chinese glyphs as well as Latin ones.
const char* const kFont = "fonts/black.ttf";
const char* const kTitleMusic = "music/a.mp3";
// Shared by both halves of a slide, so that the leaving and the arriving layer move as one.
constexpr float kSlideSeconds = 0.4f;

// Per language: the two title lines and the five button titles.
struct TitleTexts {
    const char* firstLine;
    const char* secondLine;
    const char* buttons[MenuScene::kButtonCount];
};
// Indexed by language, 0 English and 1 Chinese. The button order is that of menuButtons: the same
// index picks the caption, the place and what a touch does, so reordering one means reordering
// all.
const TitleTexts kTitles[2] = {
    {"Lamplight Cases", "duskfall", {"start", "setting", "manual", "credit", "exit"}},
    {"灯下案卷", "暮落", {"进入\n侦查", "游戏设置", "操作说明", "制作信息", "退出"}},
};

const char* const kNotice = "© 2026 the duskfall team. All rights reserved.";

// The title's pictures.
const char* const kBackground = "img/menu.png";
// Index 0 is the normal picture, 1 the pressed one.
const char* const kLargeButton[2] = {"item/large_normal.png", "item/large_selected.png"};
const char* const kButton[2] = {"item/button_normal.png", "item/button_selected.png"};
const char* const kReturnButton = "item/return.png";

Button* makeButton(const char* normal, const char* pressed) {
    return Button::create(normal, pressed);
}

// The file name comes from DataManager, so that the check for a used slot looks at the name the
// data code gives that slot.
std::string slotPath(int slot) {
    return FileUtils::getInstance()->getWritablePath() + DataManager::getSlotFileName(slot);
}

}  // namespace

// Does not own the scene: onEnter sets it and the destructor clears it.
MenuScene* MenuScene::shown_ = nullptr;

// Uses the same constants as setUp, so a changed path is followed here too; a picture newly added
// to setUp has to be added to this list to be read ahead.
void MenuScene::prefetchPictures() {
    for (const char* file :
         {kBackground, kLargeButton[0], kLargeButton[1], kButton[0], kButton[1], kReturnButton})
        Sprite::prefetch(file);
}

Scene* MenuScene::createScene() {
    return MenuScene::create();
}

MenuScene::~MenuScene() {
    // If another menu was entered before this one is destroyed, shown_ already points to that one,
    // and its dump section must stay.
    if (shown_ == this) {
        shown_ = nullptr;
        StateDump::removeSection("title_menu");
    }
}

void MenuScene::onEnter() {
    Scene::onEnter();
    shown_ = this;
    // The lambda captures nothing and looks at shown_ when the dump is made, so it follows a
    // change of menu and holds no pointer of its own. Registering on entry means that a menu
    // created but not yet entered does not take over the section.
    StateDump::setSection("title_menu", [] { return shown_ ? shown_->describeState() : nlohmann::json(); });
}

// Reads the captions back from the menu items, so the dump tells what is on screen. It needs both
// menus, which setUp builds.
nlohmann::json MenuScene::describeState() const {
    nlohmann::json state;
    state["load_mode"] = loadMode;
    nlohmann::json slots = nlohmann::json::array();
    std::string mode;
    for (MenuItem* item : dataMenu->getItems()) {
        // The load/delete toggle sits in the same menu as the slots; its tag keeps it out of the
        // slot list.
        if (item->getTag() == kModeToggleTag) {
            mode = item->getTitle();
        } else {
            slots.push_back(item->getTitle());
        }
    }
    state["slots"] = slots;
    state["mode_label"] = mode;
    const std::vector<MenuItem*> options = optionMenu->getItems();
    // The option menu stays empty when the stored music value is neither 0 nor 1; the dump then
    // gives an empty label and false.
    state["music_label"] = options.empty() ? std::string() : options[0]->getTitle();
    state["music_on"] = options.empty() ? false : options[0]->getTag() == 1;
    state["panel"] = openPanel_;
    return state;
}

MenuScene* MenuScene::create() {
    return createObject<MenuScene>();
}

// An unknown key gives an empty text, so a missing entry leaves a blank label and adds nothing to
// the map.
std::string MenuScene::uiText(const std::string& key) const {
    auto it = texts_.find(key);
    return it == texts_.end() ? std::string() : it->second.asString();
}

Node* MenuScene::panelLabel(const std::string& text) const {
    return Label::createWithTTF(text, kFont, 0.08f * H, Size(), TextHAlignment::LEFT);
}

// The rectangle is in the layer's own coordinates and is the layer's child, so it slides together
// with the panel.
void MenuScene::addPanelBackdrop(Layer* layer, const Vec2& from, const Vec2& to) {
    DrawNode* backdrop = DrawNode::create();
    backdrop->drawSolidRect(from, to, Color4F(0, 0, 0, 1));
    backdrop->setOpacity(100);
    layer->addChild(backdrop);
}

// The order matters: the measures and texts come first, then the layers, then the panels that fill
// them. The layers join the scene last, when their contents are complete and the four panels are
// parked below the screen.
bool MenuScene::setUp() {
    if (!Scene::setUp()) return false;
    setName("menu");
    Director* director = Director::getInstance();
    measureScreen();

    DataManager* data = DataManager::getInstance();
    // Must be filled before the init methods run, since they build their labels through uiText.
    texts_ = data->getUIText();

    Audio* audio = director->getAudio();
    // Stopped before the setting is read, so music left over from another scene also ends when
    // music is switched off. With nothing stored the default of 1 plays the title music.
    if (audio->isBackgroundMusicPlaying()) audio->stopBackgroundMusic();
    if (data->getGlobalValue("msc", 1) != 0) audio->playBackgroundMusic(kTitleMusic, true);

    Sprite* background = Sprite::create(kBackground);
    // Fitted by height, the width following in proportion: a picture 1080 high on a screen 720
    // high is scaled by 0.67. The check avoids dividing by zero when the picture has no size.
    if (background->getContentSize().height > 0)
        background->setScale(H / background->getContentSize().height);
    background->setPosition(W / 2, H / 2);
    addChild(background, -1);

    // The loop variable is a reference to the pointer, so the new layers land in the array itself.
    for (Layer*& layer : menuLayers) layer = Layer::create();
    Layer* mainLayer = menuLayers[0];

    // Covers 0.8 H to the left of the middle: at 1280 by 720, x runs from 64 to 640. The title
    // lines and buttons are placed inside it.
    addPanelBackdrop(mainLayer, Vec2(W / 2 - 0.8f * H, 0.04f * H), Vec2(W / 2, 0.96f * H));

    menuButtons[0] = makeButton(kLargeButton[0], kLargeButton[1]);
    for (int i = 1; i < kButtonCount; ++i) menuButtons[i] = makeButton(kButton[0], kButton[1]);

    const int language = data->getCurLanguage();
    // kTitles has rows for these two values alone; any other would index outside it.
    if (language == 0 || language == 1) {
        const TitleTexts& t = kTitles[language];
        Label* first = Label::createWithTTF(t.firstLine, kFont, (language == 0 ? 0.08f : 0.16f) * H);
        first->setPosition(W / 2 - 0.4f * H, (language == 0 ? 0.84f : 0.86f) * H);
        mainLayer->addChild(first);

        Label* second = Label::createWithTTF(t.secondLine, kFont, (language == 0 ? 0.14f : 0.16f) * H);
        // The two languages anchor this line differently, English by its bottom left corner and
        // Chinese by the middle of its left edge, so the y values below are not comparable.
        if (language == 0) {
            second->setAnchorPoint(Vec2(0, 0));
            second->setPosition(W / 2 - 0.76f * H, 0.65f * H);
        } else {
            second->setAnchorPoint(Vec2(0, 0.5f));
            second->setPosition(W / 2 - 0.72f * H, 0.7f * H);
        }
        second->setTextColor(Color4B(192, 192, 192, 255));
        mainLayer->addChild(second);

        // The large start button beside a column of three, exit below it.
        const Vec2 places[kButtonCount] = {
            Vec2(ox + W / 2 - 0.22f * H, oy + 0.46f * H), Vec2(ox + W / 2 - 0.58f * H, oy + 0.54f * H),
            Vec2(ox + W / 2 - 0.58f * H, oy + 0.38f * H), Vec2(ox + W / 2 - 0.58f * H, oy + 0.22f * H),
            Vec2(ox + W / 2 - 0.22f * H, oy + 0.22f * H)};
        // The caption size is in the picture's own units because the button's scale applies to it
        // as well. With a start picture 200 high and H 720, the font is 64 and the scale 216 / 200
        // = 1.08, so the caption shows at about 69, or 0.096 H, whatever the picture's size.
        for (int i = 0; i < kButtonCount; ++i) {
            Button* button = menuButtons[i];
            const float height = button->getNormalImageSize().height;
            button->setTitleFontName(kFont);
            button->setTitleFontSize(height * (i == 0 ? 0.32f : 0.5f));
            button->setTitleText(t.buttons[i]);
            if (height > 0) button->setScale((i == 0 ? 0.3f : 0.14f) * H / height);
            button->setPosition(places[i]);
        }
    }

    Label* notice = Label::createWithTTF(kNotice, kFont, 0.04f * H);
    notice->setPosition(W / 2 - 0.4f * H, 0.08f * H);
    mainLayer->addChild(notice);

    for (int i = 0; i < kButtonCount; ++i) {
        menuButtons[i]->addTouchEventListener([this, i](Ref*, TouchEventType type) {
            if (type != TouchEventType::ENDED) return;
            // Layer 0 is the main menu, so button i opens layer i + 1: setting, button 1, opens
            // layer 2. The last button, 4, has no panel and ends the program.
            if (i < 4) {
                changeLayer(i + 1);
            } else {
                Director::getInstance()->end();
            }
        });
    }
    for (Button* button : menuButtons) mainLayer->addChild(button);
    // Keys and controllers start on the way into the game.
    menuButtons[0]->setFocusRole(FocusRole::PREFERRED);

    returnButton = Button::create(kReturnButton);
    const float returnHeight = returnButton->getNormalImageSize().height;
    if (returnHeight > 0) returnButton->setScale(0.2f * H / returnHeight);
    // Where the story scene's menu button stands: a margin inside the corner, since the picture's
    // ring runs to its edges and looks cut off against the screen's edge.
    returnButton->setPosition(ox + W - 0.12f * H, oy + 0.88f * H);
    returnButton->addTouchEventListener([this](Ref*, TouchEventType type) {
        if (type == TouchEventType::ENDED) returnCallback();
    });
    // Hidden and disabled together until changeLayer opens a panel; the Escape handler relies on
    // both flags.
    returnButton->setTouchEnabled(false);
    returnButton->setVisible(false);
    // A child of the scene, not of a layer, so it stays in its corner while the layers slide, and
    // its order of 3 keeps it above them.
    addChild(returnButton, 3);

    // On a desktop, Escape leaves a panel as the return button does.
    EventListenerKeyboard* keys = EventListenerKeyboard::create();
    keys->onKeyPressed = [this](const std::string& key, Event*) {
        // On the main menu the button is hidden, so Escape does nothing there. After one return it
        // is disabled at once, so a second press during the slide cannot move the layers again.
        if (key == "escape" && returnButton->isVisible() && returnButton->isTouchEnabled()) returnCallback();
    };
    director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, this);

    initDataLayer();
    initOptionLayer();
    initManualLayer();
    initInfoLayer();

    for (Layer* layer : menuLayers) addChild(layer, 0);
    return true;
}

// Both layers rise by one screen height in the same time. With H 720 the main layer goes from 0 to
// 720 while the panel goes from -720 to 0. The moves are relative, so the main layer has to be
// resting at 0 beforehand. Index 0 is refused because it is the layer that leaves.
void MenuScene::changeLayer(int index) {
    if (index < 1 || index >= kLayerCount) return;
    menuLayers[0]->runAction(MoveBy::create(kSlideSeconds, Vec2(0, H)));
    currentLayer = menuLayers[index];
    // Set on each opening, because returnCallback leaves a panel above the screen, at H.
    currentLayer->setPositionY(-H);
    currentLayer->runAction(MoveBy::create(kSlideSeconds, Vec2(0, H)));
    returnButton->setVisible(true);
    returnButton->setTouchEnabled(true);
    openPanel_ = index;
}

// Continues upwards instead of reversing: the panel leaves through the top and the main layer is
// put below the screen to rise into place. currentLayer keeps pointing to the last panel;
// openPanel_ tells whether one is open.
void MenuScene::returnCallback() {
    if (currentLayer) currentLayer->runAction(MoveBy::create(kSlideSeconds, Vec2(0, H)));
    menuLayers[0]->setPositionY(-H);
    menuLayers[0]->runAction(MoveBy::create(kSlideSeconds, Vec2(0, H)));
    returnButton->setTouchEnabled(false);
    returnButton->setVisible(false);
    openPanel_ = 0;
}

// --- Panels --------------------------------------------------------------------------------

void MenuScene::initDataLayer() {
    Layer* layer = menuLayers[1];
    addPanelBackdrop(layer, Vec2(W / 2 - 0.4f * H, 0.04f * H), Vec2(W / 2 + 0.4f * H, 0.96f * H));
    dataMenu = Menu::create();
    // One callback serves all seven items and tells them apart by tag.
    auto callback = [this](Ref* sender) { menuDataCallback(sender); };
    for (int n = 1; n <= 6; ++n) {
        // Looked up once, while the panel is built; menuDataCallback changes the label itself
        // after a deletion.
        const bool used = FileUtils::getInstance()->isFileExist(slotPath(n));
        const std::string text = used ? uiText("data0_0") + std::to_string(n) : uiText("data0_1");
        MenuItemLabel* item = MenuItemLabel::create(panelLabel(text), callback);
        item->setTag(n);
        dataMenu->addChild(item);
    }
    // The order of the labels has to match loadMode, which starts at 1: the first label is the one
    // for loading. Each touch then changes label and mode together.
    MenuItemToggle* mode =
        MenuItemToggle::create(callback, {MenuItemLabel::create(panelLabel(uiText("data1_0"))),
                                          MenuItemLabel::create(panelLabel(uiText("data1_1")))});
    // Lies outside the slot tags 1 to 6, so it can never be taken for a slot.
    mode->setTag(kModeToggleTag);
    dataMenu->addChild(mode);
    dataMenu->setPosition(W / 2, H / 2);
    dataMenu->alignItemsVertically();
    dataMenu->setFocusRole(FocusRole::PREFERRED);  // keys start on the first slot
    layer->addChild(dataMenu);
    layer->setPositionY(-H);
}

void MenuScene::menuDataCallback(Ref* sender) {
    auto* item = dynamic_cast<MenuItem*>(sender);
    if (!item) return;
    const int tag = item->getTag();
    if (tag == kModeToggleTag) {
        // Changes the mode alone; the toggle item changes its own label.
        loadMode = loadMode == 1 ? 0 : 1;
        return;
    }
    if (tag < 1 || tag > 6) return;
    if (loadMode == 1) {
        DataManager* data = DataManager::getInstance();
        // The slot is selected before the read, which is given no slot number. The music and the
        // scene values are touched after the read succeeds, so a refused save leaves the title as
        // it was.
        data->setCurData(tag);
        // A save left as it was found (unreadable, or damaged and not moved aside) is not played:
        // nothing could be saved over it. The player has been told; the title stays.
        if (!data->getIndependentValueFromFile()) return;
        Director::getInstance()->getAudio()->stopBackgroundMusic();
        // GameScene replaces a start position of zero or less and keeps others, so this overwrites
        // one left from earlier play.
        RegularScene::heroPositionX = 0.2f * W;
        // Both have to be set before the scene change: GameScene builds the name of its data file
        // from curScenePath while it is set up.
        SceneManager::curScene = data->getIndependentStringValue("basic", "scene");
        SceneManager::curScenePath = data->getIndependentStringValue("basic", "path");
        SceneManager::getInstance()->changeScene(SceneManager::en_GameScene);
    } else if (DataManager::getInstance()->removeSlotFile(tag)) {
        // Otherwise the file is still there, the label says so and the player has been told why.
        if (auto* labelItem = dynamic_cast<MenuItemLabel*>(item))
            labelItem->setLabel(panelLabel(uiText("data0_1")));
    }
}

void MenuScene::initOptionLayer() {
    Layer* layer = menuLayers[2];
    addPanelBackdrop(layer, Vec2(0.24f * H, 0.24f * H), Vec2(W - 0.24f * H, 0.76f * H));
    optionMenu = Menu::create();
    const int music = DataManager::getInstance()->getGlobalValue("msc", 1);
    if (music == 0 || music == 1) {
        // The toggle starts on its first label, so the label of the current state goes first. With
        // music on the order is msc1, msc0 and the tag is 1; a touch shows msc0 and the tag
        // becomes 0.
        const std::string first = music == 1 ? "msc1" : "msc0";
        const std::string second = music == 1 ? "msc0" : "msc1";
        MenuItemToggle* toggle = MenuItemToggle::create([this](Ref* sender) { menuMscCallBack(sender); },
                                                        {MenuItemLabel::create(panelLabel(uiText(first))),
                                                         MenuItemLabel::create(panelLabel(uiText(second)))});
        toggle->setTag(music);
        optionMenu->addChild(toggle);
    }
    optionMenu->alignItemsVertically();
    optionMenu->setFocusRole(FocusRole::PREFERRED);
    layer->addChild(optionMenu);
    layer->setPositionY(-H);
}

void MenuScene::menuMscCallBack(Ref* sender) {
    auto* toggle = dynamic_cast<MenuItemToggle*>(sender);
    if (!toggle) return;
    // The tag still holds the state before this touch, although the toggle already shows the other
    // label. The failure path below therefore turns the label back and leaves the tag alone.
    const int music = toggle->getTag();
    if (music != 0 && music != 1) return;
    // The setting is stored first: one that could not be stored is not shown nor played (the
    // toggle goes back to its label and the player is told why).
    if (!DataManager::getInstance()->setGlobalValue("msc", 1 - music)) {
        toggle->setSelectedIndex(1 - toggle->getSelectedIndex());
        return;
    }
    Audio* audio = Director::getInstance()->getAudio();
    // Tests the old state: 1 means that music was on and is now being switched off.
    if (music == 1) {
        if (audio->isBackgroundMusicPlaying()) audio->stopBackgroundMusic();
    } else if (!audio->isBackgroundMusicPlaying()) {
        audio->playBackgroundMusic(kTitleMusic, true);
    }
    // Changed last, after the value was stored, so the tag agrees with the stored setting.
    toggle->setTag(1 - music);
}

// initManualLayer splits this text at the tabs, so each line needs the same three tabs for the
// rows to line up. The heading begins with a tab because the action column has no title.
std::string MenuScene::manualText(int language) {
    // One line per action; its columns (tab-separated): the action, the keyboard, a game
    // controller, touch or mouse.
    if (language == 0) {
        return "\tkeyboard\tcontroller\ttouch or mouse\n"
               "walk\tA D, arrows\tstick, d-pad\tjoystick\n"
               "run\twith Space\tpush far, RB\tpush far\n"
               "enter a door\tW, up\tup\tjoystick up\n"
               "talk\tE\tX\tTalk\n"
               "investigate\tQ\tY\tInvestigate\n"
               "next line\tReturn, Space\tA\tNext\n"
               "tips\tT\tBack\ttouch the hero\n"
               "menu, back\tEscape\tB, Start\tmenu button\n"
               "choose\tarrows, Tab, Return\td-pad, A\ttouch it";
    }
    if (language == 1) {
        return "\t键盘\t手柄\t触屏、鼠标\n"
               "移动\tA D、方向键\t摇杆、十字键\t摇杆\n"
               "奔跑\t加空格\t推到底、RB\t推到底\n"
               "进门\tW、上键\t向上\t摇杆向上\n"
               "谈话\tE\tX\t谈话\n"
               "调查\tQ\tY\t调查\n"
               "下一句\t回车、空格\tA\t继续\n"
               "思考\tT\tBack\t点击宋山\n"
               "菜单、返回\tEsc\tB、Start\t菜单按钮\n"
               "选择\t方向键、Tab、回车\t十字键、A\t直接点击";
    }
    // Gives the table no columns, and initManualLayer then shows the backdrop alone.
    return "";
}

void MenuScene::initManualLayer() {
    Layer* layer = menuLayers[3];
    // Every control by keys, controller and touch, as a table: a taller band than the other
    // panels have, one label per column so that the columns line up.
    const float top = 0.9f * H, bottom = 0.1f * H;
    addPanelBackdrop(layer, Vec2(0.24f * H, bottom), Vec2(W - 0.24f * H, top));
    std::vector<std::string> columns;
    std::stringstream lines(manualText(DataManager::getInstance()->getCurLanguage()));
    for (std::string line; std::getline(lines, line);) {
        std::stringstream cells(line);
        size_t column = 0;
        // Turns rows into columns: cell n of each line is appended to column n with a line break.
        // The heading's empty first cell still adds its break, which keeps the actions level with
        // their keys. A line must not end in a tab, since getline yields no empty cell after it
        // and that column would come up one row short.
        for (std::string cell; std::getline(cells, cell, '\t'); ++column) {
            if (columns.size() <= column) columns.resize(column + 1);
            columns[column] += cell + "\n";
        }
    }
    Node* table = Node::create();
    float x = 0;
    for (std::string& text : columns) {
        // Drops the break after the last row, which could add a blank line and push the vertically
        // centred text upwards.
        if (!text.empty()) text.pop_back();
        Label* label = Label::createWithTTF(text, kFont, 0.05f * H, Size(), TextHAlignment::LEFT);
        label->setAnchorPoint(Vec2(0, 0.5f));
        label->setPosition(x, 0);
        table->addChild(label);
        // Ends up one gap beyond the last column, which is why the width below takes 0.05 H off
        // again.
        x += label->getContentSize().width + 0.05f * H;
    }
    // The first column (the actions) in the title's grey.
    if (!table->getChildren().empty())
        static_cast<Label*>(table->getChildren().front())->setTextColor(Color4B(192, 192, 192, 255));
    // Narrow screens and long words: the table shrinks to the band rather than run past it.
    const float room = W - 0.56f * H, width = x - 0.05f * H;
    // The room is the backdrop less 0.04 H on either side. At 1280 by 720 it is 876.8, so a table
    // 1000 wide is scaled by about 0.88, and a narrower one than the room keeps its size.
    if (width > room) table->setScale(room / width);
    table->setPosition(0.28f * H, (top + bottom) / 2);
    layer->addChild(table, 0, "manual");
    layer->setPositionY(-H);
}

void MenuScene::initInfoLayer() {
    Layer* layer = menuLayers[4];
    addPanelBackdrop(layer, Vec2(0.24f * H, 0.24f * H), Vec2(W - 0.24f * H, 0.76f * H));
    // The same credits as the story's ending shows.
    Node* label = panelLabel(uiText("credits"));
    // Held by the middle of its left edge, so longer credits spread evenly above and below the
    // centre of the band.
    label->setAnchorPoint(Vec2(0, 0.5f));
    label->setPosition(0.28f * H, 0.5f * H);
    layer->addChild(label, 0, "info");
    // Parked one screen height below, out of sight until changeLayer brings it up.
    layer->setPositionY(-H);
}
