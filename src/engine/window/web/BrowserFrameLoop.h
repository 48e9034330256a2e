// The frame loop in a browser, where the page may not block: the browser calls back once an
// animation frame (requestAnimationFrame, through emscripten_set_main_loop), and each call turns
// the time since the last into whole 1/60 s logic steps by the desktop loop's rules
// (FrameLoop::kStepSeconds, the vsync snap and the catch-up bound), drawing only the last step of
// a batch. A hidden page gets no animation frames; the time it was away is not made up.
#pragma once

#include <functional>

namespace engine {

class View;

class BrowserFrameLoop {
public:
    /// One logic step; `draw` asks for the frame to be drawn and presented. False ends the loop.
    using Step = std::function<bool(bool draw)>;
    /// Told when the page is hidden (true) or shown again (false).
    using BackgroundChange = std::function<void(bool background)>;

    /// Starts calling back and returns at once (the runtime stays alive). One loop a page.
    static void start(View* view, Step step, BackgroundChange backgroundChange = {});
    /// Ends the loop; no further steps run.
    static void stop();

    /// The number of steps to run for a frame `elapsedSeconds` after the last, keeping the rest of
    /// the time in `carried`.
    static int stepsFor(double* carried, double elapsedSeconds);
};

}  // namespace engine
