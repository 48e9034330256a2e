// Writes the input of a run (touches and keys, by frame) as a replay file while it happens, so a
// player's run can be replayed headless to the same state: the way to reproduce a bug report.
#pragma once

#include <fstream>
#include <functional>
#include <string>

#include "engine/window/InputRelay.h"

namespace engine {

class InputRecorder {
public:
    /// `currentFrame` tells the number of the frame that the input will reach.
    InputRecorder(const std::string& path, std::function<unsigned int()> currentFrame);
    ~InputRecorder();
    bool isOpen() const { return out_.is_open() && out_.good(); }
    void record(const InputEvent& event);

private:
    std::ofstream out_;
    std::function<unsigned int()> currentFrame_;
};

}  // namespace engine
