// The common base of every animated person in a story scene: one armature display that does
// all the visible moving, the character's logical position (a copy of the display's), its
// facing, its wanted height, and the two questions the conversation logic asks of anyone.
#pragma once

#include <string>

#include "engine/action/Action.h"
#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/scene/Node.h"
#include "engine/skeleton/AnimationState.h"

namespace engine {
class ArmatureDisplay;
class SkeletonFactory;
}  // namespace engine

class GeneralCharacter : public engine::Node {
public:
    struct Profile {
        std::string name;       // skeleton name: folder and file stem under "db_resource/"
        engine::Vec3 position;  // world-layer position, kept equal to the display's
    };

    ~GeneralCharacter() override;

    Profile profile;
    /// Which way the character looks; the display's mirror always follows it (see faceNow).
    bool facingLeft = false;
    bool engaged = false;
    bool walking = false;
    float height = 0;
    engine::Node* stage = nullptr;
    GeneralCharacter* partner = nullptr;
    engine::ArmatureDisplay* display = nullptr;
    /// An animated turn is running.
    bool turning = false;

    /// Shared by every character; holds the skeletons of the current scene until it ends.
    static engine::SkeletonFactory* characterFactory;

    virtual std::string getTalkTag(const std::string& stuffId) = 0;
    virtual std::string getReactList(const std::string& stuffId) = 0;

    /// Builds the display of skeleton `name` playing `animation` for ever, in camera group 2,
    /// scaled to stand `height` tall, at the profile's position. Does not attach it.
    void initCharacter(const std::string& name, const std::string& animation);
    /// Disposes of the display (it leaves its parent) and forgets it.
    void disposeCharacter();
    /// Runs an action on the display, not on the character node.
    void characterRunAction(engine::Action* action);
    /// Turns the character around at once (every caller passes -1), as faceNow does.
    void setOrientation(float sign);
    /// Faces left or right at once: stops a running turn and sets the mirror from the flag. Every
    /// instant turn goes through here, so that a turn cut short by a step can never leave the
    /// drawn direction opposed to `facingLeft` (and every later turn the wrong way round). A turn
    /// already heading that way is left to finish.
    void faceNow(bool left);
    /// Turns over 0.2 s to face left or right, `turning` meanwhile; `facingLeft` changes at once.
    void turnAnimated(bool left);
    /// The way the display is drawn: mirrored (looking left) or not. Mid-turn, the side it is on.
    bool drawnLeft() const;

    /// The standard switch of the body animation: a 0.2 s fade on layer 0, for ever, fading
    /// out what plays on the same layer and group.
    engine::AnimationState* switchAnimation(const std::string& name);
    /// One step: moves the display in X only and copies its position into the profile.
    void moveDisplayX(float dx);
    /// Copies the display's position into the profile.
    void syncProfilePosition();
    /// Plays the body's "walk" or "run" at the pace of a step of `units` per frame (the art
    /// strides 2 units a frame walking and 4 running), so the feet keep to the ground.
    void paceLegs(float units);

    /// Loads "db_resource/N/N_ske.json" then ".../N_tex.json" into the shared factory.
    static void loadSkeleton(const std::string& name);

protected:
    GeneralCharacter() = default;

    /// The answer of reaction table `table` in "script/dialogue/reactList.xml" to being shown
    /// `stuffId`, or the table's "no_interest" answer when it has none for that evidence.
    static std::string reactionFrom(const std::string& table, const std::string& stuffId);

private:
    /// The mirror's size: the display is scaled uniformly, so the vertical scale keeps it.
    float mirrorScale() const;
    engine::RefPtr<engine::Action> turnAction_;
};
