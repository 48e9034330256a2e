// A named story character: placed in a scene by its data, brought into a conversation by an
// event (a visitor), or following the hero from scene to scene (the follower).
#pragma once

#include <string>

#include "characters/GeneralCharacter.h"
#include "engine/files/DataValue.h"

class RegularRole : public GeneralCharacter {
public:
    /// Allocates a role; the creator fills it in and then calls setUp.
    static RegularRole* create();

    bool setUp() override;
    void stepFrame(float dt) override;
    std::string getTalkTag(const std::string& stuffId) override;
    std::string getReactList(const std::string& stuffId) override;

    /// One 4-unit step of the follower towards its place (instant turn, walk, move).
    void closeToLeader(bool stepLeft);

    /// Sends a visitor away: sets `leaving` and fixes the spot it walks out to, half its height
    /// behind the partner it stands with now. The walk then finishes even if the hero loses or
    /// changes his partner on the way, as he does when the script that sent it away ends.
    void sendAway();

    int kind = 0;   // 0 placed, 1 visitor, 2 follower
    int state = 0;  // 0 standing, 1 walking
    engine::DataList talkList;
    engine::DataList reactList;
    GeneralCharacter* leader = nullptr;
    engine::Vec3 lastPosition;
    bool unsettled = false;
    bool entering = false;
    bool leaving = false;

protected:
    RegularRole() = default;

private:
    /// Where a leaving visitor stops and goes (see sendAway); fixed once it starts to leave.
    bool exitFixed_ = false;
    float exitX_ = 0;
    bool exitToTheRight_ = false;
    void fixExit();

    void walkBy(float dx);
    /// A following step: the position reaches the profile at the start of the next frame.
    void walkFollowing(float dx);
    void stepVisitor();
    void stepFollower();
};
