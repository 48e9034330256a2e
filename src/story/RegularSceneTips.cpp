// The tip menu that opens when the hero is touched, and the question menu of the script.
#include <algorithm>
#include <cmath>

#include "characters/GameHero.h"
#include "data/DataManager.h"
#include "engine/action/InstantActions.h"
#include "engine/action/IntervalActions.h"
#include "engine/files/FileUtils.h"
#include "engine/input/Touch.h"
#include "engine/scene/DrawNode.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItem.h"
#include "engine/skeleton/ArmatureDisplay.h"
#include "engine/ui/Button.h"
#include "engine/ui/TouchGeometry.h"
#include "story/RegularScene.h"
#include "widgets/StuffLibrary.h"

namespace {
const char* const kFont = "fonts/black.ttf";
}

bool RegularScene::gameTipBegan(engine::Touch*, engine::Event*) {
    return true;
}

void RegularScene::gameTipEnded(engine::Touch* touch, engine::Event*) {
    StuffLibrary::showStuff.clear();
    if (!hero || !hero->display) return;
    // The hero as the world camera draws him: standing in front of the floor's far edge and with
    // the world layer closing in after a conversation, he is drawn larger and away from where
    // his box lies in the world layer's plane.
    const engine::Rect drawn =
        engine::TouchGeometry::worldRect(hero->display, hero->display->getArmatureRect());
    if (!drawn.containsPoint(touch->getLocation())) return;
    openTipMenu();
}

void RegularScene::openTipMenu() {
    // Only while the hero walks freely and could be touched: not in a conversation, an
    // investigation or behind a panel.
    if (tipMenuOpen || charaLock != 1 || !tipListener || investigating || !hero || !hero->display) return;
    if (!uiLayer->isVisible() || std::abs(uiLayer->getPositionY()) > 0.5f) return;
    tipMenuOpen = true;
    const float W = visibleWidth, H = visibleHeight;
    // What is left of a menu still fading away goes at once.
    uiLayer->removeChildByName("option_mask", true);
    uiLayer->removeChildByName("option_list", true);

    engine::DrawNode* mask = engine::DrawNode::create(2);
    mask->setPosition(engine::Vec2(W / 2, H / 2));
    mask->drawSolidRect(engine::Vec2(0.48f * H - W / 2, -0.18f * H),
                        engine::Vec2(W / 2 - 0.48f * H, 0.18f * H), engine::Color4F(0, 0, 0, 1));
    mask->setOpacity(100);
    uiLayer->addChild(mask, 0, "option_mask");
    mask->setScale(0);

    std::vector<std::string> texts;
    const int language = DataManager::getInstance()->getCurLanguage();
    if (language == 0) texts = {"Current situation", "What's next", "Nothing"};
    if (language == 1) texts = {"目前的情况", "接下来怎么做", "没什么"};
    engine::Menu* menu = engine::Menu::create();
    for (size_t i = 0; i < texts.size(); ++i) {
        engine::Label* label = engine::Label::createWithTTF(texts[i], kFont, 0.08f * H);
        engine::MenuItemLabel* item = engine::MenuItemLabel::create(
            label, [this](engine::Ref* sender) { gameTipCallBack(dynamic_cast<engine::Node*>(sender)); });
        item->setTag(static_cast<int>(i));
        menu->addChild(item);
    }
    menu->alignItemsVertically();
    uiLayer->addChild(menu, 0, "option_list");
    menu->setOpacity(0);

    mask->runAction(engine::ScaleTo::create(0.2f, 1));
    menu->runAction(engine::FadeIn::create(0.2f));
}

void RegularScene::closeTipMenu() {
    if (!tipMenuOpen) return;
    tipMenuOpen = false;
    if (engine::Node* mask = uiLayer->getChildByName("option_mask"))
        mask->runAction(
            engine::Sequence::create({engine::ScaleTo::create(0.2f, 0), engine::RemoveSelf::create(true)}));
    if (auto* menu = uiLayer->getChildByName<engine::Menu>("option_list")) {
        menu->setEnabled(false);
        menu->runAction(
            engine::Sequence::create({engine::FadeOut::create(0.2f), engine::RemoveSelf::create(true)}));
    }
}

void RegularScene::gameTipCallBack(engine::Node* item) {
    // The menu takes one choice: while it fades out (a tip chosen, or closed because a
    // conversation, an investigation, a question or a panel opened) nothing plays, so a tip never
    // cuts into the script that runs.
    if (!tipMenuOpen) return;
    const int tag = item->getTag();
    if (tag == 0 || tag == 1) {
        const engine::DataList tips = engine::FileUtils::getInstance()->getValueVectorFromFile(
            tag == 0 ? "script/tips/tip1.xml" : "script/tips/tip2.xml");
        for (const engine::DataValue& tip : tips) {
            if (DataManager::getInstance()->isConfirmed(engine::lookup(tip.asMap(), "conds").asList())) {
                scriptInfo.scriptKey = engine::lookup(tip.asMap(), "name").asString();
                break;
            }
        }
        charaLock = 0;
        // Control goes to the script first, so that a script which ends at once gives it back.
        giveControlToScript();
        scriptTalk();
    }
    closeTipMenu();
}

void RegularScene::putEvidenceAway() {
    StuffLibrary::showStuff.clear();
    // A word over the hero's head, since a key press has nothing else to show for it.
    const float H = visibleHeight;
    uiLayer->removeChildByName("stuffAway", true);
    engine::Label* note = engine::Label::createWithTTF(
        engine::lookup(DataManager::getInstance()->getUIText(), "stuff_away").asString(), kFont, 0.06f * H);
    note->enableShadow(engine::Color4B(40, 40, 40, 255), engine::Size(-2, -2), 0);
    note->setPosition(engine::Vec2(originX + visibleWidth / 2, originY + 0.68f * H));  // under "Enter here"
    uiLayer->addChild(note, 2, "stuffAway");
    note->runAction(engine::Sequence::create(
        {engine::DelayTime::create(1.2f), engine::FadeOut::create(0.4f), engine::RemoveSelf::create(true)}));
}

void RegularScene::openQuestionMenu(const std::string& questionKey) {
    closeTipMenu();
    const float W = visibleWidth, H = visibleHeight;
    scriptInfo.stepIndex = 0;
    // The line that asks stays in its box below the answers; nothing continues it but an answer.
    const bool prompt = textLayer->isVisible();
    continueButton->setVisible(false);
    continueButton->setTouchEnabled(false);

    const int language = DataManager::getInstance()->getCurLanguage();
    engine::DataMap questions;
    if (language == 0)
        questions =
            engine::FileUtils::getInstance()->getValueMapFromFile("script/dialogue/questionList_en.xml");
    if (language == 1)
        questions =
            engine::FileUtils::getInstance()->getValueMapFromFile("script/dialogue/questionList_zh.xml");
    const engine::DataList& answers = engine::lookup(questions, questionKey).asList();

    questionMenu->removeAllChildren(true);
    float width = 0, height = 0;
    const float padding = 0.03f * H;
    for (const engine::DataValue& answer : answers) {
        const engine::DataList& pair = answer.asList();
        const std::string key = pair.size() > 0 ? pair[0].asString() : "";
        const std::string text = pair.size() > 1 ? pair[1].asString() : "";
        engine::Label* label = engine::Label::createWithTTF(text, kFont, 0.075f * H);
        engine::MenuItemLabel* item = engine::MenuItemLabel::create(
            label, [this](engine::Ref* sender) { menuCloseCallback(dynamic_cast<engine::Node*>(sender)); });
        item->setName(key);
        questionMenu->addChild(item);
        width = std::max(width, item->getContentSize().width);
        height += item->getContentSize().height + padding;
    }
    // The answers stand on a panel of their own, above the line that asks when there is one.
    const engine::Vec2 centre(originX + W / 2,
                              originY + (prompt ? 0.4f * H + 0.5f * std::min(height, 0.5f * H) : 0.5f * H));
    questionMenu->setPosition(centre);
    questionMenu->alignItemsVerticallyWithPadding(padding);
    engine::DrawNode* grayBox = engine::DrawNode::create(2);
    const engine::Vec2 half(width / 2 + 0.06f * H, height / 2 + 0.02f * H);
    grayBox->drawSolidRect(centre - half - engine::Vec2(2, 2), centre + half + engine::Vec2(2, 2),
                           engine::Color4F(0.85f, 0.65f, 0.35f, 1));
    grayBox->drawSolidRect(centre - half, centre + half, engine::Color4F(0.05f, 0.05f, 0.07f, 1));
    grayBox->setOpacity(215);
    uiLayer->addChild(grayBox, 0, "grayBox");
    uiLayer->addChild(questionMenu);
}

void RegularScene::menuCloseCallback(engine::Node* item) {
    scriptInfo.scriptKey = item->getName();
    questionMenu->removeFromParent(true);
    uiLayer->removeChildByName("grayBox", true);
    continueButton->setVisible(true);
    continueButton->setTouchEnabled(true);
    scriptTalk();
}
