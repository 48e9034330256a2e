// The hero: a character with a standing / walking / running state machine, animated turns, the
// three automatic walks (up to a partner, into a check area, back from a closed scene end) and
// the evidence he holds up in his hand.
#pragma once

#include <string>

#include "characters/GeneralCharacter.h"
#include "engine/base/Ref.h"

class GameHero : public GeneralCharacter {
public:
    /// Allocates the hero; the scene places it and then calls setUp.
    static GameHero* create();
    /// The id of the role following the hero; "" (or "null") for none.
    static std::string follower;

    bool setUp() override;
    void stepFrame(float dt) override;
    std::string getTalkTag(const std::string&) override { return ""; }
    std::string getReactList(const std::string&) override { return ""; }

    /// Ignored during an animated turn or when the state does not change (facing included).
    void setState(int newState, bool faceLeft);
    void stopAction();
    /// One step of an automatic walk: instant turn, walk, 4 units.
    void closeToGuest(bool stepLeft);

    engine::Rect targetRange;
    int state = 0;
    bool bouncing = false;
    bool approaching = false;
    bool arrivedAtPartner = false;
    bool walkingToRange = false;
    bool arrivedAtRange = false;
    float speed = 1.0f;
    float bounceFromX = 0;
    bool showingStuff = false;
    bool edgeLimited = false;
    float limitWidth = 0;
    float visibleWidth = 0;
    engine::RefPtr<engine::AnimationState> showState;

protected:
    GameHero() = default;

private:
    void updateOverlay();
    void stepApproach();
};
