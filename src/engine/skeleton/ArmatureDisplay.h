// An armature as a scene-graph node: it advances its animations every frame it is running and
// draws its slots' atlas regions as textured quads, in the node's own (skeleton) coordinates,
// with the node's transform, colour, opacity and camera mask. Children of the display use the
// same coordinates and are drawn over the armature (positive z) or under it (negative z).
//
// A display built for something that was not loaded is empty: it draws nothing, plays
// nothing (calls hand back a detached stand-in state) and has a zero rectangle.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/scene/Node.h"
#include "engine/skeleton/Armature.h"

namespace engine {

class TextureAtlasData;
struct AtlasRegion;

class ArmatureDisplay : public Node {
public:
    /// An empty display.
    ENGINE_CREATE_FUNC(ArmatureDisplay)
    ~ArmatureDisplay() override;

    /// The built armature, or null for an empty display.
    Armature* getArmature() const { return armature_.get(); }
    bool isEmpty() const { return !armature_; }

    /// See Armature::play and Armature::fadeIn; never null.
    AnimationState* play(const std::string& name, int playTimes = -1);
    AnimationState* fadeIn(const std::string& name, float fadeTime = -1, int playTimes = -1, int layer = 0,
                           const std::string& group = "",
                           AnimationFadeOutMode mode = AnimationFadeOutMode::SAME_LAYER_AND_GROUP);
    bool hasAnimation(const std::string& name) const { return armature_ && armature_->hasAnimation(name); }

    /// The slot of that name, or null.
    Slot* getSlot(const std::string& name) const;
    /// Sets a slot's display index when the slot exists.
    void setSlotDisplayIndex(const std::string& slotName, int index);

    /// The armature's bounding rectangle in skeleton units (the data's, not the pose's); zero
    /// for an empty display.
    Rect getArmatureRect() const;
    /// The armature rectangle under the node's transform, axis-aligned, in the parent's space.
    Rect getBoundingBox() const override;

    /// Stops the animations and actions, drops the armature and leaves the parent; the node
    /// is freed at its last release.
    void dispose();

    /// Per-display flags for the game's own bookkeeping; false until set.
    void setFlag(const std::string& name, bool value) { flags_[name] = value; }
    bool getFlag(const std::string& name) const;

    void stepFrame(float dt) override;
    void onEnter() override;
    void draw(DrawContext& context, const Mat4& transform, uint8_t opacity) override;

    /// Used by the factory: one entry per display of every slot, in data order.
    struct Picture {
        std::shared_ptr<const TextureAtlasData> atlas;  // null: nothing to draw
        const AtlasRegion* region = nullptr;
        std::string imagePath;  // full path of the atlas image, "" when missing
        float drawScale = 1;    // skeleton units per image pixel
    };
    void setArmature(std::unique_ptr<Armature> armature, std::vector<std::vector<Picture>> pictures);

protected:
    ArmatureDisplay() = default;

private:
    std::unique_ptr<Armature> armature_;
    std::vector<std::vector<Picture>> pictures_;  // [slot][display]
    RefPtr<AnimationState> standIn_;
    std::unordered_map<std::string, bool> flags_;
    bool disposed_ = false;
};

}  // namespace engine
