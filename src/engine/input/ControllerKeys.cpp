// Game controllers as keys.
#include "engine/input/ControllerKeys.h"

namespace engine {

namespace {

// What each button presses: the one table for the window's controllers and for replays.
const struct {
    const char* button;
    const char* key;
} kButtonKeys[] = {
    {"a", "return"}, {"b", "escape"},    {"start", "escape"},        {"x", "e"},
    {"y", "q"},      {"back", "t"},      {"rightshoulder", "space"}, {"leftshoulder", "tab"},
    {"dpup", "up"},  {"dpdown", "down"}, {"dpleft", "left"},         {"dpright", "right"},
};

}  // namespace

// Matches the name exactly and returns "" for an unknown one, which button() takes as "no key".
std::string ControllerKeys::keyOf(const std::string& button) {
    for (const auto& entry : kButtonKeys)
        if (button == entry.button) return entry.key;
    return "";
}

bool ControllerKeys::button(const std::string& name, bool down) {
    const std::string key = keyOf(name);
    if (key.empty()) return false;
    // The button's own name is the source, so "b" and "start" held together keep "escape" down
    // until both are up.
    hold(name, key, down);
    return true;
}

void ControllerKeys::axis(Axis which, int value) {
    if (which == Axis::LEFT_X) {
        // Both directions are reported on every change, so a jump from left to right lets go of
        // "a". For example, 10000 holds "d" alone, 27000 holds "d" and "space", and exactly 9000
        // holds neither.
        hold("stick", "a", value < -kDeadZone);
        hold("stick", "d", value > kDeadZone);
        hold("stick", "space", value < -kRunZone || value > kRunZone);
    } else {
        // Pushing the stick away from the player is "up".
        hold("stick", "w", value < -kRunZone);
        hold("stick", "s", value > kRunZone);
    }
}

void ControllerKeys::releaseAll() {
    // hold() finds these entries already present and only changes their values, so it inserts
    // nothing into the maps being walked.
    for (auto& key : holders_)
        for (auto& source : key.second)
            if (source.second) hold(source.first, key.first, false);
}

void ControllerKeys::hold(const std::string& source, const std::string& key, bool down) {
    auto& sources = holders_[key];
    auto isDown = [&sources] {
        for (const auto& entry : sources)
            if (entry.second) return true;
        return false;
    };
    // The sink hears only a change of the combined state: with "space" held by stick and shoulder
    // button, the first release leaves `after` true and is not reported.
    const bool before = isDown();
    sources[source] = down;
    const bool after = isDown();
    if (before != after && sink_) sink_(key, after);
}

}  // namespace engine
