// Desktop keys of the story scene. Each key stands for a touch control and acts only while that
// control is shown and takes touches: A and D or the arrows (with Space to run) and W or up move
// the joystick's thumb target as a finger would, so the hero walks exactly as with a touch; E
// talks, Q investigates, T opens the tips as touching the hero does, Return or Space continues
// a line, Escape closes what is open (the discard question, a panel, the tips, investigation),
// puts away the evidence held out to show, and otherwise opens and closes the menu. Menus,
// panels, questions and tips are reached by the focus (engine/ui/FocusNavigator).
#include <algorithm>
#include <iterator>

#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "story/RegularScene.h"
#include "widgets/HRocker.h"
#include "widgets/StuffLibrary.h"

namespace {
/// On screen: a control slid away with its panel or layer cannot be touched, so its key rests.
bool onScreen(const engine::Node* node) {
    if (!node->getParent()) return false;
    const engine::Rect box = node->getBoundingBox();
    const engine::Vec2 mid =
        node->getParent()->convertToWorldSpace(engine::Vec2(box.getMidX(), box.getMidY()));
    const engine::Size screen = engine::Director::getInstance()->getVisibleSize();
    return mid.x >= 0 && mid.y >= 0 && mid.x <= screen.width && mid.y <= screen.height;
}

bool usable(engine::Widget* control) {
    return control && control->isVisibleInTree() && control->isTouchEnabled() && control->isRunning() &&
           onScreen(control);
}
}  // namespace

void RegularScene::makeKeyListener() {
    auto* keys = engine::EventListenerKeyboard::create();
    keys->onKeyPressed = [this](const std::string& key, engine::Event*) { onKey(key, true); };
    keys->onKeyReleased = [this](const std::string& key, engine::Event*) { onKey(key, false); };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, this);
}

void RegularScene::onKey(const std::string& key, bool down) {
    // The arrows (and a controller's d-pad) walk as A, D and W do. While a menu or panel is up
    // the focus takes them first (engine/ui/FocusNavigator), so here they only ever walk.
    static const char* const kWalkKeys[] = {"a", "d", "w", "space", "left", "right", "up"};
    if (std::find(std::begin(kWalkKeys), std::end(kWalkKeys), key) != std::end(kWalkKeys)) {
        const bool was = heldKeys_.count(key) > 0;
        if (down)
            heldKeys_.insert(key);
        else
            heldKeys_.erase(key);
        if (was != down) steerStick();
    }
    if (!down) return;
    if (key == "e" && usable(talkButton)) onTalk();
    if (key == "q" && usable(investigateButton)) onInvestigate();
    if (key == "t") openTipMenu();
    // Space runs while walking; it continues only when no walking key is held.
    const bool walkingKey = held("a") || held("d") || held("left") || held("right");
    if ((key == "return" || (key == "space" && !walkingKey)) && usable(continueButton)) onContinue();
    if (key == "escape") goBack();
}

bool RegularScene::held(const std::string& key) const {
    return heldKeys_.count(key) > 0;
}

void RegularScene::goBack() {
    // The innermost thing open closes first, as the player sees it stacked.
    if (stuffLibrary && stuffLibrary->isAskingToDiscard()) {
        stuffLibrary->cancelDiscard();
    } else if (usable(returnButton)) {
        onReturn();
    } else if (tipMenuOpen) {
        closeTipMenu();
    } else if (investigating && cancelButton && cancelButton->getParent()) {
        onCancel();
    } else if (!StuffLibrary::showStuff.empty() && usable(menuToggle) && !menuToggle->isSelected()) {
        // Evidence held out to show is put away first, as a touch on the scene does;
        // without this a keyboard player could never lower it, and every talk would react to it.
        putEvidenceAway();
    } else if (usable(menuToggle)) {
        // As a tap does: the toggle switches first, then its handler runs.
        menuToggle->setSelected(!menuToggle->isSelected());
        onMenuToggle(menuToggle->isSelected());
    }
}

void RegularScene::steerStick() {
    auto* stick = uiLayer ? uiLayer->getChildByName<HRocker>("joystick") : nullptr;
    if (!stick || !stick->active || !stick->isVisibleInTree()) return;
    const engine::Node* thumb = stick->getChildByName("sp");
    // Keys pressed while the joystick is away (a panel covers the screen) push nothing; the
    // thumb still comes back to the centre when they are let go.
    if (!heldKeys_.empty() && thumb && !onScreen(thumb)) return;
    const float H = visibleHeight;
    // Walking sits in the middle of the walk band; running and the upward push use the rim.
    const float horizontal = held("space") ? stick->radius : 0.065f * H;
    engine::Vec2 offset;
    if (held("a") || held("left")) offset.x -= horizontal;
    if (held("d") || held("right")) offset.x += horizontal;
    if (held("w") || held("up")) offset.y += stick->radius;
    stick->currentPoint = stick->centerPoint + offset;
}
