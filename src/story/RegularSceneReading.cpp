// Reading a conversation: every line shown goes into the history, the lines read and speech;
// a held skip (Ctrl, or the skip button) shows lines whole and goes on through the lines read
// before, stopping at the first new one unless the player chose to skip everything; the
// auto-advance setting goes on by itself once a line has stood long enough; and the history
// panel shows the lines said so far, latest at the bottom.
#include <algorithm>

#include "app/SelfVoicing.h"
#include "data/DataManager.h"
#include "data/LineHistory.h"
#include "data/ReadLines.h"
#include "data/Settings.h"
#include "engine/scene/Director.h"
#include "engine/scene/DrawNode.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"
#include "story/RegularScene.h"
#include "widgets/ShowText.h"

namespace {
const char* const kFont = "fonts/black.ttf";
/// While skipping, a line read before stands this many frames (a blur, but one that can be seen).
constexpr int kSkipFrames = 4;
const engine::Color4B kSpeakerColour(153, 217, 234, 255);
}  // namespace

void RegularScene::showLine(const engine::DataList& steps, int& index) {
    const bool onScreen = textLayer->isVisible();
    const std::string shownKey = lineKey;
    const int shownStep = lineStep;
    lineStart = index;
    textBox->printText(steps, index);
    lineKey = scriptInfo.scriptKey;
    lineStep = index;
    lineRestSeconds = 0;
    skipFrames = 0;
    // The line on screen typed again (a new game's opening starts twice) is not said twice.
    if (onScreen && lineKey == shownKey && lineStep == shownStep) return;
    lineWasRead = ReadLines::isRead(lineKey, lineStep);
    ReadLines::markRead(lineKey, lineStep);
    const std::string speaker = textBox->nameLabel->getString();
    const std::string text = textBox->contentLabel->getString();
    LineHistory::add(LineHistory::Line{lineKey, lineStep, speaker, text});
    SelfVoicing::sayLine(speaker, text);
}

void RegularScene::readingStep(float dt) {
    // The skip button is there whenever continue is.
    const bool conversation = continueButton->isVisible() && continueButton->isTouchEnabled();
    skipButton->setVisible(conversation);
    skipButton->setTouchEnabled(conversation);
    if (!conversation) skipButtonHeld = false;
    if (!textLayer || !textLayer->isVisible() || !continueUsable()) {
        lineRestSeconds = 0;
        return;
    }
    if (isSkipping()) {
        textBox->showWhole();
        lineShown = true;
        // A line new to the player stops the skip: it is there to be read.
        if (!lineWasRead && !Settings::skipAll()) return;
        if (++skipFrames >= kSkipFrames) onContinue();
        return;
    }
    if (!textBox->finished) return;
    const float delay =
        Settings::autoAdvanceDelay(textBox->glyphCount(), DataManager::getInstance()->getCurLanguage());
    if (delay <= 0) return;
    lineRestSeconds += dt;
    if (lineRestSeconds >= delay) onContinue();
}

// --- The history panel ---------------------------------------------------------------------

void RegularScene::initHistoryLayer() {
    const float W = visibleWidth, H = visibleHeight;
    // All text, read at length: a wide band.
    historyLayer = makePanelLayer(0.75f);
    engine::Label* title = engine::Label::createWithTTF("", kFont, 0.07f * H);
    title->setPosition(engine::Vec2(W / 2, 0.9f * H));
    historyLayer->addChild(title, 0, "title");
    historyView = engine::ScrollView::create();
    historyView->setDirection(engine::ScrollView::Direction::VERTICAL);
    historyView->setContentSize(engine::Size(1.4f * H, 0.76f * H));
    historyView->setPosition(engine::Vec2(W / 2 - 0.7f * H, 0.06f * H));
    historyLayer->addChild(historyView);
    historyLayer->setPositionY(-H);
}

void RegularScene::openHistory() {
    const float H = visibleHeight;
    const engine::DataMap uiText = DataManager::getInstance()->getUIText();
    const std::string titleText = engine::lookup(uiText, "history").asString();
    historyLayer->getChildByName<engine::Label>("title")->setString(titleText);

    historyView->removeAllChildren();
    const float width = 1.36f * H, gap = 0.02f * H;
    std::vector<engine::Label*> labels;
    float height = 0;
    for (const LineHistory::Line& line : LineHistory::lines()) {
        const std::string text = line.speaker.empty() ? line.text : line.speaker + "：" + line.text;
        engine::Label* label = engine::Label::createWithTTF(text, kFont, 0.045f * H, engine::Size(width, 0),
                                                            engine::TextHAlignment::LEFT);
        label->setAnchorPoint(engine::Vec2(0, 1));
        if (!line.speaker.empty()) label->setTextColor(kSpeakerColour);
        labels.push_back(label);
        height += label->getContentSize().height + gap;
    }
    if (labels.empty()) {
        engine::Label* none =
            engine::Label::createWithTTF(engine::lookup(uiText, "history_none").asString(), kFont, 0.05f * H,
                                         engine::Size(width, 0), engine::TextHAlignment::LEFT);
        none->setAnchorPoint(engine::Vec2(0, 1));
        labels.push_back(none);
        height = none->getContentSize().height;
    }
    const engine::Size view = historyView->getContentSize();
    historyView->setInnerContainerSize(engine::Size(view.width, std::max(height, view.height)));
    float y = std::max(height, view.height);
    for (engine::Label* label : labels) {
        label->setPosition(engine::Vec2(0.02f * H, y));
        historyView->addChild(label);
        y -= label->getContentSize().height + gap;
    }
    // The latest line first in sight: the bottom of the list.
    historyView->setInnerContainerPosition(engine::Vec2(0, 0));
    slidePanelIn(kHistoryPanel, historyLayer);
    SelfVoicing::say(titleText);
}

void RegularScene::scrollHistory(float lines) {
    if (!historyView) return;
    const float step = 0.12f * visibleHeight * lines;
    const float low = historyView->getContentSize().height - historyView->getInnerContainerSize().height;
    engine::Vec2 at = historyView->getInnerContainerPosition();
    at.y = std::clamp(at.y - step, low, 0.0f);
    historyView->setInnerContainerPosition(at);
}
