// Assembling a location from its data: the floor and scenery on the floor mapping, the clock and
// passers-by of outdoor scenes, the follower, the placed characters and the check areas.
#include "app/SceneManager.h"
#include "characters/GameHero.h"
#include "characters/PasserbyManager.h"
#include "characters/RandomPasserby.h"
#include "characters/RegularRole.h"
#include "data/DataManager.h"
#include "engine/files/FileUtils.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "engine/skeleton/ArmatureDisplay.h"
#include "story/RegularScene.h"
#include "widgets/TimeCounter.h"

namespace {
// Codes other than 0 and 1 give an empty name, the same split of languages as dateText makes for
// the date.
std::string nameByLanguage(const engine::DataMap& entry) {
    const int language = DataManager::getInstance()->getCurLanguage();
    if (language == 0) return engine::lookup(entry, "name_en").asString();
    if (language == 1) return engine::lookup(entry, "name_zh").asString();
    return "";
}

/// Scales a sprite uniformly so that its height becomes `height`.
void scaleToHeight(engine::Sprite* sprite, float height) {
    const float imageHeight = sprite->getContentSize().height;
    // A picture without height keeps its scale, which avoids a division by zero. Width follows the
    // same factor: a 200 by 400 image scaled to height 100 gets 0.25 and shows 50 wide.
    if (imageHeight > 0) sprite->setScale(height / imageHeight);
}

/// A condition list that is absent holds.
bool optionalConds(const engine::DataMap& entry) {
    // Only a missing list passes unasked; one that is present goes to isConfirmed, even when it is
    // empty.
    const engine::DataValue& conds = engine::lookup(entry, "conds");
    return conds.isNull() || DataManager::getInstance()->isConfirmed(conds.asList());
}
}  // namespace

// Reads sceneData, visibleWidth, visibleHeight, worldLayer and heroPositionX, so these must be set
// before the call, and so must the hero when there is a follower. Positions and sizes in the data
// are fractions of the visible width W and height H, which keeps a location's proportions on any
// screen. The references taken below point into sceneData, so it must not change while this runs.
bool RegularScene::sceneBackground() {
    DataManager* data = DataManager::getInstance();
    engine::FileUtils* files = engine::FileUtils::getInstance();
    const float W = visibleWidth, H = visibleHeight;

    const engine::DataMap& regular = engine::lookup(sceneData, "regular").asMap();
    const engine::DataList& content = engine::lookup(sceneData, "content").asList();
    const engine::DataList& charact = engine::lookup(sceneData, "charact").asList();
    edge = engine::lookup(regular, "edge").asBool();
    // The floor and scenery pictures are read on other threads while the rest is set up.
    engine::Sprite::prefetch(engine::lookup(regular, "ground").asString() + ".png");
    // Uses the same condition as the loop that makes the sprites, so that pictures left out of the
    // scene are not read.
    for (const engine::DataValue& value : content)
        if (optionalConds(value.asMap()))
            engine::Sprite::prefetch(engine::lookup(value.asMap(), "path").asString() + ".png");
    const float length = engine::lookup(regular, "length").asFloat();
    // The length counts screen widths, and 1 or less means a single screen: with W = 1000, a
    // length of 2.5 gives 2500 and 0.5 gives 1000.
    sceneLength = length > 1 ? W * length : W;

    // Clock and passers-by.
    if (engine::lookup(regular, "inside").asBool()) {
        realTime = false;
        // Indoors no clock node is made, so the calendar is read here; sceneDate takes its first
        // date from TimeCounter::gameTime.
        TimeCounter::loadCalendar();
    } else {
        realTime = true;
        // gameTimeUpdate writes to dateLabel as soon as the time differs from the one shown, so
        // sceneDate must have made the label before the first tick.
        schedule([this](float dt) { gameTimeUpdate(dt); }, "gameTimeUpdate");
        timeCounter = TimeCounter::create();
        addChild(timeCounter);
        const int stream = engine::lookup(regular, "stream").asInt();
        // Stream 1 has one passer-by and stream 2 has two at different depths. With other values
        // passerbyManager stays null, which the destructor allows for.
        if (stream == 1 || stream == 2) {
            PasserbyManager* manager = PasserbyManager::create();
            manager->sceneLength = sceneLength;
            auto addPasser = [&](float depth, int lane) {
                RandomPasserby* passer = RandomPasserby::create();
                passer->profile.position = vecToGround(0, depth);
                passer->stage = worldLayer;
                passer->lane = lane;
                manager->passers.push_back(passer);
            };
            if (stream == 1) {
                addPasser(0.1f * H, 4);
            } else {
                addPasser(0.06f * H, 2);
                addPasser(0.1f * H, 4);
            }
            manager->setUp();
            manager->scheduleUpdate();
            addChild(manager);
            // The scene keeps its own reference until its end gives it up.
            manager->retain();
            passerbyManager = manager;
        }
    }

    // The floor, tilted about the horizontal axis so that the world camera shows it lying flat.
    engine::Sprite* floor = engine::Sprite::create(engine::lookup(regular, "ground").asString() + ".png");
    // The middle of the left edge is the pivot, placed at 0.3 H, the height vecToGround gives for
    // depth 0. The tilt of 300 degrees equals -60, whose tangent is about 1.73, so the picture
    // lies along the slope that vecToGround computes. Half of its 0.6 H height then covers 0.15 H
    // vertically, so the near edge is at d = 0.15 H. Changing the angle or the factor alone would
    // lift characters off the floor.
    floor->setAnchorPoint(engine::Vec2(0, 0.5f));
    scaleToHeight(floor, 0.6f * H);
    floor->setPosition(engine::Vec2(0, 0.3f * H));
    floor->setRotation3D(engine::Vec3(300, 0, 0));
    worldLayer->addChild(floor, -2);
    sceneImages.push_back(floor);

    for (const engine::DataValue& value : content) {
        const engine::DataMap& item = value.asMap();
        if (!optionalConds(item)) continue;
        engine::Sprite* image = engine::Sprite::create(engine::lookup(item, "path").asString() + ".png");
        // Anchored at the bottom left corner, so the position is the point where the picture
        // stands on the floor.
        image->setAnchorPoint(engine::Vec2(0, 0));
        if (engine::lookup(item, "flip").asBool()) image->setFlippedX(true);
        scaleToHeight(image, engine::lookup(item, "scale").asFloat() * H);
        // The data's y is a depth on the floor and not a height: y = 0.1 puts the foot at 0.2 H
        // and 0.173 H towards the viewer.
        image->setPosition3D(
            vecToGround(engine::lookup(item, "x").asFloat() * W, engine::lookup(item, "y").asFloat() * H));
        const engine::DataValue& angle = engine::lookup(item, "angle");
        if (!angle.isNull()) image->setRotation3D(engine::Vec3(0, static_cast<float>(angle.asInt()), 0));
        const engine::DataValue& layer = engine::lookup(item, "edit_layer");
        // Stored layers are 2 higher than the z-order used: 0 lands on the floor's -2, and 4
        // equals the default of 2.
        worldLayer->addChild(image, layer.isNull() ? 2 : layer.asInt() - 2);
        sceneImages.push_back(image);
    }

    const engine::DataMap charaList = files->getValueMapFromFile("db_resource/regular_chara_list.xml");

    // The follower walks in beside the hero.
    if (GameHero::follower.empty()) GameHero::follower = data->getIndependentStringValue("basic", "follower");
    const std::string followerId = GameHero::follower;
    // Code 0, which "null" has, means nobody follows. Both branches store the event flag, so that
    // it agrees with who is in the scene.
    if (engine::lookup(followerCodes, followerId).asInt() == 0) {
        data->setIndependentValue("event", "follower", 0);
        data->writeIndependentValueToFile();
    } else {
        const engine::DataMap& entry = engine::lookup(charaList, followerId).asMap();
        RegularRole* role = RegularRole::create();
        role->kind = 2;
        role->talkList = engine::lookup(entry, "talk").asList();
        role->reactList = engine::lookup(entry, "react").asList();
        role->profile.name = followerId;
        role->height = engine::lookup(entry, "scale").asFloat() * H;
        role->engaged = false;
        const float w = hero->display ? hero->display->getBoundingBox().size.width : 0;
        // The follower stands on the side of the nearer end, one hero width away; the exact middle
        // counts as the left half. With an edge he is kept 0.2 W from the end: for W = 1000, a
        // length of 2000, the hero at 1900 and a width of 150, 2050 becomes 1800.
        const bool rightHalf = heroPositionX > sceneLength / 2;
        float x;
        if (rightHalf) {
            x = heroPositionX + w;
            if (edge && x > sceneLength - 0.2f * W) x = sceneLength - 0.2f * W;
        } else {
            x = heroPositionX - w;
            if (edge && x < 0.2f * W) x = 0.2f * W;
        }
        role->profile.position = vecToGround(x, 0.08f * H);
        role->stage = worldLayer;
        role->setUp();
        role->leader = hero;
        role->setName(nameByLanguage(entry));
        worldLayer->addChild(role, 3);
        follower = role;
        roles.push_back(role);
        if (rightHalf) role->setOrientation(-1);
        data->setIndependentValue("event", "follower", 1);
        data->writeIndependentValueToFile();
    }

    // Placed characters.
    for (const engine::DataValue& value : charact) {
        const engine::DataMap& item = value.asMap();
        // This list goes straight to isConfirmed, without the rule that an absent one holds.
        const bool confirmed = data->isConfirmed(engine::lookup(item, "conds").asList());
        const std::string id = engine::lookup(item, "name").asString();
        const engine::DataMap& entry = engine::lookup(charaList, id).asMap();
        if (!confirmed) continue;
        RegularRole* role = RegularRole::create();
        role->kind = 0;
        role->talkList = engine::lookup(entry, "talk").asList();
        role->reactList = engine::lookup(entry, "react").asList();
        role->profile.name = id;
        const float x = engine::lookup(item, "x").asFloat() * W;
        role->profile.position = vecToGround(x, engine::lookup(item, "y").asFloat() * H);
        role->height = engine::lookup(entry, "scale").asFloat() * H;
        role->stage = worldLayer;
        role->setUp();
        role->setName(nameByLanguage(entry));
        worldLayer->addChild(role, engine::lookup(item, "layer").asInt());
        roles.push_back(role);
        // The presence of isLeft is what counts, not its value.
        if (x > sceneLength / 2 || !engine::lookup(item, "isLeft").isNull()) role->setOrientation(-1);
    }

    // Check areas.
    const engine::DataList checks = files->getValueVectorFromFile(SceneManager::curScenePath + "_check.xml");
    for (const engine::DataValue& value : checks) {
        const engine::DataMap& item = value.asMap();
        if (!optionalConds(item)) continue;
        namedRect* area = namedRect::create();
        area->onChosen = [this](namedRect* chosen) { chooseCheckArea(chosen); };
        // The first tag whose conditions hold supplies the script key, so the order of tags in the
        // data is their priority. If none holds, the key stays empty.
        for (const engine::DataValue& tag : engine::lookup(item, "tag").asList()) {
            if (optionalConds(tag.asMap())) {
                area->textKey = engine::lookup(tag.asMap(), "name").asString();
                break;
            }
        }
        // Unlike scenery, the rectangle is not passed through vecToGround: its y is a height in
        // the world layer's plane.
        area->rect = engine::Rect(
            engine::lookup(item, "x").asFloat() * W, engine::lookup(item, "y").asFloat() * H,
            engine::lookup(item, "width").asFloat() * W, engine::lookup(item, "height").asFloat() * H);
        // The list's reference keeps the area alive while it is outside the node tree; it is not
        // added to the world layer here.
        checkAreas.emplace_back(area);
    }
    return true;
}
