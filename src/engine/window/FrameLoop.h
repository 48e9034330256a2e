// The frame loop. Game logic always steps 1/60 s, windowed or headless, because the game counts
// frames: a 144 Hz display must not make the hero walk faster, and a recorded run must replay to
// the same state. Windowed, real time is turned into whole logic steps; a late frame catches up by
// stepping more than once, at most kMaxCatchUpSteps times, and the rest of a long stall is
// dropped. Only the last step of a batch is drawn. Headless, frames run back to back.
#pragma once

#include <functional>

namespace engine {

class Director;
class View;

class FrameLoop {
public:
    static constexpr double kStepSeconds = 1.0 / 60.0;
    static constexpr int kMaxCatchUpSteps = 5;
    /// Frame times this close to 1/60 s count as exactly one step.
    static constexpr double kVsyncSnapSeconds = 0.0005;

    /// Called at the start of every logic step with its frame number (0 first); returning false
    /// ends the loop before that step runs. Replays and automated checks hook in here.
    using FrameHook = std::function<bool(unsigned int frame)>;

    FrameLoop(Director* director, View* view);
    void setFrameHook(const FrameHook& hook) { hook_ = hook; }
    /// Headless runs end after this many frames (negative: no limit).
    void setFrameLimit(long frames) { frameLimit_ = frames; }

    /// Runs until the view closes, the game ends, the hook says stop, or the frame limit.
    void run();
    unsigned int getFramesRun() const { return frames_; }

    /// The catch-up rule: adds `elapsedSeconds` to the carried time and returns the number of
    /// steps to run now, keeping the remainder (bounded) in `carried`.
    static int takeSteps(double* carried, double elapsedSeconds);

private:
    void runHeadless();
    void runWindowed();
    /// One logic step with the hook; false when the loop must end.
    bool step(bool draw);
    void followBackground();

    Director* director_;
    View* view_;
    FrameHook hook_;
    long frameLimit_ = -1;
    unsigned int frames_ = 0;
    bool inBackground_ = false;
};

}  // namespace engine
