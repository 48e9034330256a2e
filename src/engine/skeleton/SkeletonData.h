// The parsed contents of a skeleton file ("N_ske.json", format in docs/skeleton-format.md):
// armatures with their bone tree, slots, displays and animations. Immutable once loaded and
// shared by every armature built from it, so a display outlives a factory clear safely.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/Math.h"

namespace engine {

/// A bone's local transform: translation, rotation in degrees (counter-clockwise, y up) and
/// scale, relative to its parent bone.
struct BoneTransform {
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
};

struct BoneData {
    std::string name;
    int parent = -1;  // index into ArmatureData::bones; parents always come first
    BoneTransform setup;
};

/// One picture a slot can show: an atlas region placed in the bone's space by its centre.
struct DisplayData {
    std::string region;
    BoneTransform transform;
};

struct SlotData {
    std::string name;
    int bone = -1;
    int displayIndex = 0;  // -1 shows nothing
    std::vector<DisplayData> displays;
};

enum class Tween { LINEAR, STEP, SMOOTH };

/// Keyframes of one value channel, times in seconds, ascending.
struct Keyframe {
    float time = 0;
    float values[2] = {0, 0};
    Tween tween = Tween::LINEAR;
};

struct BoneTimeline {
    int bone = -1;
    // Offsets from the setup pose: translation added, rotation added (degrees), scale
    // multiplied.
    std::vector<Keyframe> translate, rotate, scale;
};

struct SlotTimeline {
    int slot = -1;
    std::vector<Keyframe> display;  // values[0] is the display index
};

struct AnimationData {
    std::string name;
    float duration = 0;       // seconds
    int playTimes = 0;        // 0 repeats for ever
    float fadeInTime = 0.3f;  // used when a caller asks for the data's own fade time
    std::vector<BoneTimeline> bones;
    std::vector<SlotTimeline> slots;

    const BoneTimeline* boneTimeline(int bone) const;
};

struct ArmatureData {
    std::string name;
    Rect aabb;  // the armature's bounding rectangle in skeleton units
    std::vector<BoneData> bones;
    std::vector<SlotData> slots;  // in drawing order, back to front
    std::vector<AnimationData> animations;

    int boneIndex(const std::string& name) const;
    int slotIndex(const std::string& name) const;
    const AnimationData* animation(const std::string& name) const;
    /// True when `bone` is `ancestor` or lies below it.
    bool isBoneUnder(int bone, int ancestor) const;
};

class SkeletonData {
public:
    /// Parses a skeleton file's text; null with a reason in `error` when it is not one.
    /// `scale` multiplies every length.
    static std::shared_ptr<SkeletonData> parse(const std::string& json, float scale, std::string* error);

    const std::string& getName() const { return name_; }
    void setName(const std::string& name) { name_ = name; }
    float getFrameRate() const { return frameRate_; }
    /// The scale the lengths were loaded with.
    float getScale() const { return scale_; }
    const ArmatureData* getArmature(const std::string& name) const;
    const std::vector<ArmatureData>& getArmatures() const { return armatures_; }

private:
    std::string name_;
    float frameRate_ = 24;
    float scale_ = 1;
    std::vector<ArmatureData> armatures_;
};

/// Samples a channel at `time` (seconds); before the first key it holds the first value,
/// after the last key the last one. `fallback` is returned for an empty channel.
void sampleKeyframes(const std::vector<Keyframe>& keys, float time, const float fallback[2], float out[2]);
/// The index of the last key at or before `time`, -1 before the first.
int keyframeIndexAt(const std::vector<Keyframe>& keys, float time);

}  // namespace engine
