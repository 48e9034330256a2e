// The town map and travelling from it.
#include "menus/MapSelection.h"

#include <cmath>

#include "app/SceneManager.h"
#include "data/DataManager.h"
#include "engine/audio/Audio.h"
#include "engine/automation/StateDump.h"
#include "engine/files/FileUtils.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ScrollView.h"
#include "story/RegularScene.h"

using namespace engine;

namespace {

const char* const kFont = "fonts/black.ttf";
const char* const kTagNormal = "item/tag_normal.png";
const char* const kTagSelected = "item/tag_selected.png";
// A sign leaning back: drawn upright and shortened as a 30 degree lean would shorten it, so that
// no sign is sheared by the camera's perspective, wherever it stands on the map.
const float kTagLean = std::cos(30.0f * 3.14159265f / 180.0f);
// The drop shadow's offset, in the picture's own units of its height.
constexpr float kShadowOffset = 0.006f;

// A missing key gives "", so callers test for an empty string rather than for the key.
std::string stringAt(const DataMap& map, const std::string& key) {
    auto it = map.find(key);
    return it == map.end() ? std::string() : it->second.asString();
}

// A missing key gives an empty map, so lookups can be nested without a check at each level. The
// map is returned by value.
DataMap mapAt(const DataMap& map, const std::string& key) {
    auto it = map.find(key);
    return it == map.end() ? DataMap() : it->second.asMap();
}

}  // namespace

// The map that the state dump describes: set on entering, cleared by the destructor.
MapSelection* MapSelection::shown_ = nullptr;

// The number saved as "scene_code" for each area, keyed by the names that chooseArea() receives.
// The table is built on first use, and each map keeps its own copy in sceneCodes.
const DataMap& MapSelection::areaCodes() {
    static const DataMap codes{{"police_station", 0}, {"wine_estate", 1}, {"food_factory", 2},
                               {"town_daily", 3},     {"agora", 4},       {"new_district", 5},
                               {"old_district", 6},   {"wharf", 7}};
    return codes;
}

MapSelection::MapSelection() : sceneCodes(areaCodes()) {}

MapSelection::~MapSelection() {
    // A newer map may have been entered before this one is destroyed; the dump section then
    // belongs to that one and has to stay.
    if (shown_ == this) {
        shown_ = nullptr;
        StateDump::removeSection("map");
    }
}

Scene* MapSelection::createScene() {
    return MapSelection::create();
}

MapSelection* MapSelection::create() {
    return createObject<MapSelection>();
}

// Language 1 takes the Chinese name as it is. Language 0 takes the English one and turns its first
// backslash into a line break: Town\Daily is drawn as Town above Daily. A backslash at the very
// start is left alone, as are later ones. Other languages give "".
std::string MapSelection::captionFor(const DataMap& tag, int language) {
    if (language == 1) return stringAt(tag, "name_cn");
    if (language != 0) return "";
    std::string text = stringAt(tag, "name_en");
    const size_t slash = text.find('\\');
    if (slash != std::string::npos && slash > 0) text.replace(slash, 1, "\n");
    return text;
}

bool MapSelection::setUp() {
    if (!Scene::setUp()) return false;
    setName("map");
    Director* director = Director::getInstance();
    measureScreen();

    // Used without a null check: main() hands the director its audio before the game launches.
    Audio* audio = director->getAudio();
    if (audio->isBackgroundMusicPlaying()) audio->stopBackgroundMusic();

    FileUtils* files = FileUtils::getInstance();
    pathMap = files->getValueMapFromFile("scene/path.xml");

    mapScroll = ScrollView::create();
    mapScroll->setDirection(ScrollView::Direction::HORIZONTAL);
    mapScroll->setTouchEnabled(true);
    mapScroll->setContentSize(Size(W, H));
    mapScroll->setPosition(ox, oy);
    mapScroll->setScrollBarEnabled(false);

    mapImage = ImageView::create("img/map.png");
    const float pictureHeight = mapImage->getContentSize().height;
    // The picture fills the screen's height and its width follows: with H 600, a picture 1200 high
    // is scaled by 0.5. What is wider than W is reached by scrolling. The test avoids dividing by
    // zero when the picture has no height.
    if (pictureHeight > 0) mapImage->setScale(H / pictureHeight);
    const Size scaled = mapImage->getBoundingBox().size;
    mapScroll->setInnerContainerSize(scaled);
    mapImage->setPosition(scaled.width / 2, scaled.height / 2);
    mapScroll->addChild(mapImage);
    addChild(mapScroll, 0);

    // Tags stand in the picture's own, unscaled coordinates.
    const float scale = mapImage->getScale();
    // The signs are children of the picture, whose scale applies to them too, so it is divided out
    // here. A picture 1600 wide on screen at scale 0.5 gives w0 3200, and a tag with x 0.25 stands
    // at 800.
    const float w0 = scale > 0 ? scaled.width / scale : 0;
    const float h0 = scale > 0 ? scaled.height / scale : 0;
    DataManager* data = DataManager::getInstance();
    const int language = data->getCurLanguage();
    // With another language no signs are placed, and only the return button leads off the map.
    if (language == 0 || language == 1) {
        for (const DataValue& element : files->getValueVectorFromFile("scene/tag_list.xml")) {
            const DataMap tag = element.asMap();
            const Vec2 position(w0 * (tag.count("x") ? tag.at("x").asFloat() : 0.0f),
                                h0 * (tag.count("y") ? tag.at("y").asFloat() : 0.0f));
            // "isClosed" is a list of condition lists, and one confirmed list is enough to close
            // the area: if the first fails and the second holds, it is closed. Without the key the
            // area is open.
            bool open = true;
            auto closed = tag.find("isClosed");
            if (closed != tag.end() && !closed->second.isNull()) {
                for (const DataValue& conditions : closed->second.asList()) {
                    if (data->isConfirmed(conditions.asList())) open = false;
                }
            }
            addTag(captionFor(tag, language), stringAt(tag, "path"), position, open);
        }
    }

    returnButton = Button::create("item/return.png");
    const float returnHeight = returnButton->getNormalImageSize().height;
    // The button is a fifth of the screen's height whatever the picture's size: with H 1000, a
    // picture 250 high is scaled by 0.8 to 200.
    if (returnHeight > 0) returnButton->setScale(0.2f * H / returnHeight);
    // Where the story scene's menu button stands: a margin inside the corner, since the picture's
    // ring runs to its edges and looks cut off against the screen's edge.
    returnButton->setPosition(ox + W - 0.12f * H, oy + 0.88f * H);
    // The current scene and its path are left as they were, so this goes back without travelling
    // or saving.
    returnButton->addTouchEventListener([](Ref*, TouchEventType type) {
        if (type == TouchEventType::ENDED)
            SceneManager::getInstance()->changeScene(SceneManager::en_GameScene);
    });
    addChild(returnButton, 3);

    // Escape and a controller's B or Start go back as the return button does.
    EventListenerKeyboard* keys = EventListenerKeyboard::create();
    keys->onKeyPressed = [this](const std::string& key, Event*) {
        if (key == "escape") returnButton->activateControl();
    };
    director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, this);
    return true;
}

void MapSelection::onEnter() {
    Scene::onEnter();
    // Set on entering rather than in setUp(), so a map that is built but not yet entered is not
    // described. The section's function reads shown_ at each call instead of holding this map, and
    // gives null when there is none.
    shown_ = this;
    StateDump::setSection("map", [] { return shown_ ? shown_->describeState() : nlohmann::json(); });
}

// Adds a sign and its shadow to the picture, so mapImage must exist and position is in its
// unscaled units. A closed area's sign is still shown, but disabled.
void MapSelection::addTag(const std::string& text, const std::string& path, const Vec2& position, bool open) {
    Button* tag = Button::create(kTagNormal, kTagSelected);
    // Anchored at the middle of its foot, so that shortening it by kTagLean (about 0.87) lowers
    // the top and leaves the foot on its spot.
    tag->setAnchorPoint(Vec2(0.5f, 0));
    tag->setScaleY(kTagLean);
    tag->setPosition(position);
    // The name carries the area: the touch listener reads it back for chooseArea(), and
    // describeState() reports it.
    tag->setName(path);
    // Keys and controllers start where the player is.
    if (path == SceneManager::curScene) tag->setFocusRole(FocusRole::PREFERRED);
    tag->addTouchEventListener([this](Ref* sender, TouchEventType type) {
        if (type == TouchEventType::ENDED) chooseArea(static_cast<Node*>(sender)->getName());
    });

    const Size size = tag->getContentSize();
    Label* caption = Label::createWithTTF(text, kFont, 0.28f * size.height, Size(), TextHAlignment::CENTER);
    caption->setPosition(size.width / 2, 0.6f * size.height);
    tag->addChild(caption);

    // The shadow falls just below and right of the sign, the same shape, so only its edge shows.
    Sprite* shadow = Sprite::create(kTagNormal);
    shadow->setAnchorPoint(Vec2(0.5f, 0));
    shadow->setScaleY(kTagLean);
    // Taken from the unscaled height, as the signs' positions are: a picture 1000 high puts the
    // shadow 6 units right and 6 down.
    const float offset = kShadowOffset * mapImage->getContentSize().height;
    shadow->setPosition(position + Vec2(offset, -offset));
    shadow->setColor(Color3B::BLACK);
    shadow->setOpacity(100);
    mapImage->addChild(shadow, 0);

    // Signs are at order 2 and shadows at 0, so a shadow never covers a neighbouring sign,
    // whichever was added first.
    mapImage->addChild(tag, 2);
    tag->setEnabled(open);
}

// Two lookups in the path file: "main_street" gives the name of the area's entry, and the area's
// own map gives the path for that entry. For "wharf" that is main_street/wharf, then wharf/(that
// entry). A gap at either step leaves the path empty, and nothing has been changed by then.
void MapSelection::chooseArea(const std::string& area) {
    const std::string entry = stringAt(mapAt(pathMap, "main_street"), area);
    const std::string path = stringAt(mapAt(pathMap, area), entry);
    // An area the path file does not know leads nowhere: stay on the map rather than build a
    // scene from no files.
    if (path.empty()) return;
    RegularScene::heroPositionX = 0;
    // addTag() compares this with each sign's area when the map is next built, to put the focus
    // there.
    SceneManager::curScene = area;
    SceneManager::curScenePath = path;
    DataManager* data = DataManager::getInstance();
    data->setIndependentValue("basic", "area", 0);
    data->setIndependentStringValue("basic", "scene", area);
    data->setIndependentStringValue("basic", "path", path);
    auto code = sceneCodes.find(area);
    // An area without a code is stored as 0.
    data->setIndependentValue("event", "scene_code", code == sceneCodes.end() ? 0 : code->second.asInt());
    // Written once, after all the values are set and before the scene changes, so the file holds
    // the area, scene, path and code of the same journey.
    data->writeIndependentValueToFile();
    SceneManager::getInstance()->changeScene(SceneManager::en_GameScene);
}

// Needs mapImage and mapScroll from setUp(). Shadows are children of the picture too, but they are
// sprites, so the cast to Button passes over them. The caption is read from the sign's Label
// child, with any line break captionFor() put in.
nlohmann::json MapSelection::describeState() const {
    nlohmann::json tags = nlohmann::json::array();
    for (Node* child : mapImage->getChildren()) {
        auto* tag = dynamic_cast<Button*>(child);
        if (!tag) continue;
        std::string caption;
        for (Node* c : tag->getChildren())
            if (auto* label = dynamic_cast<Label*>(c)) caption = label->getString();
        tags.push_back({{"area", tag->getName()}, {"caption", caption}, {"open", tag->isEnabled()}});
    }
    nlohmann::json state;
    state["tags"] = tags;
    state["scroll_x"] = mapScroll->getInnerContainerPosition().x;
    return state;
}
