// A built armature: the current pose of its bones and slots, driven by animation states on
// layers. Knows nothing of drawing; ArmatureDisplay draws it.
//
// Blending: for each bone the layers are taken from the highest down. Each layer contributes
// the weighted sum of its states that pose the bone, and uses up that much of the bone's
// weight; a layer whose states add up to a full weight owns the bone, so nothing below moves
// it. Whatever weight is left falls back to the setup pose. Rotation and translation offsets
// blend linearly, scale factors blend as offsets from 1.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/SkeletonData.h"
#include "engine/skeleton/Slot.h"

namespace engine {

/// A 2D affine transform: x' = a x + c y + tx, y' = b x + d y + ty.
struct Affine2D {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    static Affine2D fromTransform(const BoneTransform& t);
    Affine2D operator*(const Affine2D& o) const;
    Vec2 apply(const Vec2& p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    Mat4 toMat4() const;
};

class Armature {
public:
    Armature(std::shared_ptr<const SkeletonData> data, const ArmatureData* armature);
    ~Armature();
    Armature(const Armature&) = delete;
    Armature& operator=(const Armature&) = delete;

    const ArmatureData& getData() const { return *armature_; }
    const std::string& getName() const { return armature_->name; }
    bool hasAnimation(const std::string& name) const { return armature_->animation(name) != nullptr; }

    /// Stops everything and plays `name` on layer 0 at full weight. `playTimes`: -1 the
    /// animation's own count, 0 for ever, N times.
    AnimationState* play(const std::string& name, int playTimes = -1);
    /// Starts `name` on `layer` and `group`, fading in over `fadeTime` seconds (-1: the
    /// animation's own fade time) and fading out the states `mode` picks over the same time.
    /// An unknown name gives a detached stand-in state (reported once) so callers can go on.
    AnimationState* fadeIn(const std::string& name, float fadeTime = -1, int playTimes = -1, int layer = 0,
                           const std::string& group = "",
                           AnimationFadeOutMode mode = AnimationFadeOutMode::SAME_LAYER_AND_GROUP);
    /// A detached state that plays nothing, for callers of something missing.
    static RefPtr<AnimationState> standInState();
    /// Drops every state; the pose stays where it is.
    void stop();
    /// The last started state of that name, or null.
    AnimationState* getState(const std::string& name) const;
    const std::vector<AnimationState*>& getStates() const { return states_; }

    /// Advances the clocks and fades by dt seconds and poses the bones and slots.
    void advanceTime(float dt);

    int getBoneIndex(const std::string& name) const { return armature_->boneIndex(name); }
    /// The bone's current transform relative to its parent, and relative to the armature.
    const BoneTransform& getBonePose(int bone) const { return pose_[size_t(bone)]; }
    const Affine2D& getBoneWorld(int bone) const { return world_[size_t(bone)]; }

    Slot* getSlot(const std::string& name);
    Slot* getSlot(int index) { return &slots_[size_t(index)]; }
    const std::vector<Slot>& getSlots() const { return slots_; }

private:
    void removeState(size_t index);
    void poseBones();
    void applySlotKeys();

    std::shared_ptr<const SkeletonData> data_;
    const ArmatureData* armature_;
    std::vector<AnimationState*> states_;  // retained, in order of starting
    RefPtr<AnimationState> standIn_;
    std::vector<BoneTransform> pose_;
    std::vector<Affine2D> world_;
    std::vector<Slot> slots_;
};

}  // namespace engine
