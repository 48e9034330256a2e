// The player's settings in the global values.
#include "data/Settings.h"

#include <algorithm>

#include "data/DataManager.h"
#include "engine/audio/Audio.h"
#include "engine/scene/Director.h"

const Settings::Range Settings::kRanges[8] = {
    {"lan", 0, 1}, {"msc", 0, 1},       {kVolume, 0, 100}, {kTextSpeed, 0, 3},
    {kAuto, 0, 3}, {kFullScreen, 0, 1}, {kSpeech, 0, 1},   {kSkipAll, 0, 1},
};

namespace {

constexpr int kFullVolume = 100;

int stored(const char* key, int def) {
    return DataManager::getInstance()->getGlobalValue(key, def);
}

int clampTo(const char* key, int value) {
    for (const Settings::Range& range : Settings::kRanges)
        if (std::string(range.key) == key) return std::clamp(value, range.low, range.high);
    return value;
}

}  // namespace

bool Settings::musicOn() {
    return stored("msc", 1) != 0;
}

int Settings::musicVolume() {
    if (!musicOn()) return 0;
    const int volume = stored(kVolume, kFullVolume);
    // "msc" on with a stored 0 (an older game switched the music back on): heard in full.
    return volume > 0 ? volume : kFullVolume;
}

bool Settings::setMusicVolume(int volume) {
    volume = std::clamp(volume, 0, kFullVolume);
    if (!DataManager::getInstance()->setGlobalValues({{kVolume, volume}, {"msc", volume > 0 ? 1 : 0}}))
        return false;
    applyMusicVolume();
    return true;
}

bool Settings::setMusicOn(bool on) {
    if (!on) return DataManager::getInstance()->setGlobalValue("msc", 0);
    const int volume = stored(kVolume, kFullVolume);
    return setMusicVolume(volume > 0 ? volume : kFullVolume);
}

int Settings::textSpeed() {
    return stored(kTextSpeed, SPEED_NORMAL);
}

int Settings::autoAdvance() {
    return stored(kAuto, AUTO_OFF);
}

bool Settings::fullScreen() {
    return stored(kFullScreen, 0) != 0;
}

bool Settings::speech() {
    return stored(kSpeech, 0) != 0;
}

bool Settings::skipAll() {
    return stored(kSkipAll, 0) != 0;
}

bool Settings::set(const char* key, int value) {
    return DataManager::getInstance()->setGlobalValue(key, clampTo(key, value));
}

float Settings::typingInterval(int language) {
    // The normal pace is the one the game always had; Chinese glyphs carry more and come slower.
    const float normal = language == 1 ? 0.08f : 0.04f;
    switch (textSpeed()) {
        case SPEED_SLOW:
            return normal * 2;
        case SPEED_FAST:
            return normal / 2;
        case SPEED_INSTANT:
            return 0;
        default:
            return normal;
    }
}

float Settings::autoAdvanceDelay(int glyphs, int language) {
    static const float kFactor[4] = {0, 0.6f, 1.0f, 1.6f};
    const int level = autoAdvance();
    if (level <= AUTO_OFF || level > AUTO_LONG) return 0;
    // About a comfortable reading pace: a moment to look up, then the time the glyphs take.
    const float perGlyph = language == 1 ? 0.15f : 0.05f;
    return kFactor[level] * (1.2f + perGlyph * float(std::max(glyphs, 0)));
}

void Settings::applyMusicVolume() {
    engine::Director::getInstance()->getAudio()->setMusicVolume(musicVolume());
}
