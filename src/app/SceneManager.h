// The one place where the game moves between its screens: the title menu, a story scene and the
// town map. It also holds which story location the next story scene shows.
#pragma once

#include <string>

#include "engine/scene/Node.h"

class SceneManager : public engine::Node {
public:
    enum EnumSceneType { en_MenuScene = 0, en_GameScene = 1, en_MapSelection = 2 };

    /// Made on first use and kept for the whole process.
    static SceneManager* getInstance();

    /// Builds a fresh scene of that kind and shows it: directly when nothing runs yet, else
    /// through the director's 1.0 s fade. Any other kind, or a scene that fails to build, changes
    /// nothing. A change asked for while the scene is being built (by a script its set-up starts)
    /// wins over the one that built it.
    void changeScene(EnumSceneType kind);

    /// Area id and scene-file path prefix of the location the next story scene builds.
    static std::string curScene;
    static std::string curScenePath;
    static SceneManager* _sceneManager;

private:
    SceneManager() = default;
    unsigned requests_ = 0;
    template <class EngineObject, class... EngineArgs>
    friend EngineObject* engine::createObject(EngineArgs&&... args);
};
