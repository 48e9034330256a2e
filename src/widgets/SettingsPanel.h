// The player's settings, one row each: the music volume (a slider, with - and + beside it), the
// language (labelled in both scripts, so a player who cannot read the current one finds it),
// the text speed, auto-advance, full screen, speech and what skipping goes through. Every
// choice is stored the moment it is made; one that could not be stored shows the stored value
// again (the player is told why). The title's setting panel holds it below the music switch; in
// play the menu opens it as a panel of its own.
#pragma once

#include <functional>
#include <string>
#include <vector>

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

    /// Builds the rows again from the stored settings, in the current language.
    void refresh();
    /// The panel's title in the current language (said when it opens).
    std::string title() const;

    /// Told after the language changed (and the panel was rebuilt in it).
    std::function<void()> onLanguageChanged;
    /// Told after the music volume changed, with the volume before and after.
    std::function<void(int before, int after)> onVolumeChanged;

    // The choices, as the rows make them.
    void chooseVolume(int volume);
    void chooseLanguage(int language);
    /// Text speed, auto-advance or skipping: the next of its values (`way` -1: the one before),
    /// round from the last to the first.
    void cycle(const char* key, int count, int way = 1);
    /// The rows by keys (a controller's d-pad and A press the same): up and down move between
    /// rows, left and right (and Return) change the row's setting; each row is said as the keys
    /// reach it. The first key only shows where they are. True when the key was the panel's.
    bool onKey(const std::string& key);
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
    std::string text(const std::string& key) const;
    engine::MenuItemLabel* addItem(const std::string& title, const engine::Vec2& at, bool chosen,
                                   const std::function<void()>& action);
    void drawVolume(int volume);
    void sayVolume() const;
    int volumeAt(float x) const;

    Place place_;
    float W = 0, H = 0;
    engine::Menu* menu_ = nullptr;
    engine::DrawNode* slider_ = nullptr;
    engine::Label* volumeLabel_ = nullptr;
    engine::Rect bar_;
    /// The volume a drag on the bar shows; stored when the drag ends.
    int dragging_ = -1;
    struct Row {
        std::function<void(int way)> change;
        std::string spoken;
    };
    std::vector<Row> rows_;
    int row_ = 0;
    bool keysInUse_ = false;
};
