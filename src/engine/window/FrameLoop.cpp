// Fixed-step frame loop.
#include "engine/window/FrameLoop.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/scene/Director.h"
#include "engine/window/Application.h"
#include "engine/window/View.h"

namespace engine {

FrameLoop::FrameLoop(Director* director, View* view) : director_(director), view_(view) {}

int FrameLoop::takeSteps(double* carried, double elapsedSeconds) {
    if (elapsedSeconds > 0) *carried += elapsedSeconds;
    int steps = int(*carried / kStepSeconds);
    if (steps > kMaxCatchUpSteps) {
        // A long stall (a drag of the window, a breakpoint) is not replayed at high speed.
        *carried = 0;
        return kMaxCatchUpSteps;
    }
    *carried -= steps * kStepSeconds;
    return steps;
}

void FrameLoop::run() {
    if (view_ && view_->isHeadless())
        runHeadless();
    else
        runWindowed();
}

bool FrameLoop::step(bool draw) {
    if (frameLimit_ >= 0 && long(frames_) >= frameLimit_) return false;
    if (hook_ && !hook_(frames_)) return false;
    if (draw)
        director_->mainLoop(float(kStepSeconds));
    else
        director_->stepLogic(float(kStepSeconds));
    ++frames_;
    return !director_->isEndRequested();
}

void FrameLoop::runHeadless() {
    while (true) {
        if (view_ && !view_->pollEvents()) return;
        if (!step(true)) return;
    }
}

void FrameLoop::followBackground() {
    bool background = view_ && view_->isInBackground();
    if (background == inBackground_) return;
    inBackground_ = background;
    Application* app = Application::getInstance();
    if (!app) return;
    if (background)
        app->applicationDidEnterBackground();
    else
        app->applicationWillEnterForeground();
}

void FrameLoop::runWindowed() {
    const double frequency = double(SDL_GetPerformanceFrequency());
    Uint64 last = SDL_GetPerformanceCounter();
    double carried = 0;
    while (true) {
        if (view_ && !view_->pollEvents()) return;
        followBackground();
        if (director_->isEndRequested()) return;
        Uint64 now = SDL_GetPerformanceCounter();
        double elapsed = double(now - last) / frequency;
        last = now;
        if (inBackground_ || !director_->isAnimating()) {
            // Stopped: nothing steps or draws, and the pause is not fed to the next frame.
            carried = 0;
            SDL_Delay(20);
            continue;
        }
        // A 60 Hz display paced by vsync reports a little more or less than 1/60 s each frame;
        // taken as it is, the jitter would now and then run two steps and then none (a stutter).
        if (std::fabs(elapsed - kStepSeconds) < kVsyncSnapSeconds) elapsed = kStepSeconds;
        int steps = takeSteps(&carried, elapsed);
        if (steps == 0) {
            // Sleep until the next step is due rather than polling: without vsync this is what
            // holds the loop to 60 frames a second at a few wake-ups per frame.
            const double wait = kStepSeconds - carried;
            SDL_Delay(Uint32(std::max(1.0, std::floor(wait * 1000))));
            continue;
        }
        // Drawing (which presents the frame) happens once, after the last step of the batch.
        for (int i = 0; i < steps; ++i)
            if (!step(i == steps - 1)) return;
    }
}

}  // namespace engine
