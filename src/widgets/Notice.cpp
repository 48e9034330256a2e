// The notice band and its queue of messages.
#include "widgets/Notice.h"

#include <algorithm>
#include <deque>

#include "engine/automation/StateDump.h"
#include "engine/scene/Director.h"
#include "engine/scene/DrawNode.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/scene/ScreenMeasures.h"

namespace {

// Keeps a queue of messages and shows the front one on a band that fades and removes itself. The
// queue and its clock belong to the file, not to a node, so messages outlive the scene they were
// first shown on. `show` queues a text and `carryTo` gives another scene its own node; `stepFrame`
// moves the queue on and redraws when the front changes.
const char* const kFont = "fonts/black.ttf";
const char* const kName = "notice";
// Above every layer a screen has, the scene-change veil aside.
constexpr int kZOrder = 1000;
constexpr float kFadeSeconds = 0.4f;

// The messages: the front one is up, for `shownFor` seconds so far.
std::deque<std::string> messages;
float shownFor = 0;

void addTo(engine::Scene* scene) {
    // The name serves as the check that a scene holds one notice at most. With no scene the
    // message just stays queued.
    if (!scene || scene->getChildByName(kName)) return;
    if (engine::Node* notice = engine::createObject<Notice>()) scene->addChild(notice, kZOrder, kName);
}

}  // namespace

void Notice::show(const std::string& text) {
    if (text.empty() || std::find(messages.begin(), messages.end(), text) != messages.end()) return;
    messages.push_back(text);
    // A size of 1 means the queue was empty, so the clock starts afresh. A message queued behind
    // another must leave the running clock alone.
    if (messages.size() == 1) {
        shownFor = 0;
        engine::StateDump::setSection(kName, [] { return shownText(); });
    }
    addTo(engine::Director::getInstance()->getRunningScene());
}

void Notice::carryTo(engine::Scene* scene) {
    if (!messages.empty()) addTo(scene);
}

std::string Notice::shownText() {
    return messages.empty() ? std::string() : messages.front();
}

void Notice::reset() {
    // A node still on a scene finds the queue empty at its next `stepFrame` and removes itself.
    messages.clear();
    shownFor = 0;
    engine::StateDump::removeSection(kName);
}

bool Notice::setUp() {
    if (!Node::setUp()) return false;
    showFront();
    scheduleUpdate();
    return true;
}

void Notice::showFront() {
    shown_ = shownText();
    if (band_) band_->removeFromParent();
    if (label_) label_->removeFromParent();
    band_ = nullptr;
    label_ = nullptr;
    if (shown_.empty()) return;
    engine::ScreenMeasures screen;
    screen.measureScreen();
    const float H = screen.H, W = screen.W;
    label_ = engine::Label::createWithTTF(shown_, kFont, 0.045f * H);
    // One line where it fits; wrapped, centred lines where it does not.
    if (label_->getContentSize().width > 0.86f * W) {
        label_->setDimensions(0.86f * W, 0);
        label_->setAlignment(engine::TextHAlignment::CENTER);
    }
    // Below the date and between the corner buttons of a story scene.
    const engine::Vec2 middle(screen.ox + W / 2, screen.oy + 0.8f * H);
    label_->setPosition(middle);
    // Measured after any wrapping, so the band grows with the number of lines.
    const engine::Size text = label_->getContentSize();
    const float padding = 0.025f * H;
    auto* band = engine::DrawNode::create();
    band->drawSolidRect(
        engine::Vec2(middle.x - text.width / 2 - 2 * padding, middle.y - text.height / 2 - padding),
        engine::Vec2(middle.x + text.width / 2 + 2 * padding, middle.y + text.height / 2 + padding),
        engine::Color4F(0.08f, 0.05f, 0.03f, 0.85f));
    band_ = band;
    addChild(band_, 0);
    addChild(label_, 1);
}

void Notice::stepFrame(float dt) {
    shownFor += dt;
    if (shownFor >= kSeconds && !messages.empty()) {
        messages.pop_front();
        shownFor = 0;
        if (messages.empty()) engine::StateDump::removeSection(kName);
    }
    if (messages.empty()) {
        // This may destroy the node, so nothing of it is touched afterwards.
        removeFromParent();
        return;
    }
    // Also catches a queue that was reset and refilled between two frames.
    if (shown_ != messages.front()) showFront();
    const float left = kSeconds - shownFor;
    // Full until the last 0.4 seconds: with 0.2 left the opacity is 127. The cap at 1 matters,
    // since 4 seconds left would give 2550, too much for a byte.
    setOpacity(static_cast<uint8_t>(255 * std::min(1.0f, left / kFadeSeconds)));
}
