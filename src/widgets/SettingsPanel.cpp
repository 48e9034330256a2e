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
        if (!isVisibleInTree() || !resting || !bar_.containsPoint(at)) return false;
        dragging_ = volumeAt(at.x);
        drawVolume(dragging_);
        return true;
    };
    touches->onTouchMoved = [this](engine::Touch* touch, engine::Event*) {
        dragging_ = volumeAt(convertToNodeSpace(touch->getLocation()).x);
        drawVolume(dragging_);
    };
    touches->onTouchEnded = [this](engine::Touch* touch, engine::Event*) {
        const int volume = volumeAt(convertToNodeSpace(touch->getLocation()).x);
        dragging_ = -1;
        chooseVolume(volume);
        sayVolume();
    };
    touches->onTouchCancelled = [this](engine::Touch*, engine::Event*) {
        dragging_ = -1;
        drawVolume(Settings::musicVolume());
    };
    engine::EventDispatcher* events = engine::Director::getInstance()->getEventDispatcher();
    events->addEventListenerWithSceneGraphPriority(touches, this);
    auto* keys = engine::EventListenerKeyboard::create();
    keys->onKeyPressed = [this](const std::string& key, engine::Event*) { onKey(key); };
    events->addEventListenerWithSceneGraphPriority(keys, this);
    refresh();
    return true;
}

std::string SettingsPanel::text(const std::string& key) const {
    return engine::lookup(DataManager::getInstance()->getUIText(), key).asString();
}

std::string SettingsPanel::title() const {
    return text("settings");
}

engine::MenuItemLabel* SettingsPanel::addItem(const std::string& title, const engine::Vec2& at, bool chosen,
                                              const std::function<void()>& action) {
    engine::Label* label = engine::Label::createWithTTF(title, kFont, kTextSize * H);
    label->setTextColor(chosen ? kChosen : kOther);
    auto* item = engine::MenuItemLabel::create(label, [action](engine::Ref*) { action(); });
    // Placed by its left edge, so that a row reads from where its title starts.
    item->setPosition(engine::Vec2(at.x + item->getContentSize().width / 2, at.y));
    menu_->addChild(item);
    return item;
}

void SettingsPanel::refresh() {
    removeAllChildren();
    engine::DrawNode* backdrop = engine::DrawNode::create();
    backdrop->drawSolidRect(engine::Vec2(0.24f * H, 0.04f * H), engine::Vec2(W - 0.24f * H, 0.96f * H),
                            engine::Color4F(0, 0, 0, 1));
    // Darker than the other panels: rows of small text over the town, or over the line in play.
    backdrop->setOpacity(place_ == Place::IN_PLAY ? 235 : 170);
    addChild(backdrop);
    if (place_ == Place::IN_PLAY) {
        // On the title the music switch stands in this row.
        engine::Label* heading = engine::Label::createWithTTF(title(), kFont, 0.07f * H);
        heading->setPosition(engine::Vec2(W / 2, 0.88f * H));
        addChild(heading);
    }
    menu_ = engine::Menu::create();
    menu_->setPosition(engine::Vec2(0, 0));
    addChild(menu_);

    const float left = 0.3f * H, choices = W / 2 - 0.1f * H;
    auto rowTitle = [&](const std::string& words, float y) {
        engine::Label* label = engine::Label::createWithTTF(words, kFont, kTextSize * H);
        label->setAnchorPoint(engine::Vec2(0, 0.5f));
        label->setPosition(engine::Vec2(left, y));
        addChild(label);
    };

    // Music volume: - [bar] + value.
    const float volumeY = kRows[0] * H;
    rowTitle(text("set_volume"), volumeY);
    addItem("−", engine::Vec2(choices, volumeY), false, [this] {
        chooseVolume(Settings::musicVolume() - kVolumeStep);
        sayVolume();
    });
    bar_ = engine::Rect(choices + 0.08f * H, volumeY - 0.025f * H, 0.4f * H, 0.05f * H);
    slider_ = engine::DrawNode::create();
    addChild(slider_);
    addItem("+", engine::Vec2(bar_.getMaxX() + 0.03f * H, volumeY), false, [this] {
        chooseVolume(Settings::musicVolume() + kVolumeStep);
        sayVolume();
    });
    volumeLabel_ = engine::Label::createWithTTF("", kFont, kTextSize * H);
    volumeLabel_->setAnchorPoint(engine::Vec2(0, 0.5f));
    volumeLabel_->setPosition(engine::Vec2(bar_.getMaxX() + 0.12f * H, volumeY));
    addChild(volumeLabel_);
    drawVolume(Settings::musicVolume());

    // Language: each name in its own script.
    const float languageY = kRows[1] * H;
    rowTitle(text("set_language"), languageY);
    const int language = DataManager::getInstance()->getCurLanguage();
    engine::MenuItemLabel* english =
        addItem("English", engine::Vec2(choices, languageY), language == 0, [this] { chooseLanguage(0); });
    addItem("中文", engine::Vec2(choices + english->getContentSize().width + 0.08f * H, languageY),
            language == 1, [this] { chooseLanguage(1); });

    auto choiceRow = [&](float y, const std::string& name, const std::string& value,
                         const std::function<void()>& action) {
        addItem(name + value, engine::Vec2(left, y), false, action);
    };
    const std::string speed = text("speed" + std::to_string(Settings::textSpeed()));
    choiceRow(kRows[2] * H, text("set_speed"), speed, [this] { cycle(Settings::kTextSpeed, 4); });
    const std::string automatic = text("auto" + std::to_string(Settings::autoAdvance()));
    choiceRow(kRows[3] * H, text("set_auto"), automatic, [this] { cycle(Settings::kAuto, 4); });
    const std::string full = text(Settings::fullScreen() ? "on" : "off");
    choiceRow(kRows[4] * H, text("set_full"), full, [this] { chooseFullScreen(!Settings::fullScreen()); });
    // Without a speech service the switch says so.
    const std::string speech =
        SelfVoicing::isKnownUnavailable() ? text("speech_unavailable") : text(SelfVoicing::isOn() ? "on" : "off");
    choiceRow(kRows[5] * H, text("set_speech"), speech, [this] { chooseSpeech(!SelfVoicing::isOn()); });
    const std::string skip = text(Settings::skipAll() ? "skip_all" : "skip_read");
    choiceRow(kRows[6] * H, text("set_skip"), skip, [this] { cycle(Settings::kSkipAll, 2); });

    // The rows by keys: each changes one way or the other, and what it now says.
    rows_ = {
        {[this](int way) { chooseVolume(Settings::musicVolume() + way * kVolumeStep); },
         text("set_volume") + " " + volumeLabel_->getString()},
        {[this](int) { chooseLanguage(1 - DataManager::getInstance()->getCurLanguage()); },
         text("set_language") + " " + (language == 1 ? "中文" : "English")},
        {[this](int way) { cycle(Settings::kTextSpeed, 4, way); }, text("set_speed") + speed},
        {[this](int way) { cycle(Settings::kAuto, 4, way); }, text("set_auto") + automatic},
        {[this](int) { chooseFullScreen(!Settings::fullScreen()); }, text("set_full") + full},
        {[this](int) { chooseSpeech(!SelfVoicing::isOn()); }, text("set_speech") + speech},
        {[this](int way) { cycle(Settings::kSkipAll, 2, way); }, text("set_skip") + skip},
    };
    if (keysInUse_) {
        // The row the keys are on: a light band behind it.
        engine::DrawNode* mark = engine::DrawNode::create();
        const float y = kRows[row_] * H;
        mark->drawSolidRect(engine::Vec2(0.26f * H, y - 0.045f * H),
                            engine::Vec2(W - 0.26f * H, y + 0.045f * H), engine::Color4F(1, 1, 1, 1));
        mark->setOpacity(50);
        addChild(mark, -1);
    }
}

bool SettingsPanel::onKey(const std::string& key) {
    // Only while the panel stands on the screen.
    if (!isVisibleInTree() || std::abs(convertToWorldSpace(engine::Vec2(0, 0)).y) >= 1) return false;
    const int count = int(rows_.size());
    int way = 0, move = 0;
    if (key == "up" || key == "w") move = -1;
    if (key == "down" || key == "s") move = 1;
    if (key == "left" || key == "a") way = -1;
    if (key == "right" || key == "d" || key == "return" || key == "enter") way = 1;
    if (!move && !way) return false;
    const bool first = !keysInUse_;
    keysInUse_ = true;
    // The first key only shows where the keys are.
    if (!first) {
        if (move) row_ = (row_ + move + count) % count;
        // A copy: the change builds the rows anew.
        if (way) std::function<void(int)>(rows_[size_t(row_)].change)(way);
    }
    refresh();
    SelfVoicing::say(rows_[size_t(row_)].spoken);
    return true;
}

int SettingsPanel::volumeAt(float x) const {
    const float fraction = (x - bar_.getMinX()) / bar_.size.width;
    return std::clamp(int(fraction * 100 + 0.5f), 0, 100);
}

void SettingsPanel::drawVolume(int volume) {
    slider_->clear();
    slider_->drawSolidRect(bar_.origin, engine::Vec2(bar_.getMaxX(), bar_.getMaxY()),
                           engine::Color4F(0.35f, 0.35f, 0.35f, 1));
    const float filled = bar_.getMinX() + bar_.size.width * float(volume) / 100;
    slider_->drawSolidRect(bar_.origin, engine::Vec2(filled, bar_.getMaxY()),
                           engine::Color4F(1, 0.84f, 0.4f, 1));
    volumeLabel_->setString(volume == 0 ? text("off") : std::to_string(volume));
}

void SettingsPanel::chooseVolume(int volume) {
    const int before = Settings::musicVolume();
    volume = std::clamp(volume, 0, 100);
    if (Settings::setMusicVolume(volume) && onVolumeChanged) onVolumeChanged(before, volume);
    drawVolume(Settings::musicVolume());
}

void SettingsPanel::sayVolume() const {
    SelfVoicing::say(text("set_volume") + " " + volumeLabel_->getString());
}

void SettingsPanel::chooseLanguage(int language) {
    if (language == DataManager::getInstance()->getCurLanguage()) return;
    if (!DataManager::getInstance()->setLanguage(language)) return;
    refresh();
    if (onLanguageChanged) onLanguageChanged();
}

void SettingsPanel::cycle(const char* key, int count, int way) {
    const int now = DataManager::getInstance()->getGlobalValue(key, key == Settings::kTextSpeed ? 1 : 0);
    Settings::set(key, ((now + way) % count + count) % count);
    refresh();
}

void SettingsPanel::chooseFullScreen(bool on) {
    if (Settings::set(Settings::kFullScreen, on ? 1 : 0)) {
        if (engine::View* view = engine::Director::getInstance()->getView()) view->setFullScreen(on);
    }
    refresh();
}

void SettingsPanel::chooseSpeech(bool on) {
    SelfVoicing::setOn(on);
    refresh();
}
