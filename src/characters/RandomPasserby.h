// An anonymous passer-by of an outdoor scene: waits a random time, walks across the whole
// scene along its lane, stops while the hero talks to it, and is recycled by PasserbyManager.
#pragma once

#include <string>

#include "characters/GeneralCharacter.h"

class RandomPasserby : public GeneralCharacter {
public:
    static RandomPasserby* create();

    void stepFrame(float dt) override;
    std::string getTalkTag(const std::string& stuffId) override;
    std::string getReactList(const std::string& stuffId) override;

    /// First placement: the ends it starts from and vanishes at, a wait and a side.
    void setupPasserby(float sceneLength);
    /// A new wait and side after a recycling; the ends and the talk flags are kept.
    void resetPasserby();

    bool onStage = false;
    int lane = 0;
    int wait = 0;
    int delay = 0;
    float step = 2.0f;
    std::string talkTag;
    std::string reactKey;
    float leftStart = 0;
    float rightStart = 0;

protected:
    RandomPasserby() = default;

private:
    void drawWait();
};
