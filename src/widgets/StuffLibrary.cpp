// The evidence library.
#include "widgets/StuffLibrary.h"

#include "data/DataManager.h"
#include "engine/files/FileUtils.h"
#include "engine/scene/DrawNode.h"
#include "engine/scene/Label.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"

namespace {
const char* const kFont = "fonts/black.ttf";
const engine::Color4B kShadow(166, 166, 166, 255);
// The entry chosen stands on a warm patch.
const engine::Color3B kChosenColour(255, 190, 80);
constexpr uint8_t kChosenOpacity = 110;

engine::Label* shadowedLabel(const std::string& text, float size) {
    engine::Label* label = engine::Label::createWithTTF(text, kFont, size);
    label->enableShadow(kShadow, engine::Size(-2, -2), 0);
    return label;
}

void blackRect(engine::DrawNode* node, const engine::Vec2& a, const engine::Vec2& b) {
    node->drawSolidRect(a, b, engine::Color4F(0, 0, 0, 1));
}
}  // namespace

// The id of the item being shown, set by onShow. setUp clears it, so a choice from an earlier
// opening is not taken for a new one.
std::string StuffLibrary::showStuff;

StuffLibrary::~StuffLibrary() = default;

// Scales the button to 0.14 of H whatever the picture's size: with H = 1000, a picture 50 high is
// scaled by 2.8 to 140. The title size is set in the picture's units, 25 here, and grows with the
// button to 70. A picture without height is left unscaled, which avoids a division by zero.
engine::Button* StuffLibrary::makeButton(const std::string& title, const engine::Vec2& position) {
    engine::Button* button = engine::Button::create("item/button_normal.png", "item/button_selected.png");
    const float imageHeight = button->getNormalImageSize().height;
    button->setTitleFontName(kFont);
    button->setTitleFontSize(imageHeight / 2);
    button->setTitleText(title);
    if (imageHeight > 0) button->setScale(0.14f * H / imageHeight);
    button->setPosition(position);
    return button;
}

static void onRelease(engine::Button* button, const std::function<void()>& action) {
    // The action runs on ENDED alone, not on the press or a cancelled touch. It is captured by
    // value, so the listener holds its own copy after this function returns.
    button->addTouchEventListener([action](engine::Ref*, engine::TouchEventType type) {
        if (type == engine::TouchEventType::ENDED) action();
    });
}

// The order matters: measureScreen comes before the layout, the list is added under its name
// before fillList looks it up, and showHints comes last because it asks whether the filled list is
// empty. tossNode is built here but joins the panel only in onToss.
bool StuffLibrary::setUp() {
    if (!engine::Layer::setUp()) return false;
    measureScreen();
    DataManager* data = DataManager::getInstance();
    const int language = data->getCurLanguage();
    engine::FileUtils* files = engine::FileUtils::getInstance();
    // A language other than 0 or 1 loads no details and creates no hint lines, which is why
    // showHints tests both pointers.
    if (language == 0) detailTexts = files->getValueMapFromFile("script/details/info_en.xml");
    if (language == 1) detailTexts = files->getValueMapFromFile("script/details/info_zh.xml");
    const engine::DataMap uiText = data->getUIText();
    auto text = [&uiText](const char* key) { return engine::lookup(uiText, key).asString(); };

    // With H = 1000 and W = 1600 the panel runs from 220 to 1380 across and from 80 to 920 up. The
    // list, the details and the question are all placed from these four edges.
    const float x1 = 0.22f * H, y1 = 0.08f * H, x2 = W - 0.22f * H, y2 = 0.92f * H;
    engine::DrawNode* backdrop = engine::DrawNode::create(2);
    blackRect(backdrop, engine::Vec2(x1, y1), engine::Vec2(x2, y2));
    backdrop->setOpacity(100);
    addChild(backdrop);

    showStuff.clear();
    hintNode = engine::Node::create();
    detailNode = engine::Node::create();
    tossNode = engine::Node::create();

    // The hints, and in their place a plain word when there is nothing to look through.
    std::string hint1, hint2;
    if (language == 0) {
        hint1 = "Slide the list below to see every item";
        hint2 = "Choose one to read, show or discard it";
        emptyText_ = "You hold no evidence yet.";
    } else if (language == 1) {
        hint1 = "滑动下方列表可查看全部持有物";
        hint2 = "选中一件即可查看、出示或丢弃";
        emptyText_ = "还没有任何证物。";
    }
    if (language == 0 || language == 1) {
        hintLines_[0] = shadowedLabel(hint1, 0.07f * H);
        hintLines_[0]->setPosition(engine::Vec2(ox + W / 2, oy + 0.6f * H));
        hintNode->addChild(hintLines_[0]);
        hintLines_[1] = shadowedLabel(hint2, 0.07f * H);
        hintLines_[1]->setPosition(engine::Vec2(ox + W / 2, oy + 0.5f * H));
        hintNode->addChild(hintLines_[1]);
        hintTexts_[0] = hint1;
        hintTexts_[1] = hint2;
    }
    addChild(hintNode);

    engine::ListView* listView = engine::ListView::create();
    listView->setDirection(engine::ScrollView::Direction::HORIZONTAL);
    listView->setBounceEnabled(true);
    listView->setAnchorPoint(engine::Vec2(0, 0));
    listView->setContentSize(engine::Size(x2 - x1 - 0.04f * H, 0.2f * H));
    listView->setPosition(engine::Vec2(x1 + 0.02f * H, y1 + 0.02f * H));
    listView->setItemsMargin(4);
    listView->setScrollBarEnabled(false);
    listView->setClippingEnabled(true);
    // The event type is passed on as a plain number, which selectedItemEvent compares.
    listView->addEventListener([this](engine::Ref* sender, engine::ListViewEventType type) {
        selectedItemEvent(sender, static_cast<int>(type));
    });
    // Keys and controllers start on the first item.
    listView->setFocusRole(engine::FocusRole::PREFERRED);
    // list() finds the view by this name, so the two must change together.
    addChild(listView, 0, "stuff_list");
    fillList();
    updateInnerWidth();

    nameLabel = shadowedLabel("", 0.08f * H);
    nameLabel->setAnchorPoint(engine::Vec2(0, 0.5f));
    nameLabel->setPosition(engine::Vec2(x1 + 0.04f * H, y2 - 0.12f * H));
    nameLabel->setTextColor(engine::Color4B(255, 127, 0, 255));
    detailNode->addChild(nameLabel);
    // The description runs the width of the panel, over the show and discard buttons, which
    // stand side by side above the list.
    descriptionLabel = shadowedLabel("", 0.06f * H);
    descriptionLabel->setAnchorPoint(engine::Vec2(0, 1));
    // With H = 1000 the text hangs from 740 down to 500. The buttons below it are centred at 420
    // and 140 high, so they reach up to 490, and the list ends at 300. A change to one of these
    // heights must leave the others clear.
    descriptionLabel->setPosition(engine::Vec2(x1 + 0.04f * H, y2 - 0.18f * H));
    descriptionLabel->setDimensions(x2 - x1 - 0.08f * H, 0.24f * H);
    detailNode->addChild(descriptionLabel);

    // Created at no particular place first, because its position depends on its scaled width. With
    // a width of 200 and the right edge at 1380 its middle goes to 1240, and the show button's to
    // 1000, which leaves 40 between them if both are equally wide.
    tossButton = makeButton(text("toss0"), engine::Vec2());
    const float buttonWidth = tossButton->getBoundingBox().size.width;
    tossButton->setPosition(engine::Vec2(x2 - 0.04f * H - buttonWidth / 2, y1 + 0.34f * H));
    onRelease(tossButton, [this] { onToss(); });
    showButton =
        makeButton(text("show0"), tossButton->getPosition() - engine::Vec2(buttonWidth + 0.04f * H, 0));
    onRelease(showButton, [this] { onShow(); });
    detailNode->addChild(showButton);
    detailNode->addChild(tossButton);
    detailNode->setVisible(false);
    addChild(detailNode);

    // The question stands on its own, solid panel over the details (the list below stays in
    // sight): what lies under it does not show through.
    engine::DrawNode* tossBack = engine::DrawNode::create(2);
    // With H = 1000 the question's panel starts at 340, above the list's upper edge at 300.
    const engine::Vec2 tossLow(x1 + 0.02f * H, y1 + 0.26f * H), tossHigh(x2 - 0.02f * H, y2 - 0.02f * H);
    // Drawn first and 3 units larger on each side; the dark rectangle on top leaves it showing as
    // a border.
    tossBack->drawSolidRect(tossLow - engine::Vec2(3, 3), tossHigh + engine::Vec2(3, 3),
                            engine::Color4F(0.85f, 0.65f, 0.35f, 1));
    tossBack->drawSolidRect(tossLow, tossHigh, engine::Color4F(0.08f, 0.07f, 0.09f, 1));
    tossNode->addChild(tossBack);
    // While it asks, the focus keeps to its two answers, starting on the one that keeps the item.
    tossNode->setFocusRole(engine::FocusRole::SCOPE);
    engine::Label* question = engine::Label::createWithTTF(text("toss1_0"), kFont, 0.08f * H);
    question->setPosition(engine::Vec2(ox + W / 2, oy + 0.7f * H));
    tossNode->addChild(question, 1);
    // As above, the width is needed before the place. Both answers are set off from the middle by
    // the confirm button's width, with 0.08 of H between them when they are equally wide.
    engine::Button* confirm = makeButton(text("toss1_1"), engine::Vec2());
    const float answerWidth = confirm->getBoundingBox().size.width;
    confirm->setPosition(engine::Vec2(ox + W / 2 - answerWidth / 2 - 0.04f * H, oy + 0.48f * H));
    onRelease(confirm, [this] { onConfirm(); });
    tossNode->addChild(confirm, 1);
    engine::Button* cancel =
        makeButton(text("toss1_2"), engine::Vec2(ox + W / 2 + answerWidth / 2 + 0.04f * H, oy + 0.48f * H));
    onRelease(cancel, [this] { onCancel(); });
    cancel->setFocusRole(engine::FocusRole::PREFERRED);
    tossNode->addChild(cancel, 1);
    showHints();
    return true;
}

engine::ListView* StuffLibrary::list() const {
    return getChildByName<engine::ListView>("stuff_list");
}

// The entry's name is the item's id: selectedItemEvent reads it back, and refreshChosen and
// onConfirm search by it. The layout around the picture takes the scaled size and carries the
// patch that marks a choice. With a visibleHeight of 1000, a picture 200 high is scaled by 0.8 to
// 160 and fits the list's 200.
engine::Widget* StuffLibrary::makeEntry(const std::string& id, float visibleHeight) {
    engine::Button* picture = engine::Button::create("stuff/" + id + ".png");
    const float imageHeight = picture->getNormalImageSize().height;
    if (imageHeight > 0) picture->setScale(0.16f * visibleHeight / imageHeight);
    const engine::Rect box = picture->getBoundingBox();
    engine::Layout* entry = engine::Layout::create();
    entry->setName(id);
    entry->setContentSize(box.size);
    picture->setPosition(engine::Vec2(box.size.width / 2, box.size.height / 2));
    entry->addChild(picture);
    return entry;
}

// Adds an entry for each piece held, in the order of the file: three pieces of one id give three
// entries of the same name. An id missing from the order file is not shown. Entries are appended,
// so a list that is to be filled again has to be emptied first.
void StuffLibrary::fillList() {
    engine::ListView* listView = list();
    const engine::DataList order =
        engine::FileUtils::getInstance()->getValueVectorFromFile("script/details/stuff_order.xml");
    const engine::DataMap values = DataManager::getInstance()->getIndependentValueMap();
    const engine::DataMap& stuff = engine::lookup(values, "stuff").asMap();
    for (const engine::DataValue& idValue : order) {
        const std::string id = idValue.asString();
        const int held = engine::lookup(stuff, id).asInt();
        for (int i = 0; i < held; ++i) listView->pushBackCustomItem(makeEntry(id, H));
    }
}

void StuffLibrary::updateInnerWidth() {
    engine::ListView* listView = list();
    const engine::DataMap values = DataManager::getInstance()->getIndependentValueMap();
    // Counted over the ids of the section, whatever their numbers.
    const auto t = static_cast<float>(engine::lookup(values, "stuff").asMap().size());
    // Five ids with H = 1000 give 1000 for the entries and 80 for the gaps, 1080 in all. Without
    // the test, no ids at all would give a width below zero.
    const float width = t > 0 ? 0.2f * H * t + 0.02f * H * (t - 1) : 0;
    listView->setInnerContainerSize(engine::Size(width, listView->getInnerContainerSize().height));
}

// Events of another type are ignored, as is a selected index without an entry. The first choice
// swaps the hints for the details; later ones just replace the texts.
void StuffLibrary::selectedItemEvent(engine::Ref*, int type) {
    if (type != 1) return;
    engine::ListView* listView = list();
    engine::Widget* entry = listView->getItem(listView->getCurSelectedIndex());
    if (!entry) return;
    if (hintNode->isVisible()) {
        hintNode->setVisible(false);
        detailNode->setVisible(true);
    }
    selectedStuff = entry->getName();
    markChosen(entry);
    showText(engine::lookup(detailTexts, selectedStuff).asList());
}

// Compares entries by pointer, not by name, so of several pieces with the same id just the one
// picked gets the patch. A null argument takes the patch off all of them.
void StuffLibrary::markChosen(engine::Widget* chosen) {
    chosen_.reset(chosen);
    for (engine::Widget* entry : list()->getItems()) {
        auto* layout = dynamic_cast<engine::Layout*>(entry);
        if (layout) layout->setBackGroundColor(kChosenColour, entry == chosen ? kChosenOpacity : 0);
    }
}

void StuffLibrary::refreshChosen() {
    // The list was filled again: the item chosen before is marked again, or, when none of it is
    // held any more, the panel goes back to its hints.
    if (selectedStuff.empty() || !detailNode->isVisible()) {
        markChosen(nullptr);
        showHints();
        return;
    }
    // The old entry may be gone after refilling, so the id is the only link left to it. With
    // several pieces of that id the patch may move to another one than was picked.
    engine::Widget* entry = list()->getItemByName(selectedStuff);
    markChosen(entry);
    if (!entry) forgetChoice();
}

// Leaves chosen_ to the callers: onConfirm resets it beforehand, and refreshChosen has already
// passed null to markChosen.
void StuffLibrary::forgetChoice() {
    selectedStuff.clear();
    nameLabel->setString("");
    descriptionLabel->setString("");
    detailNode->setVisible(false);
    showHints();
}

// Run again whenever the list may have become empty or filled: the first line switches between the
// hint and the empty text, and the second is hidden when there is nothing to choose. The details
// are not hidden here; forgetChoice does that itself.
void StuffLibrary::showHints() {
    hintNode->setVisible(true);
    const bool empty = list()->getItems().empty();
    if (hintLines_[0]) hintLines_[0]->setString(empty ? emptyText_ : hintTexts_[0]);
    if (hintLines_[1]) hintLines_[1]->setVisible(!empty);
}

// Expects the name first and the description second; whichever is missing is shown as an empty
// text, so nothing of the item chosen before stays in view.
void StuffLibrary::showText(const engine::DataList& texts) {
    nameLabel->setString(texts.size() > 0 ? texts[0].asString() : "");
    descriptionLabel->setString(layoutDescription(texts.size() > 1 ? texts[1].asString() : ""));
}

std::string StuffLibrary::layoutDescription(const std::string& written) const {
    // A backslash is the writer's line break. The box wraps lines too long for it, so a written
    // break right after such a line would leave a stub ("...bought at / half price / the
    // morning..."): there the break gives way and the lines run on, wrapped once.
    std::vector<std::string> lines(1);
    // Starting with one line means that an empty text still has lines[0]; a backslash at the end
    // adds an empty last line.
    for (char c : written) {
        if (c == '\\')
            lines.emplace_back();
        else
            lines.back() += c;
    }
    const float width = descriptionLabel->getDimensions().width;
    std::string out = lines[0];
    // Decides each break by the width of the written line before it, measured alone in the same
    // font. In a box 900 wide, a line of 1000 loses its break and runs on, while one of 400 keeps
    // it. With no measuring label or no box width the break stays.
    for (size_t i = 1; i < lines.size(); ++i) {
        engine::Label* measure =
            engine::Label::createWithTTF(lines[i - 1], kFont, descriptionLabel->getFontSize());
        const bool wrapped = measure && width > 0 && measure->getContentSize().width > width;
        // A last byte below 0x80 is plain ASCII and needs a space before the next word. The bytes
        // of a Chinese character are 0x80 or above, so no space is put in.
        if (!wrapped) {
            out += '\n';
        } else if (!out.empty() && static_cast<unsigned char>(out.back()) < 0x80) {
            out += ' ';  // words of a Latin line; Chinese runs on without a space
        }
        out += lines[i];
    }
    return out;
}

// Records the choice and asks for the panel to close; it does not remove the panel itself. The
// button is part of detailNode, which is visible only while an item is chosen.
void StuffLibrary::onShow() {
    showStuff = selectedStuff;
    closeRequested = true;
}

// Puts the question above the details and disables the two buttons beneath it, so discard cannot
// add tossNode again while it is up. onCancel undoes both steps.
void StuffLibrary::onToss() {
    showButton->setEnabled(false);
    tossButton->setEnabled(false);
    addChild(tossNode, 1);
}

void StuffLibrary::onConfirm() {
    if (!selectedStuff.empty()) {
        DataManager* data = DataManager::getInstance();
        // Takes one piece off the stored count and writes it to file before the list changes: of 3
        // held, 2 remain and a single entry goes.
        const int held = data->getIndependentValue("stuff", selectedStuff);
        data->setIndependentValue("stuff", selectedStuff, held - 1);
        data->writeIndependentValueToFile();
        // The piece chosen goes, or the first of its kind when the list was filled anew.
        engine::ListView* listView = list();
        engine::Widget* entry = chosen_ && listView->getIndex(chosen_) >= 0
                                    ? chosen_.get()
                                    : listView->getItemByName(selectedStuff);
        if (entry) listView->removeItem(listView->getIndex(entry));
        chosen_.reset();
        // Must follow the removal: the id is still needed to find the entry, and showHints then
        // sees the shortened list, so discarding the last piece brings up the empty text. With the
        // id cleared, another confirm takes nothing more away.
        forgetChoice();
    }
    onCancel();
}

// Also the last step of onConfirm, so both answers leave the panel in the same state. The question
// is detached without cleanup, because onToss adds the same node again with its buttons and
// listeners. The parent test lets this run when the question is not up.
void StuffLibrary::onCancel() {
    showButton->setEnabled(true);
    tossButton->setEnabled(true);
    if (tossNode->getParent()) tossNode->removeFromParent(false);
}
