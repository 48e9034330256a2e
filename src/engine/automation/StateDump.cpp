// State dump.
#include "engine/automation/StateDump.h"

#include <cstdio>
#include <map>

#include "engine/audio/Audio.h"
#include "engine/automation/ControlFinder.h"
#include "engine/base/Log.h"
#include "engine/files/WholeFile.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/FocusNavigator.h"

namespace engine {

namespace {
// Builds a JSON snapshot of the running game and writes it as indented text to a file or standard
// output. build() asks the director for the scene, music, visible controls and focus, then lays
// the registered sections over those keys. The sections live in one map shared with setSection()
// and removeSection(); it is created on first use, so registering works even during static
// initialization.
std::map<std::string, StateDump::Section>& sections() {
    static std::map<std::string, StateDump::Section> instance;
    return instance;
}

nlohmann::json rectJson(const Rect& r) {
    return {{"x", r.origin.x}, {"y", r.origin.y}, {"width", r.size.width}, {"height", r.size.height}};
}
}  // namespace

void StateDump::setSection(const std::string& name, const Section& section) {
    sections()[name] = section;
}

void StateDump::removeSection(const std::string& name) {
    sections().erase(name);
}

nlohmann::json StateDump::build(unsigned int frame) {
    Director* director = Director::getInstance();
    nlohmann::json dump;
    dump["frame"] = frame;
    Scene* scene = director->getRunningScene();
    // Without a scene the name is an empty string, so the key keeps its type.
    dump["scene"] = scene ? scene->getName() : std::string();
    Audio* audio = director->getAudio();
    dump["music"] = audio ? audio->getCurrentMusic() : std::string();
    dump["music_playing"] = audio ? audio->isBackgroundMusicPlaying() : false;
    dump["in_transition"] = director->isInTransition();
    // Starts as an array because a default json value is null; a screen without controls then
    // dumps as [].
    nlohmann::json controls = nlohmann::json::array();
    for (const ControlInfo& c : ControlFinder::visibleControls(scene, director->getVisibleSize())) {
        controls.push_back(
            {{"kind", c.kind}, {"title", c.title}, {"enabled", c.enabled}, {"rect", rectJson(c.rect)}});
    }
    dump["controls"] = controls;
    // The control the keyboard and controller focus is on (null for none), and whether its
    // ring is drawn (keys in use).
    ControlInfo focused;
    FocusNavigator* focus = director->getFocus();
    if (focus->getFocusedInfo(&focused)) {
        dump["focus"] = {{"kind", focused.kind},
                         {"title", focused.title},
                         {"shown", focus->isRingShown()},
                         {"rect", rectJson(focused.rect)}};
    } else {
        dump["focus"] = nullptr;
    }
    for (const auto& entry : sections()) {
        // An empty function would throw when called; skipping it leaves a built-in key of that
        // name as it was.
        if (!entry.second) continue;
        // A section that fails is said in its place; the rest of the dump still counts.
        try {
            dump[entry.first] = entry.second();
        } catch (const std::exception& e) {
            // An object with the message takes the place of the section, and of a built-in key
            // with the same name.
            dump[entry.first] = {{"error", e.what()}};
        }
    }
    return dump;
}

bool StateDump::write(const std::string& path, unsigned int frame) {
    std::string text;
    try {
        // Text that is not UTF-8 (none should reach here) shows with U+FFFD in its place.
        text = build(frame).dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    } catch (const std::exception& e) {  // out of memory
        logLine("AUTOMATION", std::string("cannot make the dump: ") + e.what());
        return false;
    }
    if (path == "-") {
        // fwrite may only fill the buffer, so a full disk or closed pipe can show up as late as
        // the flush; both must succeed.
        const bool ok =
            std::fwrite(text.data(), 1, text.size(), stdout) == text.size() && std::fflush(stdout) == 0;
        if (!ok) logLine("AUTOMATION", "cannot write the dump to standard output");
        return ok;
    }
    std::string error;
    if (!writeWholeFile(path, text, &error)) {
        logLine("AUTOMATION", "cannot write the dump " + path + ": " + error);
        return false;
    }
    return true;
}

}  // namespace engine
