// Reading "N_ske.json" with nlohmann-json. Any fault in the file rejects the whole file with a
// reason; a half-read skeleton would animate wrongly in ways that are hard to trace.
#include "engine/skeleton/SkeletonData.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

namespace engine {

using nlohmann::json;

namespace {

// Thrown by the readers below at the first fault and caught in SkeletonData::parse, which passes
// the message on. It is not derived from std::exception, so it needs its own catch clause.
struct ParseError {
    std::string message;
};

// A missing key gives the fallback, but a key of the wrong type, null included, rejects the file.
// The object must have been through requireObject first: find on any other JSON value reports
// nothing found, so a malformed entry would silently read as all defaults.
float number(const json& object, const char* key, float fallback) {
    auto it = object.find(key);
    if (it == object.end()) return fallback;
    if (!it->is_number()) throw ParseError{std::string("\"") + key + "\" is not a number"};
    float v = it->get<float>();
    if (!std::isfinite(v)) throw ParseError{std::string("\"") + key + "\" is not finite"};
    return v;
}

std::string text(const json& object, const char* key, const std::string& fallback = "") {
    auto it = object.find(key);
    if (it == object.end()) return fallback;
    if (!it->is_string()) throw ParseError{std::string("\"") + key + "\" is not a string"};
    return it->get<std::string>();
}

const json& array(const json& object, const char* key) {
    // Static because the function returns a reference; a local value would be gone before the
    // caller's loop began.
    static const json empty = json::array();
    auto it = object.find(key);
    if (it == object.end()) return empty;
    if (!it->is_array()) throw ParseError{std::string("\"") + key + "\" is not an array"};
    return *it;
}

void requireObject(const json& value, const std::string& what) {
    if (!value.is_object()) throw ParseError{what + " is not an object"};
}

// Only the translation is a length, so only x and y take the file scale: at scale 0.5 an x of 40
// becomes 20, while a rotation of 90 stays 90. An owner without a transform gets the identity.
BoneTransform readTransform(const json& owner, float scale) {
    BoneTransform t;
    auto it = owner.find("transform");
    if (it == owner.end()) return t;
    requireObject(*it, "\"transform\"");
    t.x = number(*it, "x", 0) * scale;
    t.y = number(*it, "y", 0) * scale;
    t.rotation = number(*it, "rotation", 0);
    t.scaleX = number(*it, "scaleX", 1);
    t.scaleY = number(*it, "scaleY", 1);
    return t;
}

Tween readTween(const json& key) {
    std::string name = text(key, "tween", "linear");
    if (name == "linear") return Tween::LINEAR;
    if (name == "step") return Tween::STEP;
    if (name == "smooth") return Tween::SMOOTH;
    throw ParseError{"unknown tween \"" + name + "\""};
}

// Reads one channel; `fields` names the values (one or two) and their defaults.
std::vector<Keyframe> readChannel(const json& owner, const char* key, float frameRate,
                                  std::initializer_list<std::pair<const char*, float>> fields,
                                  float valueScale) {
    // Keyframe::values has room for two numbers, so fields must not name more than two.
    std::vector<Keyframe> keys;
    for (const json& k : array(owner, key)) {
        requireObject(k, std::string("a \"") + key + "\" keyframe");
        Keyframe frame;
        // Frames become seconds here: frame 12 at 24 frames per second is 0.5. The rate has been
        // checked to be positive before any channel is read.
        frame.time = number(k, "frame", 0) / frameRate;
        int i = 0;
        for (const auto& field : fields)
            frame.values[i++] = number(k, field.first, field.second) * valueScale;
        frame.tween = readTween(k);
        // Equal times are accepted and make a jump, since sampling at that time takes the later
        // key. Going backwards is refused because keyframeIndexAt does a binary search.
        if (!keys.empty() && frame.time < keys.back().time)
            throw ParseError{std::string("\"") + key + "\" keyframes are not in order"};
        keys.push_back(frame);
    }
    return keys;
}

// Bones are read first, then slots, then animations, as each part turns names into indices of the
// parts before it. The lookups search the half-filled arm, so they see only what has already been
// read.
ArmatureData readArmature(const json& a, float frameRate, float scale) {
    requireObject(a, "an armature");
    ArmatureData arm;
    arm.name = text(a, "name");
    if (arm.name.empty()) throw ParseError{"an armature has no name"};
    if (auto it = a.find("aabb"); it != a.end()) {
        requireObject(*it, "\"aabb\"");
        arm.aabb = Rect(number(*it, "x", 0) * scale, number(*it, "y", 0) * scale,
                        number(*it, "width", 0) * scale, number(*it, "height", 0) * scale);
    }
    for (const json& b : array(a, "bones")) {
        requireObject(b, "a bone");
        BoneData bone;
        bone.name = text(b, "name");
        if (bone.name.empty() || arm.boneIndex(bone.name) >= 0)
            throw ParseError{"bone name \"" + bone.name + "\" is empty or repeated"};
        std::string parent = text(b, "parent");
        if (!parent.empty()) {
            // The bone itself is not in the list yet, so naming itself or a later bone as parent
            // fails here. Every parent index is therefore smaller than its child's, which rules
            // out cycles and lets isBoneUnder end.
            bone.parent = arm.boneIndex(parent);
            if (bone.parent < 0)
                throw ParseError{"bone \"" + bone.name + "\" comes before its parent \"" + parent + "\""};
        }
        bone.setup = readTransform(b, scale);
        arm.bones.push_back(bone);
    }
    for (const json& s : array(a, "slots")) {
        requireObject(s, "a slot");
        SlotData slot;
        slot.name = text(s, "name");
        if (slot.name.empty() || arm.slotIndex(slot.name) >= 0)
            throw ParseError{"slot name \"" + slot.name + "\" is empty or repeated"};
        // A missing bone name reads as an empty string, which matches no bone because empty bone
        // names were refused above.
        slot.bone = arm.boneIndex(text(s, "bone"));
        if (slot.bone < 0) throw ParseError{"slot \"" + slot.name + "\" has no bone of this armature"};
        slot.displayIndex = int(number(s, "displayIndex", 0));
        for (const json& d : array(s, "displays")) {
            requireObject(d, "a display");
            DisplayData display;
            display.region = text(d, "region");
            display.transform = readTransform(d, scale);
            slot.displays.push_back(display);
        }
        arm.slots.push_back(slot);
    }
    for (const json& an : array(a, "animations")) {
        requireObject(an, "an animation");
        AnimationData anim;
        anim.name = text(an, "name");
        if (anim.name.empty() || arm.animation(anim.name))
            throw ParseError{"animation name \"" + anim.name + "\" is empty or repeated"};
        anim.duration = std::max(0.0f, number(an, "duration", 0) / frameRate);
        // The fraction is cut off and negative counts become 0, which means repeating for ever.
        anim.playTimes = std::max(0, int(number(an, "playTimes", 0)));
        anim.fadeInTime = std::max(0.0f, number(an, "fadeInTime", 0.3f));
        for (const json& bt : array(an, "bones")) {
            requireObject(bt, "a bone timeline");
            BoneTimeline line;
            line.bone = arm.boneIndex(text(bt, "name"));
            if (line.bone < 0) throw ParseError{"animation \"" + anim.name + "\" moves an unknown bone"};
            // Translation keys are lengths and take the file scale; angles and scale factors do
            // not. A scale key that gives only x leaves y at 1, so that axis keeps its setup size.
            line.translate = readChannel(bt, "translate", frameRate, {{"x", 0}, {"y", 0}}, scale);
            line.rotate = readChannel(bt, "rotate", frameRate, {{"angle", 0}}, 1);
            line.scale = readChannel(bt, "scale", frameRate, {{"x", 1}, {"y", 1}}, 1);
            anim.bones.push_back(std::move(line));
        }
        for (const json& st : array(an, "slots")) {
            requireObject(st, "a slot timeline");
            SlotTimeline line;
            line.slot = arm.slotIndex(text(st, "name"));
            if (line.slot < 0) throw ParseError{"animation \"" + anim.name + "\" keys an unknown slot"};
            line.display = readChannel(st, "display", frameRate, {{"index", 0}}, 1);
            // A display index cannot be blended, so each key holds until the next whatever tween
            // the file gives. The tween name has still been checked by readChannel.
            for (Keyframe& k : line.display) k.tween = Tween::STEP;
            anim.slots.push_back(std::move(line));
        }
        arm.animations.push_back(std::move(anim));
    }
    return arm;
}

}  // namespace

// Returns the first match, so a second timeline for the same bone in one animation is not reached
// through this lookup.
const BoneTimeline* AnimationData::boneTimeline(int bone) const {
    for (const BoneTimeline& line : bones)
        if (line.bone == bone) return &line;
    return nullptr;
}

int ArmatureData::boneIndex(const std::string& boneName) const {
    for (size_t i = 0; i < bones.size(); ++i)
        if (bones[i].name == boneName) return int(i);
    return -1;
}

int ArmatureData::slotIndex(const std::string& slotName) const {
    for (size_t i = 0; i < slots.size(); ++i)
        if (slots[i].name == slotName) return int(i);
    return -1;
}

const AnimationData* ArmatureData::animation(const std::string& animationName) const {
    for (const AnimationData& a : animations)
        if (a.name == animationName) return &a;
    return nullptr;
}

// Climbs the parent links and stops at -1, above a root. With root 0, arm 1 and hand 2, the hand
// is under 0, 1 and itself, but the root is not under the hand. A negative bone is under nothing.
bool ArmatureData::isBoneUnder(int bone, int ancestor) const {
    while (bone >= 0) {
        if (bone == ancestor) return true;
        bone = bones[size_t(bone)].parent;
    }
    return false;
}

// The pointer leads into this object's own vector, so it is valid only while the SkeletonData is
// alive; Armature holds a shared_ptr to it beside its ArmatureData pointer.
const ArmatureData* SkeletonData::getArmature(const std::string& armatureName) const {
    for (const ArmatureData& a : armatures_)
        if (a.name == armatureName) return &a;
    return nullptr;
}

// The parameter ends in an underscore because a plain "text" would hide the helper called below.
// The error string is written only on failure and may be null.
std::shared_ptr<SkeletonData> SkeletonData::parse(const std::string& text_, float scale, std::string* error) {
    // The last argument turns parse exceptions off; bad syntax gives a discarded value, which the
    // next line tests for.
    json root = json::parse(text_, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        if (error) *error = "not a JSON object";
        return nullptr;
    }
    try {
        auto data = std::make_shared<SkeletonData>();
        data->name_ = text(root, "name");
        data->scale_ = scale;
        data->frameRate_ = number(root, "frameRate", 24);
        // Checked before the armatures are read, because every keyframe time and duration is
        // divided by this rate.
        if (data->frameRate_ <= 0) throw ParseError{"\"frameRate\" must be positive"};
        for (const json& a : array(root, "armatures")) {
            ArmatureData arm = readArmature(a, data->frameRate_, scale);
            if (data->getArmature(arm.name)) throw ParseError{"armature \"" + arm.name + "\" is repeated"};
            data->armatures_.push_back(std::move(arm));
        }
        if (data->armatures_.empty()) throw ParseError{"no armature"};
        return data;
    } catch (const ParseError& e) {
        if (error) *error = e.message;
    } catch (const json::exception& e) {
        if (error) *error = e.what();
    }
    return nullptr;
}

// The keys must be in ascending order. With keys at 0, 0.5, 0.5 and 1, time 0.5 finds the key at 1
// as the first later one and returns 2, the second of the equal pair. An empty list gives -1.
int keyframeIndexAt(const std::vector<Keyframe>& keys, float time) {
    // Upper bound: the first key strictly after `time`.
    auto it = std::upper_bound(keys.begin(), keys.end(), time,
                               [](float t, const Keyframe& k) { return t < k.time; });
    return int(it - keys.begin()) - 1;
}

void sampleKeyframes(const std::vector<Keyframe>& keys, float time, const float fallback[2], float out[2]) {
    if (keys.empty()) {
        out[0] = fallback[0];
        out[1] = fallback[1];
        return;
    }
    int i = keyframeIndexAt(keys, time);
    // Before the first key the index is -1; moving to key 0 makes time <= a.time true below, so
    // the first value is held.
    if (i < 0) i = 0;
    const Keyframe& a = keys[size_t(i)];
    // Three cases hold key a's value: it is the last key, it steps, or the time has not passed it.
    // Beyond this point the time lies strictly between a and b, so t stays between 0 and 1.
    if (size_t(i) + 1 >= keys.size() || a.tween == Tween::STEP || time <= a.time) {
        out[0] = a.values[0];
        out[1] = a.values[1];
        return;
    }
    const Keyframe& b = keys[size_t(i) + 1];
    float span = b.time - a.time;
    float t = span > 0 ? (time - a.time) / span : 1.0f;
    // Eases in and out while keeping both ends: 0.25 becomes 0.0625 * 2.5 = 0.15625. Between
    // values 10 and 20 that gives 11.5625, where a linear tween gives 12.5. The tween of the
    // earlier key shapes the whole stretch.
    if (a.tween == Tween::SMOOTH) t = t * t * (3 - 2 * t);
    out[0] = a.values[0] + (b.values[0] - a.values[0]) * t;
    out[1] = a.values[1] + (b.values[1] - a.values[1]) * t;
}

}  // namespace engine
