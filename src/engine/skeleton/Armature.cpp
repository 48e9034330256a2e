// Layered blending of animation states into a pose.
#include "engine/skeleton/Armature.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"

namespace engine {

namespace {
// Turns the playing states into bone matrices and slot displays. Each advance moves the clocks,
// drops states that have faded out, blends the rest into local bone poses chained to world
// matrices, and then applies slot keys. The armature owns one reference to each state in its list,
// which is kept in the order of starting. Bones blend from the highest layer down, while slot keys
// are applied from the lowest layer up.
constexpr float kDegrees = 3.14159265358979f / 180.0f;
}

Affine2D Affine2D::fromTransform(const BoneTransform& t) {
    float c = std::cos(t.rotation * kDegrees), s = std::sin(t.rotation * kDegrees);
    // (a, b) is the image of the x axis and (c, d) that of the y axis: rotation 90 with scaleX 2
    // gives about (0, 2) for the first.
    return Affine2D{c * t.scaleX, s * t.scaleX, -s * t.scaleY, c * t.scaleY, t.x, t.y};
}

// The right-hand transform applies first, so a parent's world matrix goes on the left of the
// child's local one.
Affine2D Affine2D::operator*(const Affine2D& o) const {
    return Affine2D{a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
                    b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
}

Mat4 Affine2D::toMat4() const {
    Mat4 m;
    m.m[0] = a;
    m.m[1] = b;
    m.m[4] = c;
    m.m[5] = d;
    m.m[12] = tx;
    m.m[13] = ty;
    return m;
}

Armature::Armature(std::shared_ptr<const SkeletonData> data, const ArmatureData* armature)
    : data_(std::move(data)), armature_(armature) {
    assert(armature_ && "an armature needs its data");
    pose_.resize(armature_->bones.size());
    world_.resize(armature_->bones.size());
    for (const SlotData& s : armature_->slots) slots_.emplace_back(&s, s.displayIndex);
    // Gives the bones their setup pose and valid world matrices before anything plays.
    poseBones();
}

Armature::~Armature() {
    stop();
}

AnimationState* Armature::play(const std::string& name, int playTimes) {
    return fadeIn(name, 0, playTimes, 0, "", AnimationFadeOutMode::ALL);
}

AnimationState* Armature::fadeIn(const std::string& name, float fadeTime, int playTimes, int layer,
                                 const std::string& group, AnimationFadeOutMode mode) {
    const AnimationData* animation = armature_->animation(name);
    if (!animation) {
        logOnce("ASSET", "armature \"" + armature_->name + "\" has no animation \"" + name + "\"");
        if (!standIn_) standIn_ = standInState();
        return standIn_.get();
    }
    // Negative fade times and play counts mean the animation's own values.
    if (fadeTime < 0) fadeTime = animation->fadeInTime;
    if (playTimes < 0) playTimes = animation->playTimes;

    // Runs backwards because removeState erases the current entry, and before the new state is
    // added so that it cannot be hit itself.
    for (size_t i = states_.size(); i-- > 0;) {
        AnimationState* s = states_[i];
        bool sameLayer = s->layer_ == layer, sameGroup = s->group_ == group;
        bool hit = mode == AnimationFadeOutMode::ALL ||
                   (mode == AnimationFadeOutMode::SAME_LAYER && sameLayer) ||
                   (mode == AnimationFadeOutMode::SAME_GROUP && sameGroup) ||
                   (mode == AnimationFadeOutMode::SAME_LAYER_AND_GROUP && sameLayer && sameGroup);
        if (!hit) continue;
        if (fadeTime > 0) {
            s->fadeOut(fadeTime);
        } else {
            removeState(i);
        }
    }

    auto* state = new AnimationState(data_, armature_, animation, fadeTime, playTimes, layer, group);
    state->attached_ = true;
    states_.push_back(state);  // keeps the creation reference
    // A zero step poses the bones and applies the first slot keys at once, without moving any
    // clock.
    advanceTime(0);
    return state;
}

RefPtr<AnimationState> Armature::standInState() {
    RefPtr<AnimationState> state(new AnimationState(nullptr, nullptr, nullptr, 0, 0, 0, ""));
    state->release();  // the RefPtr now holds the only reference
    return state;
}

void Armature::stop() {
    while (!states_.empty()) removeState(states_.size() - 1);
}

AnimationState* Armature::getState(const std::string& name) const {
    // Searched from the end, so the state started last wins when a name plays more than once.
    for (size_t i = states_.size(); i-- > 0;)
        if (states_[i]->getName() == name) return states_[i];
    return nullptr;
}

void Armature::removeState(size_t index) {
    AnimationState* s = states_[index];
    states_.erase(states_.begin() + long(index));
    // Cleared before the release, which may free the state if nobody else holds it.
    s->attached_ = false;
    s->release();
}

Slot* Armature::getSlot(const std::string& name) {
    int i = armature_->slotIndex(name);
    return i < 0 ? nullptr : &slots_[size_t(i)];
}

void Armature::advanceTime(float dt) {
    for (AnimationState* s : states_) s->advance(dt);
    for (size_t i = states_.size(); i-- > 0;)
        if (states_[i]->fading_ < 0 && states_[i]->fadeProgress_ <= 0) removeState(i);
    poseBones();
    applySlotKeys();
}

void Armature::poseBones() {
    // Highest layer first; ties keep the order of starting.
    std::vector<AnimationState*> order(states_);
    std::stable_sort(order.begin(), order.end(),
                     [](const AnimationState* x, const AnimationState* y) { return x->layer_ > y->layer_; });

    // A parent must come before its children in the bone list, as its world matrix is read further
    // down in the same pass.
    for (size_t b = 0; b < armature_->bones.size(); ++b) {
        const BoneData& bone = armature_->bones[b];
        float remaining = 1;
        float acc[5] = {0, 0, 0, 0, 0};  // x, y, rotation, scaleX - 1, scaleY - 1
        size_t i = 0;
        while (i < order.size() && remaining > 0) {
            int layer = order[i]->layer_;
            float layerWeight = 0, layerAcc[5] = {0, 0, 0, 0, 0};
            for (; i < order.size() && order[i]->layer_ == layer; ++i) {
                AnimationState* s = order[i];
                float w = s->getCurrentWeight();
                if (w <= 0 || !s->poses(int(b))) continue;
                // Counted before the timeline check, so a bone held at the setup pose takes weight
                // away from lower layers.
                layerWeight += w;
                const BoneTimeline* line = s->animation_->boneTimeline(int(b));
                if (!line) continue;  // held at the setup pose: contributes zero offsets
                float t = s->getCurrentTime();
                static const float zero[2] = {0, 0}, one[2] = {1, 1};
                float v[2];
                sampleKeyframes(line->translate, t, zero, v);
                layerAcc[0] += w * v[0];
                layerAcc[1] += w * v[1];
                sampleKeyframes(line->rotate, t, zero, v);
                layerAcc[2] += w * v[0];
                sampleKeyframes(line->scale, t, one, v);
                // Scale is blended as its distance from 1, so no influence means zero: scale 2 at
                // weight 0.5 adds 0.5 and gives 1.5.
                layerAcc[3] += w * (v[0] - 1);
                layerAcc[4] += w * (v[1] - 1);
            }
            if (layerWeight <= 0) continue;
            // A layer gets no more than the layers above left over. If the top layer uses 0.25,
            // two states of weight 0.5 below share 0.75: f is 0.75 and each counts 0.375. Weight
            // left over at the end stays with the setup pose.
            float f = layerWeight > remaining ? remaining / layerWeight : 1.0f;
            for (int k = 0; k < 5; ++k) acc[k] += layerAcc[k] * f;
            remaining -= layerWeight * f;
        }
        BoneTransform& p = pose_[b];
        p.x = bone.setup.x + acc[0];
        p.y = bone.setup.y + acc[1];
        p.rotation = bone.setup.rotation + acc[2];
        p.scaleX = bone.setup.scaleX * (1 + acc[3]);
        p.scaleY = bone.setup.scaleY * (1 + acc[4]);
        Affine2D local = Affine2D::fromTransform(p);
        world_[b] = bone.parent >= 0 ? world_[size_t(bone.parent)] * local : local;
    }
}

void Armature::applySlotKeys() {
    // Lower layers first so that higher layers win a slot keyed by both.
    std::vector<AnimationState*> order(states_);
    std::stable_sort(order.begin(), order.end(),
                     [](const AnimationState* x, const AnimationState* y) { return x->layer_ < y->layer_; });
    for (AnimationState* s : order) {
        // A state on its way out still blends bones but no longer switches slots, so it cannot
        // override its successor.
        if (s->fading_ < 0 || !s->animation_) continue;
        float t = s->getCurrentTime();
        for (size_t k = 0; k < s->animation_->slots.size(); ++k) {
            const SlotTimeline& line = s->animation_->slots[k];
            if (!s->masks(armature_->slots[size_t(line.slot)].bone)) continue;
            // A time before the first key gives the first key.
            int key = std::max(0, keyframeIndexAt(line.display, t));
            // A key is applied only when it changes, so a display set by other code stays until
            // the next key is reached.
            if (line.display.empty() || key == s->lastSlotKey_[k]) continue;
            s->lastSlotKey_[k] = key;
            slots_[size_t(line.slot)].setDisplayIndex(int(line.display[size_t(key)].values[0]));
        }
    }
}

}  // namespace engine
