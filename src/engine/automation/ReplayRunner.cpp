// Replay application.
#include "engine/automation/ReplayRunner.h"

#include "engine/automation/ControlFinder.h"
#include "engine/automation/StateDump.h"
#include "engine/base/Log.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/window/InputRelay.h"

namespace engine {

// Feeds a parsed replay into the running game. applyFrame walks the list with next_ as its cursor,
// and apply turns each action into InputRelay calls, a screenshot or a state dump. Controller
// buttons take a detour through controller_, whose callback ends in the same key calls. A step
// that fails puts its message in failure_ and returns false, which is how the run learns to stop.
// The actions must be in rising frame order.
ReplayRunner::ReplayRunner(std::vector<ReplayAction> actions, std::string fileName)
    : actions_(std::move(actions)),
      fileName_(std::move(fileName)),
      controller_([](const std::string& key, bool down) {
          if (down)
              InputRelay::keyDown(key);
          else
              InputRelay::keyUp(key);
      }) {}

bool ReplayRunner::applyFrame(unsigned int frame) {
    // Actions of a skipped frame are caught up, not lost. With actions at frames 5, 5 and 8, frame
    // 5 applies two, frame 6 none and frame 8 the third.
    while (next_ < actions_.size() && actions_[next_].frame <= frame) {
        // The cursor stays on the failed action, so isFinished remains false after a failure, even
        // on the last one.
        if (!apply(actions_[next_], frame)) return false;
        ++next_;
    }
    return true;
}

bool ReplayRunner::captureScreenshot(const std::string& path, bool nothingDrawnYet) {
    Director* director = Director::getInstance();
    Renderer* renderer = director->getRenderer();
    if (!renderer) return false;
    if (renderer->isDiscardingPixels()) {
        // The state now is the one the last frame drew (no logic ran since), so drawing it again
        // gives that frame's picture.
        renderer->setDiscardPixels(false);
        director->drawScene();
        // Discarding is switched back on at once, so just this one drawing pays for real pixels.
        renderer->setDiscardPixels(true);
    } else if (nothingDrawnYet) {
        director->drawScene();
    }
    return renderer->saveScreenshot(path);
}

bool ReplayRunner::apply(const ReplayAction& action, unsigned int frame) {
    Director* director = Director::getInstance();
    // Builds the "file:line: " prefix, the same form the parser's errors have; being a lambda, it
    // costs nothing unless a step fails.
    auto where = [&] { return fileName_ + ":" + std::to_string(action.line) + ": "; };
    switch (action.kind) {
        case ReplayAction::Kind::TAP:
            // Press and release arrive in the same frame, at the same point. A longer press needs
            // separate down and up actions.
            InputRelay::touchDown(action.point);
            InputRelay::touchUp(action.point);
            return true;
        case ReplayAction::Kind::DOWN:
            InputRelay::touchDown(action.point);
            return true;
        case ReplayAction::Kind::MOVE:
            InputRelay::touchMove(action.point);
            return true;
        case ReplayAction::Kind::UP:
            InputRelay::touchUp(action.point);
            return true;
        case ReplayAction::Kind::KEY:
            if (action.keyDown)
                InputRelay::keyDown(action.text);
            else
                InputRelay::keyUp(action.text);
            return true;
        case ReplayAction::Kind::BUTTON:
            controller_.button(action.text, action.keyDown);
            return true;
        case ReplayAction::Kind::TAP_TEXT: {
            ControlInfo control;
            // The control is looked up when the action runs, not when the script is read, so the
            // touch goes to where the control is now.
            if (!ControlFinder::findByTitle(director->getRunningScene(), director->getVisibleSize(),
                                            action.text, &control)) {
                failure_ = where() + "no visible, enabled control titled \"" + action.text + "\" at frame " +
                           std::to_string(frame);
                logLine("REPLAY", failure_);
                return false;
            }
            // This is the same point that ControlFinder tested for clipping, so it is not hidden
            // by a scroll view or clipping layout.
            Vec2 centre(control.rect.getMidX(), control.rect.getMidY());
            InputRelay::touchDown(centre);
            InputRelay::touchUp(centre);
            return true;
        }
        case ReplayAction::Kind::SCREENSHOT: {
            // Before the first frame nothing has been drawn: draw the scene as it stands.
            if (!captureScreenshot(action.text, frame == 0)) {
                failure_ = where() + "cannot write the screenshot " + action.text;
                logLine("REPLAY", failure_);
                return false;
            }
            return true;
        }
        case ReplayAction::Kind::DUMP:
            // The dump gets the frame number of the call, which can be later than action.frame
            // when the action was caught up.
            if (!StateDump::write(action.text, frame)) {
                failure_ = where() + "cannot write the dump " + action.text;
                logLine("REPLAY", failure_);
                return false;
            }
            return true;
    }
    return true;
}

}  // namespace engine
