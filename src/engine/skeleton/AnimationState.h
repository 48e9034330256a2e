// One animation playing on an armature: its clock, play count, layer and group, its weight
// while it fades in or out, and the bones it is allowed to move (its mask).
//
// The armature holds a reference to each of its states and drops it once a state has faded
// out; keep a RefPtr to a state to use it past that point (calls on a dropped state are
// harmless).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/base/Ref.h"

namespace engine {

class SkeletonData;
struct AnimationData;
struct ArmatureData;

/// Which playing states a new fade-in fades out.
enum class AnimationFadeOutMode { NONE, SAME_LAYER, SAME_GROUP, SAME_LAYER_AND_GROUP, ALL };

class AnimationState : public Ref {
public:
    const std::string& getName() const;
    int getLayer() const { return layer_; }
    const std::string& getGroup() const { return group_; }

    /// Limits the state to a bone (`recursive` false) or to a bone and every bone below it.
    /// With no mask a state may move every bone. Unknown names are ignored.
    void addBoneMask(const std::string& boneName, bool recursive = true);
    void removeBoneMask(const std::string& boneName, bool recursive = true);
    void removeAllBoneMask();
    bool containsBoneMask(const std::string& boneName) const;

    /// With reset-to-pose on (the default), bones inside the mask that the animation does not
    /// key are held at the setup pose; with it off they are left to the layers below.
    void setResetToPose(bool reset) { resetToPose_ = reset; }
    bool getResetToPose() const { return resetToPose_; }

    /// Fades the state's weight to zero over `fadeTime` seconds; then the armature drops it.
    void fadeOut(float fadeTime);
    bool isFadingIn() const { return fading_ > 0; }
    bool isFadingOut() const { return fading_ < 0; }

    /// The weight set by the caller (1 by default), and the weight it blends with now: that
    /// weight times the fade progress (0..1).
    void setWeight(float weight) { weight_ = weight; }
    float getWeight() const { return weight_; }
    float getFadeProgress() const { return fadeProgress_; }
    float getCurrentWeight() const { return weight_ * fadeProgress_; }

    /// Time within the current play-through, in seconds.
    float getCurrentTime() const;
    float getTotalTime() const;
    /// Complete play-throughs so far.
    int getCurrentPlayTimes() const;
    /// 0 repeats for ever.
    int getPlayTimes() const { return playTimes_; }
    /// True once a state with a finite play count has played it out (it holds its last pose).
    bool isCompleted() const;
    void setTimeScale(float scale) { timeScale_ = scale; }
    float getTimeScale() const { return timeScale_; }
    /// False once the armature has dropped the state (or for the stand-in of a missing one).
    bool isAttached() const { return attached_; }

private:
    friend class Armature;
    AnimationState(std::shared_ptr<const SkeletonData> data, const ArmatureData* armature,
                   const AnimationData* animation, float fadeTime, int playTimes, int layer,
                   const std::string& group);
    void advance(float dt);
    /// May this state move the bone at all (mask) / does it pose the bone (mask and keys)?
    bool masks(int bone) const;
    bool poses(int bone) const;

    std::shared_ptr<const SkeletonData> data_;  // keeps the armature and animation data alive
    const ArmatureData* armature_;
    const AnimationData* animation_;  // null for a stand-in
    int layer_;
    std::string group_;
    int playTimes_;
    float time_ = 0;
    float timeScale_ = 1;
    float weight_ = 1;
    float fadeProgress_ = 0;
    float fadeSpeed_ = 0;
    int fading_ = 0;  // 1 in, -1 out, 0 steady
    bool resetToPose_ = true;
    bool attached_ = false;
    std::vector<char> mask_;        // per bone; empty = every bone
    std::vector<int> lastSlotKey_;  // per slot timeline, the key applied last
};

}  // namespace engine
