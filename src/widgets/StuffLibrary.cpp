// The evidence library.
#include "widgets/StuffLibrary.h"

#include "app/SelfVoicing.h"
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

engine::Label* shadowedLabel(const std::string& text, float size) {
    engine::Label* label = engine::Label::createWithTTF(text, kFont, size);
    label->enableShadow(kShadow, engine::Size(-2, -2), 0);
    return label;
}

void blackRect(engine::DrawNode* node, const engine::Vec2& a, const engine::Vec2& b) {
    node->drawSolidRect(a, b, engine::Color4F(0, 0, 0, 1));
}
}  // namespace

std::string StuffLibrary::showStuff;

StuffLibrary::~StuffLibrary() = default;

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
    button->addTouchEventListener([action](engine::Ref*, engine::TouchEventType type) {
        if (type == engine::TouchEventType::ENDED) action();
    });
}

bool StuffLibrary::setUp() {
    if (!engine::Layer::setUp()) return false;
    measureScreen();
    DataManager* data = DataManager::getInstance();
    const int language = data->getCurLanguage();
    engine::FileUtils* files = engine::FileUtils::getInstance();
    if (language == 0) detailTexts = files->getValueMapFromFile("script/details/info_en.xml");
    if (language == 1) detailTexts = files->getValueMapFromFile("script/details/info_zh.xml");
    const engine::DataMap uiText = data->getUIText();
    auto text = [&uiText](const char* key) { return engine::lookup(uiText, key).asString(); };

    const float x1 = 0.22f * H, y1 = 0.08f * H, x2 = W - 0.22f * H, y2 = 0.92f * H;
    engine::DrawNode* backdrop = engine::DrawNode::create(2);
    blackRect(backdrop, engine::Vec2(x1, y1), engine::Vec2(x2, y2));
    backdrop->setOpacity(100);
    addChild(backdrop);

    showStuff.clear();
    hintNode = engine::Node::create();
    detailNode = engine::Node::create();
    tossNode = engine::Node::create();

    std::string hint1, hint2;
    if (language == 0) {
        hint1 = "Slide the list below to view items";
        hint2 = "Select a target to view and perform";
    } else if (language == 1) {
        hint1 = "滑动下方列表可查看全部持有物";
        hint2 = "选中目标可查看详情和对其操作";
    }
    if (language == 0 || language == 1) {
        engine::Label* first = shadowedLabel(hint1, 0.08f * H);
        first->setPosition(engine::Vec2(ox + W / 2, oy + 0.6f * H));
        hintNode->addChild(first);
        engine::Label* second = shadowedLabel(hint2, 0.08f * H);
        second->setPosition(engine::Vec2(ox + W / 2, oy + 0.5f * H));
        hintNode->addChild(second);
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
    listView->addEventListener([this](engine::Ref* sender, engine::ListViewEventType type) {
        selectedItemEvent(sender, static_cast<int>(type));
    });
    addChild(listView, 0, "stuff_list");
    fillList();
    updateInnerWidth();

    nameLabel = shadowedLabel("", 0.08f * H);
    nameLabel->setAnchorPoint(engine::Vec2(0, 0.5f));
    nameLabel->setPosition(engine::Vec2(x1 + 0.04f * H, y2 - 0.12f * H));
    nameLabel->setTextColor(engine::Color4B(255, 127, 0, 255));
    detailNode->addChild(nameLabel);
    descriptionLabel = shadowedLabel("", 0.06f * H);
    descriptionLabel->setAnchorPoint(engine::Vec2(0, 1));
    descriptionLabel->setPosition(engine::Vec2(x1 + 0.04f * H, y2 - 0.18f * H));
    descriptionLabel->setDimensions(0.92f * H, 0.56f * H);
    detailNode->addChild(descriptionLabel);

    showButton = makeButton(text("show0"), engine::Vec2(x2 - 0.2f * H, y1 + 0.46f * H));
    onRelease(showButton, [this] { onShow(); });
    tossButton = makeButton(text("toss0"), engine::Vec2(x2 - 0.2f * H, y1 + 0.3f * H));
    onRelease(tossButton, [this] { onToss(); });
    detailNode->addChild(showButton);
    detailNode->addChild(tossButton);
    detailNode->setVisible(false);
    addChild(detailNode);

    engine::DrawNode* tossBack = engine::DrawNode::create(2);
    blackRect(tossBack, engine::Vec2(W / 2 - 0.32f * H, 0.2f * H), engine::Vec2(W / 2 + 0.32f * H, 0.8f * H));
    tossBack->setOpacity(180);
    tossNode->addChild(tossBack);
    engine::Label* question = shadowedLabel(text("toss1_0"), 0.08f * H);
    question->setPosition(engine::Vec2(ox + W / 2, oy + 0.7f * H));
    tossNode->addChild(question, 1);
    engine::Button* confirm = makeButton(text("toss1_1"), engine::Vec2(ox + W / 2, oy + 0.5f * H));
    onRelease(confirm, [this] { onConfirm(); });
    tossNode->addChild(confirm, 1);
    engine::Button* cancel = makeButton(text("toss1_2"), engine::Vec2(ox + W / 2, oy + 0.32f * H));
    onRelease(cancel, [this] { onCancel(); });
    tossNode->addChild(cancel, 1);
    return true;
}

engine::ListView* StuffLibrary::list() const {
    return getChildByName<engine::ListView>("stuff_list");
}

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
    const float width = t > 0 ? 0.2f * H * t + 0.02f * H * (t - 1) : 0;
    listView->setInnerContainerSize(engine::Size(width, listView->getInnerContainerSize().height));
}

void StuffLibrary::selectedItemEvent(engine::Ref*, int type) {
    if (type != 1) return;
    if (hintNode->isVisible()) {
        hintNode->setVisible(false);
        detailNode->setVisible(true);
    }
    engine::ListView* listView = list();
    engine::Widget* entry = listView->getItem(listView->getCurSelectedIndex());
    if (!entry) return;
    selectedStuff = entry->getName();
    showText(engine::lookup(detailTexts, selectedStuff).asList());
}

void StuffLibrary::showText(const engine::DataList& texts) {
    nameLabel->setString(texts.size() > 0 ? texts[0].asString() : "");
    std::string description = texts.size() > 1 ? texts[1].asString() : "";
    for (char& c : description)
        if (c == '\\') c = '\n';
    descriptionLabel->setString(description);
    SelfVoicing::say(nameLabel->getString());
    SelfVoicing::sayAfter(description);
}

void StuffLibrary::onShow() {
    showStuff = selectedStuff;
    closeRequested = true;
}

void StuffLibrary::onToss() {
    showButton->setEnabled(false);
    tossButton->setEnabled(false);
    addChild(tossNode, 1);
}

void StuffLibrary::onConfirm() {
    if (!selectedStuff.empty()) {
        DataManager* data = DataManager::getInstance();
        const int held = data->getIndependentValue("stuff", selectedStuff);
        data->setIndependentValue("stuff", selectedStuff, held - 1);
        data->writeIndependentValueToFile();
        engine::ListView* listView = list();
        if (engine::Widget* entry = listView->getItemByName(selectedStuff))
            listView->removeItem(listView->getIndex(entry));
        detailNode->setVisible(false);
        hintNode->setVisible(true);
    }
    onCancel();
}

void StuffLibrary::onCancel() {
    showButton->setEnabled(true);
    tossButton->setEnabled(true);
    if (tossNode->getParent()) tossNode->removeFromParent(false);
}
