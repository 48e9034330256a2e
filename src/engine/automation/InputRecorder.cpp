// Input recording.
#include "engine/automation/InputRecorder.h"

#include <cerrno>
#include <cstring>

#include "engine/automation/ReplayScript.h"
#include "engine/base/Log.h"

namespace engine {

// Turns live input into lines of a replay file. Once the file is open and the seed is written, the
// constructor registers a callback with InputRelay; each event then goes through record, becomes a
// ReplayAction and is written as text by ReplayScript::format. out_ is also the on/off switch:
// null after a failed open or write, and later events are dropped. The callback holds this
// object's address, so the object must not move while registered.
InputRecorder::InputRecorder(const std::string& path, std::function<unsigned int()> currentFrame,
                             uint32_t seed)
    : path_(path), out_(std::fopen(path.c_str(), "we")), currentFrame_(std::move(currentFrame)) {
    if (!out_) {
        failed_ = true;
        logLine("AUTOMATION", "cannot write the recording " + path + ": " + std::strerror(errno));
        return;
    }
    writeLine("# duskfall input recording: FRAME ACTION ARGS");
    writeLine(ReplayScript::formatSeed(seed));
    InputRelay::setObserver([this](const InputEvent& e) { record(e); });
}

InputRecorder::~InputRecorder() {
    // Detached first, so no event can reach record once the file is closed.
    InputRelay::setObserver(nullptr);
    if (out_ && std::fclose(out_) != 0 && !failed_)
        logLine("AUTOMATION", "cannot write the recording " + path_ + ": " + std::strerror(errno));
}

void InputRecorder::writeLine(const std::string& line) {
    if (!out_) return;
    // Flushed line by line: a run that crashes still leaves the input that led there.
    errno = 0;
    if (std::fputs(line.c_str(), out_) >= 0 && std::fputc('\n', out_) != EOF && std::fflush(out_) == 0)
        return;
    failed_ = true;
    // errno was cleared before the write, so a 0 here means that no call gave a reason, and the
    // general words are used.
    logLine("AUTOMATION", "cannot write the recording " + path_ + ": " +
                              (errno ? std::strerror(errno) : "the line was not written") +
                              "; the rest of this run is not recorded");
    // With out_ null, later calls return at their first line, so the failure is logged once and
    // the destructor does not close the file again.
    std::fclose(out_);
    out_ = nullptr;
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
    // Both fields are filled for every kind; format writes just those the kind uses, so a key line
    // carries no point.
    action.point = event.location;
    action.text = event.key;
    writeLine(ReplayScript::format(action));
}

}  // namespace engine
