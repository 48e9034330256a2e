// The title screen: background, the game's title in the current language, a rights notice and
// five buttons (start, setting, manual, credit, exit). Four of them slide a panel up into view:
// the save slots, the music option, the controls and the credits; the return button slides it
// away again. Loading a save slot is the only way into the story.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "engine/files/DataValue.h"
#include "engine/scene/Scene.h"
#include "engine/scene/ScreenMeasures.h"

namespace engine {
class Button;
class Layer;
class Menu;
class Ref;
}  // namespace engine

class MenuScene : public engine::Scene, public engine::ScreenMeasures {
public:
    static engine::Scene* createScene();
    /// Starts reading the title's pictures ahead (before the window opens, at start).
    static void prefetchPictures();
    static MenuScene* create();
    bool setUp() override;

    /// Slides panel layer `index` (1 data, 2 option, 3 manual, 4 info) up into view.
    void changeLayer(int index);

    void initDataLayer();
    void initOptionLayer();
    void initManualLayer();
    void initInfoLayer();
    /// The six slot items (tags 1 to 6) and the load/delete toggle (tag 7).
    void menuDataCallback(engine::Ref* sender);
    /// The music toggle; its tag is 1 while music is on and 0 while it is off.
    void menuMscCallBack(engine::Ref* sender);

    static constexpr int kLayerCount = 5;
    static constexpr int kButtonCount = 5;
    static constexpr int kModeToggleTag = 7;

    /// 1: touching a slot loads it; 0: touching a slot deletes it.
    int loadMode = 1;
    /// start, setting, manual, credit, exit.
    engine::Button* menuButtons[kButtonCount] = {};
    engine::Button* returnButton = nullptr;
    /// 0 main, 1 data, 2 option, 3 manual, 4 info.
    engine::Layer* menuLayers[kLayerCount] = {};
    engine::Layer* currentLayer = nullptr;
    engine::Menu* dataMenu = nullptr;
    engine::Menu* optionMenu = nullptr;

    /// The text of the manual panel in a language (0 English, 1 Chinese); the info panel shows
    /// the interface text "credits".
    static std::string manualText(int language);

    ~MenuScene() override;
    void onEnter() override;
    /// What a state dump shows of the title menu.
    nlohmann::json describeState() const;

protected:
    MenuScene() = default;
    template <class EngineObject, class... EngineArgs>
    friend EngineObject* engine::createObject(EngineArgs&&... args);

private:
    void returnCallback();
    /// A panel label: "fonts/black.ttf" at 0.08 H, lines left-aligned.
    engine::Node* panelLabel(const std::string& text) const;
    std::string uiText(const std::string& key) const;
    void addPanelBackdrop(engine::Layer* layer, const engine::Vec2& from, const engine::Vec2& to);

    engine::DataMap texts_;
    int openPanel_ = 0;  // the panel changeLayer slid in, until the return button
    /// The title menu the dump describes: the last one entered.
    static MenuScene* shown_;
};
