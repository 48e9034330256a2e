// The settings panel.
#include "widgets/SettingsPanel.h"

#include <algorithm>

#include "app/SelfVoicing.h"
#include "data/DataManager.h"
#include "data/Settings.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/input/Touch.h"
#include "engine/scene/Director.h"
#include "engine/scene/DrawNode.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItem.h"
#include "engine/window/View.h"

namespace {
// Lays out rows of settings and ties each control to a stored value. `setUp` creates the labels
// and items without words, and `refresh` fills them from `Settings`, `DataManager` and
// `SelfVoicing`. A control's action stores the new value, redraws from what is stored and speaks
// the result, in that order, because the spoken text is read back from the labels. Dragging the
// volume slider only previews; the value is stored on release. Positions and sizes are fractions
// of the screen height, so `W` and `H` are set first.
const char* const kFont = "fonts/black.ttf";
const engine::Color4B kChosen(255, 214, 102, 255);
const engine::Color4B kOther(225, 225, 225, 255);
/// Row heights, from the top row down, in units of H.
constexpr float kRows[7] = {0.78f, 0.68f, 0.58f, 0.48f, 0.38f, 0.28f, 0.18f};
constexpr float kTextSize = 0.055f;
}  // namespace

SettingsPanel* SettingsPanel::create(Place place) {
    return engine::createObject<SettingsPanel>(place);
}

bool SettingsPanel::setUp() {
    if (!Layer::setUp()) return false;
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    W = visible.width;
    H = visible.height;
    // The slider follows a finger (or the mouse) along its bar.
    auto* touches = engine::EventListenerTouchOneByOne::create();
    touches->setSwallowTouches(true);
    touches->onTouchBegan = [this](engine::Touch* touch, engine::Event*) {
        const engine::Vec2 at = convertToNodeSpace(touch->getLocation());
        // Only while the panel stands on the screen, not while it waits below or slides.
        const bool resting = std::abs(convertToWorldSpace(engine::Vec2(0, 0)).y) < 1;
        // Returning false leaves the touch to other listeners; a drag can start only inside the
        // bar.
        if (!isVisibleInTree() || !resting || !bar_.containsPoint(at)) return false;
        dragging_ = volumeAt(at.x);
        drawVolume(dragging_);
        return true;
    };
    touches->onTouchMoved = [this](engine::Touch* touch, engine::Event*) {
        // The finger may leave the bar during a drag: `volumeAt` clamps, so the ends hold at 0 and
        // 100.
        dragging_ = volumeAt(convertToNodeSpace(touch->getLocation()).x);
        drawVolume(dragging_);
    };
    touches->onTouchEnded = [this](engine::Touch* touch, engine::Event*) {
        const int volume = volumeAt(convertToNodeSpace(touch->getLocation()).x);
        dragging_ = -1;
        chooseVolume(volume);
        // Spoken after `chooseVolume`, which has put the stored volume into the label.
        SelfVoicing::say(text("set_volume") + " " + volumeLabel_->getString());
    };
    touches->onTouchCancelled = [this](engine::Touch*, engine::Event*) {
        dragging_ = -1;
        // The preview was never stored, so drawing the stored volume undoes it.
        drawVolume(Settings::musicVolume());
    };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(touches,
                                                                                                  this);

    engine::DrawNode* backdrop = engine::DrawNode::create();
    backdrop->drawSolidRect(engine::Vec2(0.24f * H, 0.04f * H), engine::Vec2(W - 0.24f * H, 0.96f * H),
                            engine::Color4F(0, 0, 0, 1));
    // Darker than the other panels: rows of small text over the town, or over the line in play.
    backdrop->setOpacity(place_ == Place::IN_PLAY ? 235 : 170);
    addChild(backdrop);
    // On the title the music switch stands in the heading's row.
    heading_ = engine::Label::createWithTTF("", kFont, 0.07f * H);
    heading_->setPosition(engine::Vec2(W / 2, 0.88f * H));
    heading_->setVisible(place_ == Place::IN_PLAY);
    addChild(heading_);
    menu_ = engine::Menu::create();
    menu_->setPosition(engine::Vec2(0, 0));
    menu_->setFocusRole(engine::FocusRole::PREFERRED);  // keys start on the first row
    addChild(menu_);

    // Row titles start at `left`; the volume and language controls start at `choices`, a little
    // left of the screen's middle.
    const float left = 0.3f * H, choices = W / 2 - 0.1f * H;
    auto rowTitle = [&](float y) {
        engine::Label* label = engine::Label::createWithTTF("", kFont, kTextSize * H);
        label->setAnchorPoint(engine::Vec2(0, 0.5f));
        label->setPosition(engine::Vec2(left, y));
        addChild(label);
        return label;
    };
    // Music volume: - [bar] + value.
    const float volumeY = kRows[0] * H;
    volumeTitle_ = rowTitle(volumeY);
    // The volume is read at each press, not when the item is built. Going below 0 or above 100 is
    // left to `chooseVolume` to clamp.
    items_[MINUS] = addItem(engine::Vec2(choices, volumeY), [this] {
        chooseVolume(Settings::musicVolume() - kVolumeStep);
        sayItem(MINUS);
    });
    // Centred on the row in height. With H 720 the bar is 288 wide and 36 high. It also serves as
    // the touch area, so the drawing and the finger agree.
    bar_ = engine::Rect(choices + 0.08f * H, volumeY - 0.025f * H, 0.4f * H, 0.05f * H);
    slider_ = engine::DrawNode::create();
    addChild(slider_);
    items_[PLUS] = addItem(engine::Vec2(bar_.getMaxX() + 0.03f * H, volumeY), [this] {
        chooseVolume(Settings::musicVolume() + kVolumeStep);
        sayItem(PLUS);
    });
    volumeLabel_ = engine::Label::createWithTTF("", kFont, kTextSize * H);
    volumeLabel_->setAnchorPoint(engine::Vec2(0, 0.5f));
    volumeLabel_->setPosition(engine::Vec2(bar_.getMaxX() + 0.12f * H, volumeY));
    addChild(volumeLabel_);
    // Language: each name in its own script.
    const float languageY = kRows[1] * H;
    languageTitle_ = rowTitle(languageY);
    items_[ENGLISH] = addItem(engine::Vec2(choices, languageY), [this] { chooseLanguage(0); });
    items_[CHINESE] = addItem(engine::Vec2(choices + 0.3f * H, languageY), [this] { chooseLanguage(1); });
    // One item a row for the rest, its value in its text.
    items_[SPEED] = addItem(engine::Vec2(left, kRows[2] * H), [this] { cycle(Settings::kTextSpeed, 4); });
    items_[AUTO] = addItem(engine::Vec2(left, kRows[3] * H), [this] { cycle(Settings::kAuto, 4); });
    items_[FULL] =
        addItem(engine::Vec2(left, kRows[4] * H), [this] { chooseFullScreen(!Settings::fullScreen()); });
    items_[SPEECH] =
        addItem(engine::Vec2(left, kRows[5] * H), [this] { chooseSpeech(!SelfVoicing::isOn()); });
    items_[SKIP] = addItem(engine::Vec2(left, kRows[6] * H), [this] { cycle(Settings::kSkipAll, 2); });
    // Comes last because it writes to every label and item made above.
    refresh();
    return true;
}

std::string SettingsPanel::text(const std::string& key) const {
    return DataManager::getInstance()->uiString(key);
}

std::string SettingsPanel::title() const {
    return text("settings");
}

engine::MenuItemLabel* SettingsPanel::addItem(const engine::Vec2& at, const std::function<void()>& action) {
    engine::Label* label = engine::Label::createWithTTF("", kFont, kTextSize * H);
    // The action is copied into the item's callback, so the caller's lambda need not outlive this
    // call.
    auto* item = engine::MenuItemLabel::create(label, [action](engine::Ref*) { action(); });
    // Placed by its left edge (dress keeps it there), so a row reads from where its title starts.
    item->setAnchorPoint(engine::Vec2(0, 0.5f));
    item->setPosition(at);
    menu_->addChild(item);
    return item;
}

void SettingsPanel::dress(Item item, const std::string& words, bool chosen) {
    items_[item]->setString(words);
    // The colour sits on the label inside the item; an item holding another kind of node keeps its
    // colour.
    if (auto* label = dynamic_cast<engine::Label*>(items_[item]->getLabel()))
        label->setTextColor(chosen ? kChosen : kOther);
}

// Safe to repeat, as it only rewrites words and colours on existing nodes. A language change
// relies on this to translate the panel in place.
void SettingsPanel::refresh() {
    heading_->setString(title());
    volumeTitle_->setString(text("set_volume"));
    languageTitle_->setString(text("set_language"));
    dress(MINUS, "−");
    dress(PLUS, "+");
    // Included because a volume of 0 is shown as a word, which changes with the language.
    drawVolume(Settings::musicVolume());
    const int language = DataManager::getInstance()->getCurLanguage();
    dress(ENGLISH, "English", language == 0);
    dress(CHINESE, "中文", language == 1);
    // The stored number picks the text: a speed of 2 looks up "speed2". A further value needs its
    // own text under such a key.
    dress(SPEED, text("set_speed") + text("speed" + std::to_string(Settings::textSpeed())));
    dress(AUTO, text("set_auto") + text("auto" + std::to_string(Settings::autoAdvance())));
    dress(FULL, text("set_full") + text(Settings::fullScreen() ? "on" : "off"));
    // Without a speech service the switch says so.
    dress(SPEECH, text("set_speech") + (SelfVoicing::isKnownUnavailable()
                                            ? text("speech_unavailable")
                                            : text(SelfVoicing::isOn() ? "on" : "off")));
    dress(SKIP, text("set_skip") + text(Settings::skipAll() ? "skip_all" : "skip_read"));
}

// The volume and language items show only a sign or a name, so the row's title is added for the
// listener: the plus item at 40 gives the volume title, "40, +". The other items carry their title
// in their text and are read as they stand. A node that is not one of the items gives "".
std::string SettingsPanel::spokenName(const engine::Node* control) const {
    if (control == items_[MINUS] || control == items_[PLUS])
        return text("set_volume") + " " + volumeLabel_->getString() + ", " +
               items_[control == items_[PLUS] ? PLUS : MINUS]->getTitle();
    if (control == items_[ENGLISH] || control == items_[CHINESE])
        return text("set_language") + ": " + static_cast<const engine::MenuItemLabel*>(control)->getTitle();
    for (const engine::MenuItemLabel* item : items_)
        if (control == item) return item->getTitle();
    return "";
}

void SettingsPanel::sayItem(Item item) const {
    SelfVoicing::say(spokenName(items_[item]));
}

int SettingsPanel::volumeAt(float x) const {
    // The half rounds to the nearest whole. On a bar starting at 200 and 288 wide, x 300 gives
    // 34.7, so 35.
    const float fraction = (x - bar_.getMinX()) / bar_.size.width;
    return std::clamp(int(fraction * 100 + 0.5f), 0, 100);
}

void SettingsPanel::drawVolume(int volume) {
    // Without clearing, each call would add its rectangles to the earlier ones and a lowered
    // volume would still look high.
    slider_->clear();
    slider_->drawSolidRect(bar_.origin, engine::Vec2(bar_.getMaxX(), bar_.getMaxY()),
                           engine::Color4F(0.35f, 0.35f, 0.35f, 1));
    // Volume 25 on a bar 288 wide fills 72.
    const float filled = bar_.getMinX() + bar_.size.width * float(volume) / 100;
    slider_->drawSolidRect(bar_.origin, engine::Vec2(filled, bar_.getMaxY()),
                           engine::Color4F(1, 0.84f, 0.4f, 1));
    volumeLabel_->setString(volume == 0 ? text("off") : std::to_string(volume));
}

void SettingsPanel::chooseVolume(int volume) {
    // Read before the store, since the callback wants both the old and the new volume.
    const int before = Settings::musicVolume();
    volume = std::clamp(volume, 0, 100);
    if (Settings::setMusicVolume(volume) && onVolumeChanged) onVolumeChanged(before, volume);
    // Draws what is stored, not what was asked for, so the bar stays true if the store did not
    // take the value.
    drawVolume(Settings::musicVolume());
}

void SettingsPanel::chooseLanguage(int language) {
    // Choosing the current language does nothing: no redraw, speech or callback.
    if (language == DataManager::getInstance()->getCurLanguage()) return;
    if (!DataManager::getInstance()->setLanguage(language)) return;
    // The panel is reworded before it speaks, so the name is said with the new language's row
    // title. The owner's callback comes last, when the panel is already up to date.
    refresh();
    sayItem(language == 0 ? ENGLISH : CHINESE);
    if (onLanguageChanged) onLanguageChanged();
}

void SettingsPanel::cycle(const char* key, int count) {
    // A text speed never stored counts as 1, the others as 0. So the first press on an unset speed
    // gives 2, and at 3 of 4 values (3 + 1) % 4 goes back to 0.
    const int now = DataManager::getInstance()->getGlobalValue(key, key == Settings::kTextSpeed ? 1 : 0);
    Settings::set(key, (now + 1) % count);
    refresh();
    // A key other than text speed or auto is spoken as the skip row, so a new cycling setting
    // needs its own case here.
    sayItem(key == Settings::kTextSpeed ? SPEED : key == Settings::kAuto ? AUTO : SKIP);
}

void SettingsPanel::chooseFullScreen(bool on) {
    // The window changes only when the store reports success, and only if there is a view. The row
    // is redrawn and spoken either way.
    if (Settings::set(Settings::kFullScreen, on ? 1 : 0)) {
        if (engine::View* view = engine::Director::getInstance()->getView()) view->setFullScreen(on);
    }
    refresh();
    sayItem(FULL);
}

void SettingsPanel::chooseSpeech(bool on) {
    SelfVoicing::setOn(on);
    // `refresh` asks `SelfVoicing` for its state instead of using `on`, so the row can also show
    // that speech is unavailable.
    refresh();
    sayItem(SPEECH);
}
