// The checks behind each fuzz target, shared by the libFuzzer programs (scripts/fuzz) and the
// test that replays the seed corpora and every committed crash reproducer. Each returns "" when
// the input was handled as it should be, else what went wrong.
//
// Targets: the property-list reader, a property-list round trip (read, write, read, compare),
// the skeleton and atlas loaders with a few frames of every animation, the replay parser with
// its own round trip, the picture header check against the decoder, duskfall-plist's JSON side
// (JSON in, a property list out that reads back as the same values), and, where expat is there,
// the property-list reader against a strict one (StrictPlistReader.h).
#pragma once

#include <SDL_image.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/automation/ReplayScript.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/files/DataValueJson.h"
#include "engine/files/Plist.h"
#include "engine/render/PictureSize.h"
#include "engine/render/sdl/PictureDecoder.h"
#include "engine/render/sdl/SdlRenderer.h"
#include "engine/skeleton/Armature.h"
#include "engine/skeleton/SkeletonData.h"
#include "engine/skeleton/TextureAtlasData.h"

#ifdef DUSKFALL_HAVE_EXPAT
#include "StrictPlistReader.h"
#endif

namespace fuzz {

inline std::string text(const uint8_t* data, size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

// Equality that takes NaN as equal to itself: a NaN read back is the same value.
inline bool same(const engine::DataValue& a, const engine::DataValue& b) {
    using Type = engine::DataValue::Type;
    if (a.getType() != b.getType()) return false;
    switch (a.getType()) {
        case Type::FLOAT:
        case Type::DOUBLE:
            return (std::isnan(a.asDouble()) && std::isnan(b.asDouble())) || a.asDouble() == b.asDouble();
        case Type::LIST: {
            const engine::DataList &x = a.asList(), &y = b.asList();
            if (x.size() != y.size()) return false;
            for (size_t i = 0; i < x.size(); ++i)
                if (!same(x[i], y[i])) return false;
            return true;
        }
        case Type::MAP: {
            const engine::DataMap &x = a.asMap(), &y = b.asMap();
            if (x.size() != y.size()) return false;
            for (const auto& [key, value] : x) {
                auto it = y.find(key);
                if (it == y.end() || !same(value, it->second)) return false;
            }
            return true;
        }
        default:
            return a == b;
    }
}

inline std::string plistRead(const uint8_t* data, size_t size) {
    engine::DataValue value("left over");
    engine::PlistError error;
    if (engine::Plist::parse(reinterpret_cast<const char*>(data), size, &value, &error)) return "";
    if (error.message.empty()) return "refused without a reason";
    if (!value.isNull()) return "a refused document left a value behind";
    return "";
}

inline std::string plistRoundTrip(const uint8_t* data, size_t size) {
    engine::DataValue value;
    if (!engine::Plist::parse(reinterpret_cast<const char*>(data), size, &value)) return "";
    std::string once = engine::Plist::serialize(value);
    engine::DataValue again;
    engine::PlistError error;
    if (!engine::Plist::parse(once, &again, &error))
        return "our own output does not read back: line " + std::to_string(error.line) + ": " + error.message;
    if (!same(value, again)) return "the values changed on the way through a file";
    if (engine::Plist::serialize(again) != once) return "writing the same values twice gave different bytes";
    return "";
}

inline std::string skeleton(const uint8_t* data, size_t size) {
    bool quiet = engine::setLogQuiet(true);
    std::string json = text(data, size), error;
    std::shared_ptr<engine::SkeletonData> skeleton = engine::SkeletonData::parse(json, 1.0f, &error);
    std::string problem;
    if (!skeleton && error.empty()) problem = "skeleton refused without a reason";
    if (skeleton) {
        for (const engine::ArmatureData& armatureData : skeleton->getArmatures()) {
            engine::Armature armature(skeleton, &armatureData);
            for (const engine::AnimationData& animation : armatureData.animations) {
                armature.play(animation.name);
                for (int frame = 0; frame < 4; ++frame) armature.advanceTime(1.0f / 30);
                armature.fadeIn(animation.name, 0.2f, 0, 1, "upper");
                armature.advanceTime(0.5f);
            }
            armature.fadeIn("no such animation");
            armature.advanceTime(1.0f / 30);
        }
    }
    error.clear();
    if (!engine::TextureAtlasData::parse(json, "db_resource/x/", &error) && error.empty() && problem.empty())
        problem = "atlas refused without a reason";
    engine::AutoreleasePool::getInstance().drain();
    engine::setLogQuiet(quiet);
    return problem;
}

inline std::string replay(const uint8_t* data, size_t size) {
    std::vector<engine::ReplayAction> actions;
    std::string error;
    if (!engine::ReplayScript::parse(text(data, size), "fuzz", &actions, &error)) {
        return error.empty() ? "replay refused without a reason" : "";
    }
    // What the recorder writes for these actions must read back as the same actions.
    std::string written;
    for (const engine::ReplayAction& action : actions) written += engine::ReplayScript::format(action) + "\n";
    std::vector<engine::ReplayAction> again;
    if (!engine::ReplayScript::parse(written, "fuzz", &again, &error))
        return "a formatted replay does not read: " + error;
    if (again.size() != actions.size()) return "a formatted replay has another number of actions";
    for (size_t i = 0; i < actions.size(); ++i) {
        const engine::ReplayAction &a = actions[i], &b = again[i];
        if (a.frame != b.frame || a.kind != b.kind || a.text != b.text || a.keyDown != b.keyDown ||
            !(a.point.x == b.point.x || (std::isnan(a.point.x) && std::isnan(b.point.x))) ||
            !(a.point.y == b.point.y || (std::isnan(a.point.y) && std::isnan(b.point.y))))
            return "action " + std::to_string(i) +
                   " changed through a formatted replay: " + engine::ReplayScript::format(a) + " / " +
                   engine::ReplayScript::format(b);
    }
    return "";
}

inline std::string picture(const uint8_t* data, size_t size) {
    engine::PictureSize declared;
    std::string problem;
    if (!engine::readPictureSize(data, size, &declared, &problem))
        return problem.empty() ? "refused without a reason" : "";
    // Small enough to decode quickly: what the decoder makes of it must have the declared size.
    if (int64_t(declared.width) * declared.height > (int64_t(1) << 20)) return "";
    engine::SdlRenderer::initLibraries();
    SDL_Surface* decoded = engine::PictureDecoder::decodeAs(SDL_RWFromConstMem(data, int(size)), declared);
    if (!decoded) return "";
    const bool same = decoded->w == declared.width && decoded->h == declared.height;
    const std::string sizes = std::to_string(declared.width) + " x " + std::to_string(declared.height) +
                              " in the header, " + std::to_string(decoded->w) + " x " +
                              std::to_string(decoded->h) + " decoded";
    SDL_FreeSurface(decoded);
    return same ? "" : sizes;
}

inline std::string plistJson(const uint8_t* data, size_t size) {
    engine::DataValue value;
    std::string error;
    if (!engine::fromJson(text(data, size), &value, &error))
        return error.empty() ? "refused without a reason" : "";
    // Whatever duskfall-plist from-json writes, the reader reads back as the same values.
    const std::string written = engine::Plist::serialize(value);
    engine::DataValue back;
    engine::PlistError readError;
    if (!engine::Plist::parse(written, &back, &readError))
        return "from-json wrote what the reader refuses: line " + std::to_string(readError.line) + ": " +
               readError.message;
    if (!same(value, back)) return "the values changed on the way through a file";
    return "";
}

#ifdef DUSKFALL_HAVE_EXPAT
inline std::string plistStrict(const uint8_t* data, size_t size) {
    const char* bytes = reinterpret_cast<const char*>(data);
    engine::DataValue ours, strict;
    engine::PlistError error;
    const bool weRead = engine::Plist::parse(bytes, size, &ours, &error);
    const bool strictReads = StrictPlistReader::read(bytes, size, &strict);
    if (weRead && !strictReads) return "our reader takes a document a strict reader refuses";
    if (!weRead && strictReads)
        return "our reader refuses a sound document: line " + std::to_string(error.line) + ": " +
               error.message;
    if (weRead && !same(ours, strict)) return "the two readers read different values";
    return "";
}
#endif

struct Target {
    const char* name;
    std::string (*check)(const uint8_t*, size_t);
};

inline const std::vector<Target>& targets() {
    static const std::vector<Target> all{
        {"plist_read", plistRead},     {"plist_roundtrip", plistRoundTrip},
        {"skeleton", skeleton},        {"replay", replay},
        {"picture", picture},          {"plist_json", plistJson},
#ifdef DUSKFALL_HAVE_EXPAT
        {"plist_strict", plistStrict},
#endif
    };
    return all;
}

}  // namespace fuzz
