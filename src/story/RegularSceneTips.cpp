// The tip menu that opens when the hero is touched, and the question menu of the script.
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
#include "story/RegularScene.h"
#include "widgets/StuffLibrary.h"

namespace {
const char* const kFont = "fonts/black.ttf";
}

bool RegularScene::gameTipBegan(engine::Touch*, engine::Event*) {
    return true;
}

void RegularScene::gameTipEnded(engine::Touch* touch, engine::Event*) {
    const engine::Vec2 p = touch->getLocation() - worldLayer->getPosition();
    StuffLibrary::showStuff.clear();
    if (!hero || !hero->display) return;
    if (!hero->display->getBoundingBox().containsPoint(p)) return;
    if (tipMenuOpen || charaLock != 1) return;
    tipMenuOpen = true;
    const float W = visibleWidth, H = visibleHeight;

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

void RegularScene::gameTipCallBack(engine::Node* item) {
    // The menu takes one choice: while it fades out a second touch must not restart (and so cut
    // short) the tip just chosen.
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

void RegularScene::openQuestionMenu(const std::string& questionKey) {
    const float W = visibleWidth, H = visibleHeight;
    scriptInfo.stepIndex = 0;
    textLayer->setVisible(false);
    engine::DrawNode* grayBox = engine::DrawNode::create(2);
    grayBox->drawSolidRect(engine::Vec2(originX, originY), engine::Vec2(W, H), engine::Color4F(0, 0, 0, 1));
    grayBox->setOpacity(100);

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
    for (const engine::DataValue& answer : answers) {
        const engine::DataList& pair = answer.asList();
        const std::string key = pair.size() > 0 ? pair[0].asString() : "";
        const std::string text = pair.size() > 1 ? pair[1].asString() : "";
        engine::Label* label = engine::Label::createWithTTF(text, kFont, 0.1f * H);
        engine::MenuItemLabel* item = engine::MenuItemLabel::create(
            label, [this](engine::Ref* sender) { menuCloseCallback(dynamic_cast<engine::Node*>(sender)); });
        item->setName(key);
        questionMenu->addChild(item);
    }
    questionMenu->setPosition(engine::Vec2(W / 2, H / 2));
    questionMenu->alignItemsVertically();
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
