// The director: view, scenes, the frame and the engine services.
#include "engine/scene/Director.h"

#include <algorithm>
#include <cmath>

#include "engine/action/ActionManager.h"
#include "engine/audio/Audio.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/input/EventDispatcher.h"
#include "engine/render/DrawContext.h"
#include "engine/render/FrameRecorder.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Scheduler.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/window/View.h"

namespace engine {

namespace {
// Drives the program one frame at a time from a single shared object that owns the scenes and
// services. Each frame starts a requested scene, advances actions, the scheduler, the fade and the
// focus, then records the picture and replays it only if it differs from the one on screen. A
// scene moves through three slots, nextScene_, runningScene_ and transitionScene_, and its
// reference moves with it until releaseScene gives it back. Input is switched off when a
// replacement is requested and on again when the last fade ends.
constexpr float kDefaultDesignWidth = 960, kDefaultDesignHeight = 540;

// Stands in until the platform gives the director a real backend: remembers what would play.
class SilentAudio : public Audio {
public:
    void playBackgroundMusic(const std::string& file, bool) override { current_ = file; }
    void stopBackgroundMusic() override { current_.clear(); }
    // Playing is judged by the stored name alone, so starting an empty file name counts as
    // silence.
    bool isBackgroundMusicPlaying() const override { return !current_.empty(); }
    std::string getCurrentMusic() const override { return current_; }
    void setMusicVolume(int volume) override { volume_ = volume; }
    int getMusicVolume() const override { return volume_; }

private:
    std::string current_;
    int volume_ = 100;
};

SilentAudio& silentAudio() {
    static SilentAudio audio;
    return audio;
}

// The caller's slot is emptied before the callbacks run, so a scene that asks the director about
// itself from onExit or cleanup no longer finds itself there. A scene whose onExit already ran at
// the start of the fade, or that never entered, skips straight to cleanup.
void releaseScene(Scene*& scene) {
    if (!scene) return;
    Scene* s = scene;
    scene = nullptr;
    if (s->isRunning()) s->onExit();
    s->cleanup();
    s->release();
}
}  // namespace

Director* Director::getInstance() {
    // Never freed: nodes reach the director from their destructors until the process ends.
    static Director* director = new Director();
    return director;
}

// The services are built while getInstance() is still initialising its static, so their
// constructors must not call getInstance(): re-entering that initialisation is undefined
// behaviour.
Director::Director()
    : scheduler_(new Scheduler()),
      actionManager_(new ActionManager()),
      eventDispatcher_(new EventDispatcher()),
      focus_(new FocusNavigator()),
      frameRecorder_(new FrameRecorder()) {
    eventDispatcher_->setKeyFilter(
        [this](const std::string& key, bool pressed) { return focus_->handleKey(key, pressed); });
    eventDispatcher_->setTouchObserver([this] { focus_->touchBegan(); });
}

void Director::setView(View* view) {
    if (view == view_) return;
    // The recorded frame belongs to the old view; kept, it could make the first frame on the new
    // view look already shown.
    frameRecorder_->forget();
    if (view) view->retain();
    if (view_) view_->release();
    view_ = view;
}

Renderer* Director::getRenderer() const {
    return view_ ? view_->getRenderer() : nullptr;
}

Audio* Director::getAudio() const {
    return audio_ ? audio_ : &silentAudio();
}

// The backend is not retained, so the caller keeps it alive until another is set or reset() runs.
// Null brings the silent one back.
void Director::setAudio(Audio* audio) {
    audio_ = audio;
}

Size Director::getWinSize() const {
    return getVisibleSize();
}

Size Director::getVisibleSize() const {
    return view_ ? view_->getVisibleSize() : Size(kDefaultDesignWidth, kDefaultDesignHeight);
}

Vec2 Director::getVisibleOrigin() const {
    return view_ ? view_->getVisibleOrigin() : Vec2(0, 0);
}

float Director::getZEye() const {
    constexpr float kHalfFovRadians = 30.0f * 3.14159265358979323846f / 180.0f;
    // With the default height of 540 this is 270 / 0.5774, about 467.7.
    return getVisibleSize().height / 2 / std::tan(kHalfFovRadians);
}

void Director::runWithScene(Scene* scene) {
    assert(scene && "runWithScene(null)");
    if (runningScene_) {
        replaceScene(scene);
        return;
    }
    scene->retain();
    runningScene_ = scene;
    // Numbers start at 1 while shownSceneNumber_ starts at 0, so the very first scene drawn is
    // also announced to the renderer.
    ++sceneNumber_;
    scene->onEnter();
}

void Director::replaceScene(Scene* scene) {
    assert(scene && "replaceScene(null)");
    if (!runningScene_) {
        runWithScene(scene);
        return;
    }
    if (scene == runningScene_ && !nextScene_) return;
    // A second replace before the first started wins; the first scene is dropped unseen.
    scene->retain();
    if (nextScene_) releaseScene(nextScene_);
    nextScene_ = scene;
    eventDispatcher_->setEnabled(false);
}

void Director::startPendingScene() {
    if (!nextScene_) return;
    // A fade still under way is cut short here to free transitionScene_; overwriting the slot
    // would lose the reference it holds.
    if (transitionScene_) finishTransition();
    transitionScene_ = runningScene_;
    runningScene_ = nextScene_;
    ++sceneNumber_;
    // Cleared before onEnter, so a replaceScene called from there is queued for the next frame
    // instead of being wiped.
    nextScene_ = nullptr;
    transitionElapsed_ = 0;
    eventDispatcher_->setEnabled(false);
    if (transitionScene_ && transitionScene_->isRunning()) transitionScene_->onExit();
    runningScene_->onEnter();
}

void Director::finishTransition() {
    releaseScene(transitionScene_);
    transitionElapsed_ = 0;
    // With another scene already waiting, input stays off until that scene's own fade ends.
    if (!nextScene_) eventDispatcher_->setEnabled(true);
}

void Director::mainLoop(float dt) {
    if (!animating_) return;
    runLogic(dt);
    drawScene();
    AutoreleasePool::getInstance().drain();
}

void Director::stepLogic(float dt) {
    if (!animating_) return;
    runLogic(dt);
    AutoreleasePool::getInstance().drain();
}

void Director::runLogic(float dt) {
    startPendingScene();
    actionManager_->update(dt);
    scheduler_->update(dt);
    if (transitionScene_) {
        transitionElapsed_ += dt;
        // Sixty float steps of 1/60 s may add up to slightly less than 1; the epsilon still ends
        // the fade on the sixtieth step.
        if (transitionElapsed_ >= kSceneFadeSeconds - kTransitionEpsilon) finishTransition();
    }
    focus_->update();
    ++totalFrames_;
}

// With a 1 s fade, 0.25 s gives 0.25 / 0.5 = 0.5, 0.5 s gives 1 and 0.75 s gives 0.5 again. The
// max keeps a late frame from going below 0.
float Director::getTransitionBlackness() const {
    if (!transitionScene_) return 0;
    float half = kSceneFadeSeconds / 2;
    if (transitionElapsed_ < half) return transitionElapsed_ / half;
    return std::max(0.0f, 1 - (transitionElapsed_ - half) / half);
}

void Director::drawScene() {
    Renderer* target = getRenderer();
    if (!target || !view_) return;
    // The scene is walked into the recorder; a frame the same as the one on screen goes no further.
    target->takeFinishedPictures();
    FrameRecorder* renderer = frameRecorder_;
    renderer->record(target);
    renderer->beginFrame(Color4B(0, 0, 0, 255));
    DrawContext context;
    context.renderer = renderer;
    context.viewport = view_->getViewportRect();
    renderer->setClipRect(&context.viewport);
    // The first half of the fade shows the old scene going dark, the second the new one.
    bool showOld = transitionScene_ && transitionElapsed_ < kSceneFadeSeconds / 2;
    Scene* shown = showOld ? transitionScene_ : runningScene_;
    // The outgoing scene ran just before the current one, so its number is one less. The renderer
    // therefore hears of the new scene at the middle of the fade, when it is first drawn.
    const unsigned shownNumber = showOld ? sceneNumber_ - 1 : sceneNumber_;
    if (shownNumber != shownSceneNumber_) {
        shownSceneNumber_ = shownNumber;
        target->sceneShown();
    }
    if (shown) shown->render(context);
    if (shown == runningScene_) focus_->draw(renderer, context.viewport);
    float blackness = getTransitionBlackness();
    // Drawn after the focus ring, so the veil darkens the ring too. Half black gives 127.5,
    // rounded to alpha 128.
    if (blackness > 0) {
        const Rect& v = context.viewport;
        auto alpha = static_cast<uint8_t>(std::lround(std::min(1.0f, blackness) * 255));
        Vertex quad[4] = {{v.getMinX(), v.getMinY(), 0, 0, 0, 0, 0, alpha},
                          {v.getMaxX(), v.getMinY(), 1, 0, 0, 0, 0, alpha},
                          {v.getMaxX(), v.getMaxY(), 1, 1, 0, 0, 0, alpha},
                          {v.getMinX(), v.getMaxY(), 0, 1, 0, 0, 0, alpha}};
        const int indices[6] = {0, 1, 2, 0, 2, 3};
        renderer->drawTriangles(nullptr, quad, 4, indices, 6);
    }
    // The clip points into the local context, so it is taken away before that goes out of scope.
    renderer->setClipRect(nullptr);
    renderer->endFrame();
    const bool repaint = view_->takeRepaintRequest();
    if (!repaint && renderer->matchesShownFrame()) return;
    if (repaint) renderer->forget();  // the window lost what it showed: draw all of it
    renderer->replay();
    view_->present();
}

// Scenes go first, while the services their onExit and cleanup may use still hold their state; the
// pool is drained last to free what the teardown autoreleased. sceneNumber_ keeps counting, so the
// next scene run still differs from the last one drawn.
void Director::reset() {
    releaseScene(nextScene_);
    releaseScene(transitionScene_);
    releaseScene(runningScene_);
    actionManager_->removeAllActions();
    scheduler_->unscheduleAll();
    eventDispatcher_->removeAllEventListeners();
    eventDispatcher_->setEnabled(true);
    focus_->reset();
    setView(nullptr);
    audio_ = nullptr;
    silentAudio().stopBackgroundMusic();
    transitionElapsed_ = 0;
    contentScaleFactor_ = 1;
    animating_ = true;
    endRequested_ = false;
    totalFrames_ = 0;
    AutoreleasePool::getInstance().drain();
}

}  // namespace engine
