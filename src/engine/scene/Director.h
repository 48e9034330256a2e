// The director: the view and its design resolution, the content scale factor, the running
// scene and scene replacement through a fade, the frame loop and the engine services
// (scheduler, actions, events, renderer, audio).
//
// A frame (mainLoop): start a requested scene change, actions, node steps, keyed callbacks,
// the keyboard focus, drawing, then the autorelease pool is drained. While the loop is stopped nothing is
// stepped or drawn. A replace asked for during a frame starts on the next frame, so the old scene stays valid
// until that frame ends; during the 1.0 s fade (0.5 s out to black, 0.5 s in) the old scene is paused, the
// new one runs, and touches are dropped.
#pragma once

#include "engine/base/Math.h"

namespace engine {

class ActionManager;
class Audio;
class EventDispatcher;
class FocusNavigator;
class FrameRecorder;
class Renderer;
class Scene;
class Scheduler;
class View;

class Director {
public:
    static Director* getInstance();
    static constexpr float kSceneFadeSeconds = 1.0f;

    void setView(View* view);
    View* getView() const { return view_; }
    Renderer* getRenderer() const;
    /// The music backend; a silent recorder until the platform sets one.
    Audio* getAudio() const;
    void setAudio(Audio* audio);

    Size getWinSize() const;
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;
    void setContentScaleFactor(float factor) { contentScaleFactor_ = factor; }
    float getContentScaleFactor() const { return contentScaleFactor_; }
    /// Eye distance of the default camera: (H / 2) / tan(30 deg).
    float getZEye() const;

    Scene* getRunningScene() const { return runningScene_; }
    /// Shows the first scene directly.
    void runWithScene(Scene* scene);
    /// Replaces the running scene through the 1.0 s fade to black and back.
    void replaceScene(Scene* scene);
    bool isInTransition() const { return transitionScene_ != nullptr || nextScene_ != nullptr; }

    void stopAnimation() { animating_ = false; }
    void startAnimation() { animating_ = true; }
    bool isAnimating() const { return animating_; }
    /// Ends the application after the current frame.
    void end() { endRequested_ = true; }
    bool isEndRequested() const { return endRequested_; }

    /// One frame of dt seconds (the game always steps 1/60 s): logic, drawing, pool drain.
    void mainLoop(float dt);
    /// Logic only (no drawing), then the pool drain.
    void stepLogic(float dt);
    /// Draws the shown scene with the fade's black veil over it and presents the frame. A frame
    /// that would be the same as the one on screen is neither filled nor presented (unless the
    /// view asks for a repaint), so a still screen costs only the walk of its scene.
    void drawScene();
    /// How black the fade veil is: 0 without a fade, rising to 1 at its middle, back to 0.
    float getTransitionBlackness() const;
    /// The scene fading out during a replace (null otherwise).
    Scene* getOutgoingScene() const { return transitionScene_; }
    unsigned int getTotalFrames() const { return totalFrames_; }

    Scheduler* getScheduler() const { return scheduler_; }
    ActionManager* getActionManager() const { return actionManager_; }
    EventDispatcher* getEventDispatcher() const { return eventDispatcher_; }
    /// The keyboard and controller focus of the running scene: offered every key before the
    /// listeners, found again every frame, its ring drawn over the scene.
    FocusNavigator* getFocus() const { return focus_; }

    /// Drops every scene, action, callback and listener, and the view (tests, shutdown).
    void reset();

private:
    Director();
    static constexpr float kTransitionEpsilon = 1e-4f;
    void runLogic(float dt);
    void startPendingScene();
    void finishTransition();

    View* view_ = nullptr;  // retained
    Audio* audio_ = nullptr;
    Scene* runningScene_ = nullptr;     // retained
    Scene* nextScene_ = nullptr;        // retained: asked for, starts next frame
    Scene* transitionScene_ = nullptr;  // retained: the scene fading out
    float transitionElapsed_ = 0;
    float contentScaleFactor_ = 1;
    bool animating_ = true;
    bool endRequested_ = false;
    unsigned int totalFrames_ = 0;
    unsigned sceneNumber_ = 0;       // counts the scenes run
    unsigned shownSceneNumber_ = 0;  // the one drawn last (the renderer hears of each change)
    Scheduler* scheduler_;
    ActionManager* actionManager_;
    EventDispatcher* eventDispatcher_;
    FocusNavigator* focus_;
    FrameRecorder* frameRecorder_;
};

}  // namespace engine
