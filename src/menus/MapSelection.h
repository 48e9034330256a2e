// The town map: one large picture that scrolls sideways, with a leaning tag for every area of
// "scene/tag_list.xml". A tag whose area is closed by the stored values cannot be touched;
// choosing an open one stores that area's entry scene in the current slot and starts the story
// there. The return button goes back to the story scene without changing anything.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "engine/files/DataValue.h"
#include "engine/scene/Scene.h"
#include "engine/scene/ScreenMeasures.h"

namespace engine {
class Button;
class ImageView;
class ScrollView;
}  // namespace engine

class MapSelection : public engine::Scene, public engine::ScreenMeasures {
public:
    static engine::Scene* createScene();
    static MapSelection* create();
    bool setUp() override;
    ~MapSelection() override;
    void onEnter() override;

    /// Places one tag: its caption, area code, foot in the map picture's own coordinates, and
    /// whether the area is open.
    void addTag(const std::string& text, const std::string& path, const engine::Vec2& position, bool open);

    /// The caption of a tag in a language: Chinese unchanged, English with the first backslash
    /// (unless it leads) made a line break.
    static std::string captionFor(const engine::DataMap& tag, int language);
    /// What a state dump shows of the map.
    nlohmann::json describeState() const;

    /// Each area's code, stored as "event"/"scene_code" when the map leads there.
    static const engine::DataMap& areaCodes();
    /// Area code to the scene code stored as "event"/"scene_code".
    engine::DataMap sceneCodes;
    /// The whole of "scene/path.xml".
    engine::DataMap pathMap;
    engine::ImageView* mapImage = nullptr;
    engine::ScrollView* mapScroll = nullptr;
    engine::Button* returnButton = nullptr;

protected:
    MapSelection();
    template <class EngineObject, class... EngineArgs>
    friend EngineObject* engine::createObject(EngineArgs&&... args);

private:
    void chooseArea(const std::string& area);

    static MapSelection* shown_;
};
