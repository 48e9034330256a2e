// The player's settings, one row each: the music volume (a slider, with - and + beside it), the
// language (labelled in both scripts, so a player who cannot read the current one finds it),
// the text speed, auto-advance, full screen, speech and what skipping goes through. Every
// choice is stored the moment it is made; one that could not be stored shows the stored value
// again (the player is told why). The title's setting panel holds it below the music switch; in
// play the menu opens it as a panel of its own. Keys and a controller reach every row through
// the focus; the controls stay where they are as their texts change, so the focus stays too.
#pragma once

#include <functional>
#include <string>

#include "engine/base/Math.h"
#include "engine/scene/Layer.h"

namespace engine {
class DrawNode;
class Label;
class Menu;
class MenuItemLabel;
}  // namespace engine

class SettingsPanel : public engine::Layer {
public:
    enum class Place { TITLE, IN_PLAY };
    static SettingsPanel* create(Place place);

    /// Shows the stored settings again, in the current language.
    void refresh();
    /// The panel's title in the current language (said when it opens).
    std::string title() const;
    /// What speech says of one of the panel's controls when the focus lands on it: its row with
    /// its value ("Music volume 80, -"); "" for a node that is not one of them.
    std::string spokenName(const engine::Node* control) const;

    /// Told after the language changed (and the panel shows it).
    std::function<void()> onLanguageChanged;
    /// Told after the music volume changed, with the volume before and after.
    std::function<void(int before, int after)> onVolumeChanged;

    // The choices, as the rows make them.
    void chooseVolume(int volume);
    void chooseLanguage(int language);
    /// Text speed, auto-advance or skipping: the next of its values, after the last the first.
    void cycle(const char* key, int count);
    void chooseFullScreen(bool on);
    void chooseSpeech(bool on);

    /// Step of the - and + beside the slider.
    static constexpr int kVolumeStep = 10;

    engine::Menu* getMenu() const { return menu_; }
    /// The slider's bar in this panel's coordinates.
    engine::Rect getVolumeBar() const { return bar_; }

protected:
    explicit SettingsPanel(Place place) : place_(place) {}
    bool setUp() override;
    template <class EngineObject, class... EngineArgs>
    friend EngineObject* engine::createObject(EngineArgs&&... args);

private:
    enum Item { MINUS, PLUS, ENGLISH, CHINESE, SPEED, AUTO, FULL, SPEECH, SKIP, ITEM_COUNT };

    std::string text(const std::string& key) const;
    engine::MenuItemLabel* addItem(const engine::Vec2& at, const std::function<void()>& action);
    /// A row's item: its text, and the colour of a chosen value or not.
    void dress(Item item, const std::string& words, bool chosen = false);
    void drawVolume(int volume);
    int volumeAt(float x) const;
    /// Says what the item the player just changed says now.
    void sayItem(Item item) const;

    Place place_;
    float W = 0, H = 0;
    engine::Menu* menu_ = nullptr;
    engine::MenuItemLabel* items_[ITEM_COUNT] = {};
    engine::Label* heading_ = nullptr;
    engine::Label* volumeTitle_ = nullptr;
    engine::Label* languageTitle_ = nullptr;
    engine::DrawNode* slider_ = nullptr;
    engine::Label* volumeLabel_ = nullptr;
    engine::Rect bar_;
    /// The volume a drag on the bar shows; stored when the drag ends.
    int dragging_ = -1;
};
