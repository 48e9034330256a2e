// Setting up a location on arrival: its entry situation, the hero, the assembled world, the
// camera, the interface, and the script that starts at once (the entry's, or a new game's
// opening over black).
#include "story/GameScene.h"

#include <new>

#include "app/SceneManager.h"
#include "characters/GameHero.h"
#include "characters/RegularRole.h"
#include "data/DataManager.h"
#include "engine/files/FileUtils.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Director.h"
#include "engine/scene/DrawNode.h"
#include "engine/scene/Layer.h"
#include "engine/skeleton/ArmatureDisplay.h"
#include "engine/ui/Button.h"
#include "widgets/ShowText.h"

engine::Scene* GameScene::createScene() {
    return GameScene::create();
}

GameScene* GameScene::create() {
    auto* scene = new (std::nothrow) GameScene();
    if (scene && scene->setUp()) {
        scene->autorelease();
        return scene;
    }
    delete scene;
    return nullptr;
}

namespace {
std::string nameByLanguage(const engine::DataMap& entry) {
    const int language = DataManager::getInstance()->getCurLanguage();
    if (language == 0) return engine::lookup(entry, "name_en").asString();
    if (language == 1) return engine::lookup(entry, "name_zh").asString();
    return "";
}
}  // namespace

bool GameScene::setUp() {
    if (!RegularScene::setUp()) return false;
    setName("story");  // the scene kind automated runs read from the dump
    registerDump();
    engine::Director* director = engine::Director::getInstance();
    DataManager* data = DataManager::getInstance();
    engine::FileUtils* files = engine::FileUtils::getInstance();

    const engine::Size visible = director->getVisibleSize();
    const engine::Vec2 origin = director->getVisibleOrigin();
    visibleWidth = visible.width;
    visibleHeight = visible.height;
    originX = origin.x;
    originY = origin.y;
    const float W = visibleWidth, H = visibleHeight;

    // The entry situation: the first element whose conditions hold.
    const engine::DataList eventList = files->getValueVectorFromFile("script/event_list.xml");
    const engine::DataMap* entry = nullptr;
    for (const engine::DataValue& element : eventList) {
        if (data->isConfirmed(engine::lookup(element.asMap(), "conds").asList())) {
            entry = &element.asMap();
            break;
        }
    }
    if (entry) {
        const engine::DataValue& f = engine::lookup(*entry, "f");
        if (!f.isNull()) {
            const std::string id = f.asString();
            GameHero::follower = id;
            data->setIndependentStringValue("basic", "follower", id);
            data->setIndependentValue("basic", "follower_code", engine::lookup(followerCodes, id).asInt());
        }
    }

    worldLayer = engine::Layer::create();
    textLayer = engine::Layer::create();
    uiLayer = engine::Layer::create();
    selectLayer = engine::Layer::create();

    sceneData = files->getValueMapFromFile(SceneManager::curScenePath + "_basic.xml");

    const engine::DataMap charaList = files->getValueMapFromFile("db_resource/regular_chara_list.xml");
    const engine::DataMap& heroEntry = engine::lookup(charaList, "songshan").asMap();

    hero = GameHero::create();
    if (heroPositionX <= 0) heroPositionX = 0.2f * W;
    hero->profile.position = vecToGround(heroPositionX, 0.08f * H);
    hero->height = engine::lookup(heroEntry, "scale").asFloat() * H;
    hero->stage = worldLayer;
    hero->setUp();
    hero->setName(nameByLanguage(heroEntry));
    worldLayer->addChild(hero, 3);

    sceneBackground();

    if (heroPositionX > sceneLength / 2) hero->setOrientation(-1);
    if (edge) {
        hero->edgeLimited = true;
        hero->limitWidth = sceneLength;
    }

    const float zEye = director->getZEye();
    engine::Camera* camera = engine::Camera::createPerspective(60, W / H, 10, zEye + H / 2);
    camera->setCameraFlag(engine::CameraFlag::USER1);
    camera->setPosition3D(engine::Vec3(W / 2, H / 2, zEye));
    camera->lookAt(engine::Vec3(W / 2, H / 2, 0), engine::Vec3(0, 1, 0));
    addChild(camera, 0, "camera");

    charaLock = 1;

    sceneUI();
    sceneText();
    sceneDate();

    worldLayer->setCameraMask(static_cast<unsigned short>(engine::CameraFlag::USER1), true);
    addChild(worldLayer, -1);
    addChild(textLayer, 1);

    schedule([this](float dt) { regularUpdate(dt); }, "regularUpdate");

    if (entry) startEntry(*entry, charaList);
    // The entry's script may have left already (travel, rebuild, case end): nothing more to set.
    if (ended) return true;

    if (data->getIndependentValue("basic", "case") == 0) {
        // The first morning is told in a dimmed office (the opening's pictures come over it): a
        // veil, not black, so that the chief and the hero can be seen as they talk.
        engine::DrawNode* veil = engine::DrawNode::create(2);
        veil->drawSolidRect(engine::Vec2(originX, originY), engine::Vec2(W, H), engine::Color4F(0, 0, 0, 1));
        veil->setOpacity(kOpeningVeilOpacity);
        addChild(veil, -1, "opening_veil");
        charaLock = 0;
        scriptInfo.scriptKey = "case_0_1";
        scriptInfo.stepIndex = 0;
        // Control goes to the script first, so that a script which ends at once gives it back.
        giveControlToScript();
        scriptTalk();
    }
    return true;
}

void GameScene::startEntry(const engine::DataMap& entry, const engine::DataMap& charaList) {
    const float W = visibleWidth, H = visibleHeight;
    const engine::DataValue& g = engine::lookup(entry, "g");
    const float pos = engine::lookup(entry, "pos").asFloat();
    if (!g.isNull()) {
        const std::string id = g.asString();
        const engine::DataMap& roleEntry = engine::lookup(charaList, id).asMap();
        RegularRole* role = RegularRole::create();
        worldLayer->addChild(role, 2);
        role->talkList = engine::lookup(roleEntry, "talk").asList();
        role->reactList = engine::lookup(roleEntry, "react").asList();
        role->kind = 0;
        role->profile.name = id;
        role->height = engine::lookup(roleEntry, "scale").asFloat() * H;
        role->stage = worldLayer;
        role->profile.position = vecToGround(W * pos, 0.06f * H);
        role->setUp();
        role->setName(nameByLanguage(roleEntry));
        role->setCameraMask(static_cast<unsigned short>(engine::CameraFlag::USER1), true);
        roles.push_back(role);
        if (!engine::lookup(entry, "isFlipped").isNull() || role->profile.position.x > sceneLength / 2)
            role->setOrientation(-1);
        hero->partner = role;
        role->partner = hero;
        textBox->speakerNames[1] = role->getName();
        textBox->speakerDisplays[1] = role->display;
        role->engaged = true;
        // The hero stands half his height in front of the partner, facing it.
        const float x = role->facingLeft ? role->profile.position.x - hero->height / 2
                                         : role->profile.position.x + hero->height / 2;
        hero->display->setPositionX(x);
        hero->profile.position = hero->display->getPosition3D();
        if (hero->facingLeft == role->facingLeft) hero->setOrientation(-1);
    } else {
        hero->display->setPositionX(W * pos);
        hero->profile.position = hero->display->getPosition3D();
    }
    scriptInfo.scriptKey = engine::lookup(entry, "tag").asString();
    charaLock = 0;
    // Control goes to the script first, so that a script which ends at once gives it back.
    giveControlToScript();
    scriptTalk();
    if (follower && !ended) {
        follower->engaged = true;
        follower->unsettled = true;
    }
}
