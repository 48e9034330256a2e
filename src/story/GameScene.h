// The story scene that the scene switcher builds: sets up a location on arrival.
#pragma once

#include "story/RegularScene.h"

class GameScene : public RegularScene {
public:
    static engine::Scene* createScene();
    static GameScene* create();
    bool setUp() override;

    /// How dark the office is while the opening of a new game is told (the rest of the town
    /// is first seen after it).
    static constexpr uint8_t kOpeningVeilOpacity = 190;

protected:
    GameScene() = default;

private:
    void startEntry(const engine::DataMap& entry, const engine::DataMap& charaList);
};
