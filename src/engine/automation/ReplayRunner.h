// Plays a parsed replay into a run: at the start of each frame it applies that frame's actions in
// file order. A tap-text whose control is not on screen stops the run as failed, with the line.
#pragma once

#include <string>
#include <vector>

#include "engine/automation/ReplayScript.h"
#include "engine/input/ControllerKeys.h"

namespace engine {

class ReplayRunner {
public:
    ReplayRunner(std::vector<ReplayAction> actions, std::string fileName);

    /// Applies the actions of `frame`; false when the run must stop (a failed step).
    bool applyFrame(unsigned int frame);
    bool isFinished() const { return next_ >= actions_.size(); }
    bool hasFailed() const { return !failure_.empty(); }
    const std::string& getFailure() const { return failure_; }
    /// The frame of the last action; a replay without actions ends at once (frame 0).
    unsigned int getLastFrame() const { return actions_.empty() ? 0 : actions_.back().frame; }
    bool isEmpty() const { return actions_.empty(); }

    /// Writes a PNG of the frame the running scene shows now. A renderer that discards pixels
    /// draws it once with them; `nothingDrawnYet` draws it first in any case.
    static bool captureScreenshot(const std::string& path, bool nothingDrawnYet);

    /// Applies one action now (also used by tests).
    bool apply(const ReplayAction& action, unsigned int frame);

private:
    std::vector<ReplayAction> actions_;
    std::string fileName_;
    size_t next_ = 0;
    std::string failure_;
    ControllerKeys controller_;  // the replay's game controller
};

}  // namespace engine
