// The yes / no question.
#include "widgets/ConfirmDialog.h"

#include "app/SelfVoicing.h"
#include "data/DataManager.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/scene/Director.h"
#include "engine/scene/DrawNode.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItem.h"

namespace {
// Builds a modal yes/no question, adds it to a parent node and runs a callback on yes. `ask`
// creates the dialog, `build` lays out its nodes and listeners, and both menu items and the key
// handler end in `answer`. `open_` points at the question now up and owns nothing; it is what
// limits the game to one question at a time. `answered_` makes the first answer final.
const char* const kFont = "fonts/black.ttf";
constexpr int kOnTop = 100;
}  // namespace

ConfirmDialog* ConfirmDialog::open_ = nullptr;

// A dialog can go without an answer, for instance along with its scene. Clearing `open_` here
// keeps it from dangling and lets the next `ask` succeed.
ConfirmDialog::~ConfirmDialog() {
    if (open_ == this) open_ = nullptr;
}

std::string ConfirmDialog::openQuestion() {
    return open_ ? open_->question_ : std::string();
}

ConfirmDialog* ConfirmDialog::ask(engine::Node* parent, const std::string& question,
                                  const std::function<void()>& onYes) {
    // Null means no question was put: one is already up or there is no parent. `onYes` is then
    // dropped, so the caller must not count on it running.
    if (open_ || !parent) return nullptr;
    ConfirmDialog* dialog = engine::createObject<ConfirmDialog>();
    if (!dialog) return nullptr;
    dialog->onYes_ = onYes;
    dialog->build(question);
    parent->addChild(dialog, kOnTop);
    open_ = dialog;
    SelfVoicing::say(question);
    return dialog;
}

void ConfirmDialog::build(const std::string& question) {
    question_ = question;
    const engine::Size screen = engine::Director::getInstance()->getVisibleSize();
    const float W = screen.width, H = screen.height;
    engine::DrawNode* shade = engine::DrawNode::create();
    // Drawn fully black, then thinned as a node: opacity 120 of 255 lets about half of the screen
    // below show through.
    shade->drawSolidRect(engine::Vec2(0, 0), engine::Vec2(W, H), engine::Color4F(0, 0, 0, 1));
    shade->setOpacity(120);
    addChild(shade);
    engine::DrawNode* band = engine::DrawNode::create();
    // With W 1280 and H 720 the band runs from x 136 to 1144 and y 216 to 504. The label wraps at
    // 1.3 H, 936, so it stays inside the band's 1008.
    band->drawSolidRect(engine::Vec2(W / 2 - 0.7f * H, 0.3f * H), engine::Vec2(W / 2 + 0.7f * H, 0.7f * H),
                        engine::Color4F(0.08f, 0.08f, 0.1f, 1));
    addChild(band);
    engine::Label* label = engine::Label::createWithTTF(
        question, kFont, 0.065f * H, engine::Size(1.3f * H, 0), engine::TextHAlignment::CENTER);
    label->setPosition(engine::Vec2(W / 2, 0.58f * H));
    addChild(label);

    DataManager* data = DataManager::getInstance();
    engine::Menu* menu = engine::Menu::create();
    menu->setPosition(engine::Vec2(0, 0));
    yes_ =
        engine::MenuItemLabel::create(engine::Label::createWithTTF(data->uiString("yes"), kFont, 0.08f * H),
                                      [this](engine::Ref*) { answer(true); });
    no_ = engine::MenuItemLabel::create(engine::Label::createWithTTF(data->uiString("no"), kFont, 0.08f * H),
                                        [this](engine::Ref*) { answer(false); });
    yes_->setPosition(engine::Vec2(W / 2 - 0.25f * H, 0.4f * H));
    no_->setPosition(engine::Vec2(W / 2 + 0.25f * H, 0.4f * H));
    menu->addChild(yes_);
    menu->addChild(no_);
    addChild(menu);
    // The focus keeps to the question, and starts on the answer that changes nothing.
    setFocusRole(engine::FocusRole::SCOPE);
    no_->setFocusRole(engine::FocusRole::PREFERRED);

    // Nothing under the question takes a touch while it is up.
    auto* blocker = engine::EventListenerTouchOneByOne::create();
    // Tied to the shade, the dialog's lowest child, so the menu added later ranks above it and
    // still gets its touches.
    blocker->setSwallowTouches(true);
    blocker->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(blocker,
                                                                                                  shade);
    auto* keys = engine::EventListenerKeyboard::create();
    keys->onKeyPressed = [this](const std::string& key, engine::Event*) { onKey(key); };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, this);
}

bool ConfirmDialog::onKey(const std::string& key) {
    if (answered_) return false;
    if (key == "y") {
        answer(true);
    } else if (key == "n" || key == "escape") {
        answer(false);
    } else {
        return false;
    }
    return true;
}

void ConfirmDialog::answer(bool yes) {
    if (answered_) return;
    answered_ = true;
    // Cleared before the callback runs, so `onYes_` may itself ask a further question.
    if (open_ == this) open_ = nullptr;
    // Removal from the parent may drop the last reference; `keep` holds the dialog alive until
    // `onYes_` has returned.
    engine::RefPtr<ConfirmDialog> keep(this);
    removeFromParent(true);
    if (yes && onYes_) onYes_();
}
