// Reading aloud.
#include "app/SelfVoicing.h"

#include "data/DataManager.h"
#include "data/Settings.h"
#include "engine/scene/Director.h"
#include "engine/speech/Speech.h"
#include "engine/ui/FocusNavigator.h"
#include "widgets/Notice.h"
#include "widgets/SettingsPanel.h"

namespace {

engine::Speech* backend = nullptr;
/// The last thing said was a focus landing (the next one may cut it short).
bool lastWasFocus = false;
/// What the backend answered when asked for a service: unknown until then.
enum class Answer { UNKNOWN, YES, NO } answer = Answer::UNKNOWN;

std::string text(const char* key) {
    return engine::lookup(DataManager::getInstance()->getUIText(), key).asString();
}

/// Line breaks and the script's backslashes read as pauses, not as characters.
std::string spoken(std::string words) {
    // Both characters are ASCII, and in UTF-8 no multi-byte character contains such a byte, so
    // going byte by byte leaves Chinese text whole.
    for (char& c : words)
        if (c == '\n' || c == '\\') c = ' ';
    return words;
}

// isOn() also rules out a null backend, so it must come before the call to say(). Words that are
// not spoken leave lastWasFocus as it was.
void speak(const std::string& words, bool interrupt, bool focus = false) {
    if (!SelfVoicing::isOn() || words.empty()) return;
    lastWasFocus = focus;
    backend->say(spoken(words), DataManager::getInstance()->getLanguageTag(), interrupt);
}

}  // namespace

// An answer belongs to the backend that gave it, so a new one starts as unknown.
void SelfVoicing::setBackend(engine::Speech* speech) {
    backend = speech;
    answer = Answer::UNKNOWN;
}

engine::Speech* SelfVoicing::getBackend() {
    return backend;
}

bool SelfVoicing::isAvailable() {
    const bool available = backend && backend->open();
    answer = available ? Answer::YES : Answer::NO;
    return available;
}

bool SelfVoicing::isKnownUnavailable() {
    return !backend || answer == Answer::NO;
}

bool SelfVoicing::isOn() {
    return Settings::speech() && isAvailable();
}

// The service is asked before anything is stored, so a failure leaves the setting untouched. The
// confirmation is spoken after the store because speak() checks the stored setting and would
// otherwise stay silent.
bool SelfVoicing::setOn(bool on) {
    if (on && !isAvailable()) {
        Notice::show(text("speech_none"));
        return false;
    }
    if (!on && backend) backend->stop();
    if (!Settings::set(Settings::kSpeech, on ? 1 : 0)) return false;
    if (on) say(text("speech_on"));
    Notice::show(text(on ? "speech_on" : "speech_off"));
    return true;
}

void SelfVoicing::toggle() {
    // With the setting on but no service, isOn() is false, so the key asks for speech again and
    // shows the notice that there is none.
    setOn(!isOn());
}

void SelfVoicing::say(const std::string& words) {
    speak(words, true);
}

void SelfVoicing::sayAfter(const std::string& words) {
    speak(words, false);
}

void SelfVoicing::followFocus() {
    engine::Director::getInstance()->getFocus()->setRestObserver(
        [](engine::Node* control, const engine::ControlInfo& info) {
            if (!control) return;
            std::string name = info.title;
            // The nearest settings panel above the control supplies the name; outside one the
            // control's title is used.
            for (const engine::Node* node = control; node; node = node->getParent()) {
                if (auto* panel = dynamic_cast<const SettingsPanel*>(node)) {
                    name = panel->spokenName(control);
                    break;
                }
            }
            // The flag is read before speak() changes it: a focus after a focus interrupts, a
            // focus after a line queues.
            speak(name, lastWasFocus, true);
        });
}

void SelfVoicing::sayLine(const std::string& speaker, const std::string& words) {
    if (speaker.empty()) {
        say(words);
        return;
    }
    // The name interrupts and the words queue behind it; if both interrupted, the name would be
    // cut off.
    say(speaker);
    sayAfter(words);
}
