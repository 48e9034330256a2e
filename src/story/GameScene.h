// The story scene that the scene switcher builds: sets up a location on arrival.
#pragma once

#include "story/RegularScene.h"

class GameScene : public RegularScene {
public:
    static engine::Scene* createScene();
    static GameScene* create();
    bool setUp() override;

protected:
    GameScene() = default;

private:
    void startEntry(const engine::DataMap& entry, const engine::DataMap& charaList);
};
