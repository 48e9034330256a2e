// Drawing and stepping of an armature display.
#include "engine/skeleton/ArmatureDisplay.h"

#include <algorithm>

#include "engine/render/DrawContext.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scheduler.h"
#include "engine/skeleton/TextureAtlasData.h"

namespace engine {

ArmatureDisplay::~ArmatureDisplay() = default;

// Takes over both arguments and replaces any earlier armature, which frees its slots, so Slot
// pointers fetched before this call must not be used after it. The pictures must have one inner
// list per slot and one entry per display, because draw uses the same two indices for them as for
// the armature's data.
void ArmatureDisplay::setArmature(std::unique_ptr<Armature> armature,
                                  std::vector<std::vector<Picture>> pictures) {
    armature_ = std::move(armature);
    pictures_ = std::move(pictures);
    // The atlas pictures start loading now, on other threads, not when the display is first drawn.
    if (Renderer* renderer = Director::getInstance()->getRenderer()) {
        const std::string* last = nullptr;
        // Only neighbouring repeats are skipped: paths A, A, B, A ask for A, B and A again. The
        // pointer stays good because pictures_ does not change during the loop.
        for (const auto& slot : pictures_)
            for (const Picture& picture : slot)
                if (!picture.imagePath.empty() && (!last || *last != picture.imagePath)) {
                    renderer->getTexture(picture.imagePath);
                    last = &picture.imagePath;
                }
    }
}

AnimationState* ArmatureDisplay::play(const std::string& name, int playTimes) {
    if (armature_) return armature_->play(name, playTimes);
    return fadeIn(name);
}

AnimationState* ArmatureDisplay::fadeIn(const std::string& name, float fadeTime, int playTimes, int layer,
                                        const std::string& group, AnimationFadeOutMode mode) {
    if (armature_) return armature_->fadeIn(name, fadeTime, playTimes, layer, group, mode);
    if (!standIn_) {
        // A private stand-in keeps callers of an empty display going; it is never attached.
        standIn_ = Armature::standInState();
    }
    return standIn_.get();
}

Slot* ArmatureDisplay::getSlot(const std::string& name) const {
    return armature_ ? armature_->getSlot(name) : nullptr;
}

void ArmatureDisplay::setSlotDisplayIndex(const std::string& slotName, int index) {
    if (Slot* slot = getSlot(slotName)) slot->setDisplayIndex(index);
}

Rect ArmatureDisplay::getArmatureRect() const {
    return armature_ ? armature_->getData().aabb : Rect();
}

Rect ArmatureDisplay::getBoundingBox() const {
    return getNodeToParentTransform().transformRect(getArmatureRect());
}

void ArmatureDisplay::dispose() {
    if (disposed_) return;
    disposed_ = true;
    stopAllActions();
    unscheduleUpdate();
    armature_.reset();
    pictures_.clear();
    removeFromParent(true);  // may free this node: nothing may follow
}

bool ArmatureDisplay::getFlag(const std::string& name) const {
    auto it = flags_.find(name);
    // Looks up without operator[], which would insert the missing name and could not be used in a
    // const method.
    return it != flags_.end() && it->second;
}

void ArmatureDisplay::stepFrame(float dt) {
    if (armature_) armature_->advanceTime(dt);
}

void ArmatureDisplay::onEnter() {
    Node::onEnter();
    // Displays animate by themselves wherever they are attached; asking again after a
    // clean-up keeps a re-added display moving.
    if (!disposed_ && armature_ && !Director::getInstance()->getScheduler()->isUpdateScheduled(this))
        scheduleUpdate();
}

void ArmatureDisplay::draw(DrawContext& context, const Mat4& transform, uint8_t opacity) {
    if (!armature_ || !context.renderer || opacity == 0) return;
    const Color3B& tint = getColor();
    Color4B color(tint.r, tint.g, tint.b, opacity);
    const ArmatureData& data = armature_->getData();
    for (size_t s = 0; s < data.slots.size(); ++s) {
        const SlotData& slotData = data.slots[s];
        int index = armature_->getSlot(int(s))->getDisplayIndex();
        // An index of -1, or one past the slot's pictures, hides the slot. The check also covers
        // slotData.displays below, which has the same length as the picture list.
        if (index < 0 || size_t(index) >= pictures_[s].size()) continue;
        const Picture& picture = pictures_[s][size_t(index)];
        if (!picture.region || picture.imagePath.empty()) continue;
        Texture* texture = context.renderer->getTexture(picture.imagePath);
        // A texture without a size yet is skipped for this frame, which also keeps zero out of the
        // divisions for uv.
        if (!texture || texture->getPixelsWide() <= 0 || texture->getPixelsHigh() <= 0) continue;
        const DisplayData& display = slotData.displays[size_t(index)];
        // Read right to left: the display's placement within the bone, then the bone's pose within
        // the armature. The node's transform is applied last, in the drawQuad call.
        Affine2D local = armature_->getBoneWorld(slotData.bone) * Affine2D::fromTransform(display.transform);
        const Rect& px = picture.region->pixels;
        float w = px.size.width * picture.drawScale, h = px.size.height * picture.drawScale;
        float tw = float(texture->getPixelsWide()), th = float(texture->getPixelsHigh());
        // Texture coordinates are fractions of the whole image: a region 64 pixels wide at x 128
        // of a 256 pixel texture gives 0.5 and 0.25. With drawScale 0.5 its quad is 32 units wide,
        // running from -16 to 16 around the display's centre.
        Rect uv(px.origin.x / tw, px.origin.y / th, px.size.width / tw, px.size.height / th);
        context.drawQuad(texture, transform * local.toMat4(), Rect(-w / 2, -h / 2, w, h), uv, color);
    }
}

}  // namespace engine
