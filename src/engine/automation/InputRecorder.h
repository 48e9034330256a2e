// Writes the input of a run (touches and keys, by frame) as a replay file while it happens, so a
// player's run can be replayed headless to the same state: the way to reproduce a bug report.
#pragma once

#include <cstdint>
#include <fstream>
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
    bool isOpen() const { return out_.is_open() && out_.good(); }
    void record(const InputEvent& event);

private:
    std::ofstream out_;
    std::function<unsigned int()> currentFrame_;
};

}  // namespace engine
