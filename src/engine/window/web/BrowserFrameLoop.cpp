// Animation-frame callbacks stepping the game.
#include "engine/window/web/BrowserFrameLoop.h"

#include <emscripten/emscripten.h>

#include <cmath>

#include "engine/window/FrameLoop.h"
#include "engine/window/View.h"

namespace engine {

namespace {

struct LoopState {
    View* view = nullptr;
    BrowserFrameLoop::Step step;
    BrowserFrameLoop::BackgroundChange backgroundChange;
    double lastMs = -1;
    double carried = 0;
    bool background = false;
    bool running = false;
};

LoopState& state() {
    static LoopState instance;
    return instance;
}

void frame() {
    LoopState& s = state();
    if (!s.running) return;
    if (s.view && !s.view->pollEvents()) {
        BrowserFrameLoop::stop();
        return;
    }
    const bool background = s.view && s.view->isInBackground();
    if (background != s.background) {
        s.background = background;
        if (s.backgroundChange) s.backgroundChange(background);
    }
    const double nowMs = emscripten_get_now();
    const double elapsed = s.lastMs < 0 ? FrameLoop::kStepSeconds : (nowMs - s.lastMs) / 1000.0;
    s.lastMs = nowMs;
    if (background) {
        s.carried = 0;
        return;
    }
    const int steps = BrowserFrameLoop::stepsFor(&s.carried, elapsed);
    for (int i = 0; i < steps; ++i)
        if (!s.step(i == steps - 1)) {
            BrowserFrameLoop::stop();
            return;
        }
}

}  // namespace

int BrowserFrameLoop::stepsFor(double* carried, double elapsedSeconds) {
    // A 60 Hz display reports a little more or less than 1/60 s a frame; taken as it is, the
    // jitter would now and then run two steps and then none.
    if (std::fabs(elapsedSeconds - FrameLoop::kStepSeconds) < FrameLoop::kVsyncSnapSeconds)
        elapsedSeconds = FrameLoop::kStepSeconds;
    return FrameLoop::takeSteps(carried, elapsedSeconds);
}

void BrowserFrameLoop::start(View* view, Step step, BackgroundChange backgroundChange) {
    LoopState& s = state();
    if (s.running) return;
    s.view = view;
    s.step = std::move(step);
    s.backgroundChange = std::move(backgroundChange);
    s.lastMs = -1;
    s.carried = 0;
    s.running = true;
    // 0 frames a second: the browser's animation frame paces the loop; no infinite loop is
    // simulated, so start() returns and the page keeps running.
    emscripten_set_main_loop(frame, 0, 0);
}

void BrowserFrameLoop::stop() {
    LoopState& s = state();
    if (!s.running) return;
    s.running = false;
    emscripten_cancel_main_loop();
}

}  // namespace engine
