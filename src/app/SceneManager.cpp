// Scene switching.
#include "app/SceneManager.h"

#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "menus/MapSelection.h"
#include "menus/MenuScene.h"
#include "story/GameScene.h"
#include "widgets/Notice.h"

std::string SceneManager::curScene;
std::string SceneManager::curScenePath;
SceneManager* SceneManager::_sceneManager = nullptr;

SceneManager* SceneManager::getInstance() {
    if (!_sceneManager) {
        _sceneManager = engine::createObject<SceneManager>();
        if (_sceneManager) _sceneManager->retain();
    }
    return _sceneManager;
}

void SceneManager::changeScene(EnumSceneType kind) {
    const unsigned request = ++requests_;
    engine::Scene* scene = nullptr;
    switch (kind) {
        case en_MenuScene:
            scene = MenuScene::createScene();
            break;
        case en_GameScene:
            scene = GameScene::createScene();
            break;
        case en_MapSelection:
            scene = MapSelection::createScene();
            break;
        default:
            return;
    }
    // Building a story scene can run its entry script, which may ask for the next scene at once
    // (travel, rebuild, case end): that later change is the one to show, not this emptied scene.
    if (!scene || request != requests_) return;
    // A message up over the old screen (a save that failed as the scene was left or built)
    // stays readable on the new one.
    Notice::carryTo(scene);
    engine::Director* director = engine::Director::getInstance();
    if (director->getRunningScene()) {
        director->replaceScene(scene);
    } else {
        director->runWithScene(scene);
    }
}
