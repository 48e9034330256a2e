// Writes the input of a run (touches and keys, by frame) as a replay file while it happens, so a
// player's run can be replayed headless to the same state: the way to reproduce a bug report.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>

#include "engine/window/InputRelay.h"

namespace engine {

class InputRecorder {
public:
    /// `currentFrame` tells the number of the frame that the input will reach; `seed` is the run's
    /// random seed, written first so the replay draws the same numbers.
    InputRecorder(const std::string& path, std::function<unsigned int()> currentFrame, uint32_t seed);
    ~InputRecorder();
    /// False once the file could not be opened or a line could not be written (said on stderr
    /// with the reason, once); nothing more is recorded then.
    bool isOpen() const { return out_ != nullptr; }
    bool hasFailed() const { return failed_; }
    void record(const InputEvent& event);

private:
    void writeLine(const std::string& line);

    std::string path_;
    FILE* out_ = nullptr;
    bool failed_ = false;
    std::function<unsigned int()> currentFrame_;
};

}  // namespace engine
