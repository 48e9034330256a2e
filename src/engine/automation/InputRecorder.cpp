// Input recording.
#include "engine/automation/InputRecorder.h"

#include "engine/automation/ReplayScript.h"
#include "engine/base/Log.h"

namespace engine {

InputRecorder::InputRecorder(const std::string& path, std::function<unsigned int()> currentFrame,
                             uint32_t seed)
    : out_(path, std::ios::trunc), currentFrame_(std::move(currentFrame)) {
    if (!out_) {
        logLine("AUTOMATION", "cannot write the recording " + path);
        return;
    }
    out_ << "# duskfall input recording: FRAME ACTION ARGS\n" << ReplayScript::formatSeed(seed) << "\n";
    out_.flush();
    InputRelay::setObserver([this](const InputEvent& e) { record(e); });
}

InputRecorder::~InputRecorder() {
    InputRelay::setObserver(nullptr);
}

void InputRecorder::record(const InputEvent& event) {
    if (!out_) return;
    ReplayAction action;
    action.frame = currentFrame_ ? currentFrame_() : 0;
    switch (event.kind) {
        case InputEvent::Kind::TOUCH_DOWN:
            action.kind = ReplayAction::Kind::DOWN;
            break;
        case InputEvent::Kind::TOUCH_MOVE:
            action.kind = ReplayAction::Kind::MOVE;
            break;
        case InputEvent::Kind::TOUCH_UP:
            action.kind = ReplayAction::Kind::UP;
            break;
        case InputEvent::Kind::KEY_DOWN:
        case InputEvent::Kind::KEY_UP:
            action.kind = ReplayAction::Kind::KEY;
            action.keyDown = event.kind == InputEvent::Kind::KEY_DOWN;
            break;
    }
    action.point = event.location;
    action.text = event.key;
    // Flushed line by line: a run that crashes still leaves the input that led there.
    out_ << ReplayScript::format(action) << '\n';
    out_.flush();
}

}  // namespace engine
