// Clock, fades and masks of one playing animation.
#include "engine/skeleton/AnimationState.h"

#include <cmath>

#include "engine/skeleton/SkeletonData.h"

namespace engine {

namespace {
// Tracks the playing time, fade progress and bone mask of one animation; the armature advances it
// and reads the results when it blends. Time accumulates without wrapping, and play counts and the
// position in the current loop are derived from it on demand. With no animation or armature data,
// the queries return neutral values and the mask calls do nothing.
const std::string kNoName;
}

AnimationState::AnimationState(std::shared_ptr<const SkeletonData> data, const ArmatureData* armature,
                               const AnimationData* animation, float fadeTime, int playTimes, int layer,
                               const std::string& group)
    : data_(std::move(data)),
      armature_(armature),
      animation_(animation),
      layer_(layer),
      group_(group),
      playTimes_(playTimes) {
    if (fadeTime > 0) {
        fading_ = 1;
        fadeSpeed_ = 1.0f / fadeTime;
    } else {
        fadeProgress_ = 1;
    }
    // Applied keys are numbered from 0, so -2 matches none and the first key of each slot is
    // applied.
    if (animation_) lastSlotKey_.assign(animation_->slots.size(), -2);
}

const std::string& AnimationState::getName() const {
    return animation_ ? animation_->name : kNoName;
}

void AnimationState::addBoneMask(const std::string& boneName, bool recursive) {
    if (!armature_) return;
    int bone = armature_->boneIndex(boneName);
    if (bone < 0) return;
    // The first masked bone turns "every bone" into "only those marked".
    if (mask_.empty()) mask_.assign(armature_->bones.size(), 0);
    for (size_t i = 0; i < armature_->bones.size(); ++i)
        if (int(i) == bone || (recursive && armature_->isBoneUnder(int(i), bone))) mask_[i] = 1;
}

void AnimationState::removeBoneMask(const std::string& boneName, bool recursive) {
    // An empty mask has nothing to remove from. Removing the last marked bone leaves a mask of
    // zeros, which allows no bone, unlike an empty one.
    if (!armature_ || mask_.empty()) return;
    int bone = armature_->boneIndex(boneName);
    if (bone < 0) return;
    for (size_t i = 0; i < armature_->bones.size(); ++i)
        if (int(i) == bone || (recursive && armature_->isBoneUnder(int(i), bone))) mask_[i] = 0;
}

void AnimationState::removeAllBoneMask() {
    mask_.clear();
}

bool AnimationState::containsBoneMask(const std::string& boneName) const {
    if (!armature_ || mask_.empty()) return false;
    int bone = armature_->boneIndex(boneName);
    return bone >= 0 && mask_[size_t(bone)];
}

void AnimationState::fadeOut(float fadeTime) {
    if (fading_ < 0 && fadeTime > 0) return;  // already on its way out
    fading_ = -1;
    if (fadeTime > 0) {
        // Starts from the present progress: a state at 0.4 fading over 2 seconds loses 0.2 per
        // second.
        fadeSpeed_ = fadeProgress_ / fadeTime;
    } else {
        fadeProgress_ = 0;
        fadeSpeed_ = 0;
    }
}

float AnimationState::getTotalTime() const {
    return animation_ ? animation_->duration : 0;
}

int AnimationState::getCurrentPlayTimes() const {
    float duration = getTotalTime();
    if (duration <= 0) return 0;
    int done = int(std::floor(time_ / duration));
    // The clock runs on after the last play, so the count is capped: duration 2, time 9 and 3
    // plays give 3, not 4.
    return playTimes_ > 0 && done > playTimes_ ? playTimes_ : done;
}

bool AnimationState::isCompleted() const {
    return playTimes_ > 0 && getTotalTime() > 0 && time_ >= getTotalTime() * float(playTimes_);
}

float AnimationState::getCurrentTime() const {
    float duration = getTotalTime();
    if (duration <= 0) return 0;
    // Tested before the modulo, which would send a finished state back towards the start instead
    // of holding its end.
    if (isCompleted()) return duration;
    return std::fmod(time_, duration);
}

void AnimationState::advance(float dt) {
    time_ += dt * timeScale_;
    if (fading_ > 0) {
        // Fades use the unscaled dt, so a time scale of 0 freezes the pose but not the fade.
        fadeProgress_ += fadeSpeed_ * dt;
        if (fadeProgress_ >= 1) {
            fadeProgress_ = 1;
            fading_ = 0;
        }
    } else if (fading_ < 0) {
        fadeProgress_ -= fadeSpeed_ * dt;
        if (fadeProgress_ < 0) fadeProgress_ = 0;
    }
}

bool AnimationState::masks(int bone) const {
    return mask_.empty() || mask_[size_t(bone)];
}

bool AnimationState::poses(int bone) const {
    if (!animation_ || !masks(bone)) return false;
    // With reset-to-pose on, a bone without keys still counts as posed and takes up blend weight.
    return resetToPose_ || animation_->boneTimeline(bone) != nullptr;
}

}  // namespace engine
