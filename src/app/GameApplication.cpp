// Start-up and display set-up of the game.
#include "app/GameApplication.h"

#include <algorithm>

#include "app/SceneManager.h"
#include "app/SelfVoicing.h"
#include "app/ValueDump.h"
#include "data/Settings.h"
#include "engine/automation/StateDump.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/scene/Director.h"
#include "engine/speech/recording/RecordingSpeech.h"
#include "engine/window/View.h"

using namespace engine;

const Size GameApplication::designSize(960, 540);
const Size GameApplication::smallFrameBand(480, 320);
const Size GameApplication::mediumFrameBand(1024, 768);
const Size GameApplication::largeFrameBand(2048, 1536);

void GameApplication::initSurfaceAttributes() {
    SurfaceAttributes attributes;
    attributes.red = 8;
    attributes.green = 8;
    attributes.blue = 8;
    attributes.alpha = 8;
    attributes.depth = 24;
    attributes.stencil = 8;
    attributes.multisamplingCount = 0;
    View::setSurfaceAttributes(attributes);
}

// Each band gives the smaller of its two ratios to the design size, so the width decides in all
// three: 480/960 = 0.5, 1024/960 = about 1.07 and 2048/960 = about 2.13. The comparisons are
// strict, so a frame exactly 320 or 768 high stays in the lower band. A frame 540 high is above
// 320 and not above 768, and gets 1.07.
float GameApplication::contentScaleForFrameHeight(float frameHeight) {
    auto factorOf = [](const Size& band) {
        return std::min(band.height / designSize.height, band.width / designSize.width);
    };
    if (frameHeight > mediumFrameBand.height) return factorOf(largeFrameBand);
    if (frameHeight > smallFrameBand.height) return factorOf(mediumFrameBand);
    return factorOf(smallFrameBand);
}

// A view the director already has is reused, and a window that cannot be made ends the launch with
// false before anything else is set up. The settings are applied before the title menu is built,
// so its first frame already has them.
bool GameApplication::applicationDidFinishLaunching() {
    Director* director = Director::getInstance();
    View* view = director->getView();
    if (!view) {
        view = createWindowView("duskfall", int(designSize.width), int(designSize.height));
        if (!view) return false;
        director->setView(view);
    }
    view->setDesignResolutionSize(designSize.width, designSize.height, ResolutionPolicy::SHOW_ALL);
    director->setContentScaleFactor(contentScaleForFrameHeight(view->getFrameSize().height));
    ValueDump::registerSection();
    applySettings(view);
    // Nothing runs yet, so the title menu starts directly, without a fade.
    SceneManager::getInstance()->changeScene(SceneManager::en_MenuScene);
    return true;
}

void GameApplication::applySettings(View* view) {
    Settings::applyMusicVolume();
    SelfVoicing::followFocus();
    // The stored mode is applied before the observer below is installed, so at the time of this
    // call there is no callback from here to store it again.
    if (Settings::fullScreen()) view->setFullScreen(true);
    // F11 and Alt+Enter are the window's own keys; the choice is stored as the setting is.
    view->setFullScreenObserver([](bool on) { Settings::set(Settings::kFullScreen, on ? 1 : 0); });
    // V turns speech on and off on every screen.
    auto* keys = EventListenerKeyboard::create();
    keys->onKeyPressed = [](const std::string& key, Event*) {
        if (key == "v") SelfVoicing::toggle();
    };
    // The listener has a fixed priority and no node, so it is not tied to the life of one scene.
    Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(keys, 1);
    StateDump::setSection("speech", [] {
        nlohmann::json state;
        state["on"] = SelfVoicing::isOn();
        state["available"] = SelfVoicing::isAvailable();
        // The cast gives null for another backend and for no backend, and the section then has no
        // "said" entry.
        if (auto* recording = dynamic_cast<RecordingSpeech*>(SelfVoicing::getBackend()))
            state["said"] = recording->getTexts();
        return state;
    });
}

void GameApplication::applicationDidEnterBackground() {
    Director::getInstance()->stopAnimation();
}

void GameApplication::applicationWillEnterForeground() {
    Director::getInstance()->startAnimation();
}
