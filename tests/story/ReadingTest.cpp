// Reading a conversation: the history of lines with their speakers (across a conversation, a
// travel and a reload), skipping through the lines read and stopping at the first new one, lines
// that go on by themselves, the game reading aloud (what it says, in order), quick save and load,
// and the language switched in the middle of a conversation.
#include <nlohmann/json.hpp>

#include "SceneFixture.h"
#include "app/SelfVoicing.h"
#include "data/LineHistory.h"
#include "data/ReadLines.h"
#include "data/Settings.h"
#include "engine/files/FileUtils.h"
#include "engine/input/EventDispatcher.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItem.h"
#include "engine/speech/recording/RecordingSpeech.h"
#include "engine/ui/Button.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/ScrollView.h"
#include "widgets/Notice.h"
#include "widgets/SettingsPanel.h"

namespace {

using Said = std::vector<std::pair<std::string, std::string>>;

// "chat": the hero says "One." and "Two.", the partner "Three.", the radio "Four.".
constexpr int kChatSteps[4] = {1, 2, 4, 6};

class ReadingTest : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        SelfVoicing::setBackend(&speech);
        // As the game does: what goes wrong with a save is shown on screen.
        DataManager::setProblemListener(Notice::show);
        data = startData(0);
        scene = enter();
    }
    void TearDown() override {
        SelfVoicing::setBackend(nullptr);
        DataManager::setProblemListener(nullptr);
        Notice::reset();
        SceneFixture::TearDown();
    }
    void key(const std::string& name, bool down = true) {
        engine::EventDispatcher* events = engine::Director::getInstance()->getEventDispatcher();
        if (down)
            events->keyPressed(name);
        else
            events->keyReleased(name);
    }
    void press(const std::string& name) {
        key(name);
        key(name, false);
    }
    /// Starts "chat" with the chief as the partner.
    void chat(GameScene* on) {
        on->textBox->speakerNames[1] = "Chief Gao";
        play(on, "chat");
    }
    /// Reads the conversation to its end, each line typed out and then continued.
    void readToTheEnd(GameScene* on) {
        for (int i = 0; i < 10 && on->textLayer->isVisible(); ++i) {
            typeOut(on);
            tapNode(on->continueButton);
        }
        ASSERT_FALSE(on->textLayer->isVisible());
    }
    static Said history() {
        Said said;
        for (const LineHistory::Line& line : LineHistory::lines()) said.emplace_back(line.speaker, line.text);
        return said;
    }
    std::string text() const { return scene->textBox->contentLabel->getString(); }

    engine::RecordingSpeech speech;
    DataManager* data = nullptr;
    GameScene* scene = nullptr;
};

const Said kChat = {
    {"Song Shan", "One."}, {"Song Shan", "Two."}, {"Chief Gao", "Three."}, {"Radio", "Four."}};

TEST_F(ReadingTest, TheHistoryKeepsEachLineWithItsSpeakerAcrossATravelAndAReload) {
    chat(scene);
    readToTheEnd(scene);
    EXPECT_EQ(history(), kChat);

    // The history panel lists them, by the H key as from the menu.
    press("h");
    frames(30);
    EXPECT_EQ(scene->describeState()["panels"]["open"], "history");
    std::vector<std::string> shown;
    for (engine::Node* child : scene->historyView->getInnerContainer()->getChildren())
        if (auto* label = dynamic_cast<engine::Label*>(child)) shown.push_back(label->getString());
    EXPECT_EQ(shown, (std::vector<std::string>{"Song Shan：One.", "Song Shan：Two.", "Chief Gao：Three.",
                                               "Radio：Four."}));
    press("h");
    frames(30);
    EXPECT_EQ(scene->describeState()["panels"]["open"], "");

    // Travelling builds the next location; the history goes with the game.
    play(scene, "travel");
    frames(2);
    ASSERT_NE(running(), scene);
    scene = running();
    chat(scene);
    typeOut(scene);
    Said expected = kChat;
    expected.emplace_back("Song Shan", "One.");
    EXPECT_EQ(history(), expected);

    // It is saved with the slot and comes back with it after a restart.
    ASSERT_TRUE(data->writeIndependentValueToFile());
    const engine::DataMap file =
        engine::FileUtils::getInstance()->getValueMapFromFile(saveDir + "independent_value_1.xml");
    EXPECT_EQ(engine::lookup(engine::lookup(file, LineHistory::kSection).asMap(), "said").asList().size(),
              5u);
    engine::Director::getInstance()->reset();
    DataManager::destroyInstance();
    data = DataManager::getInstance();
    ASSERT_TRUE(data->getIndependentValueFromFile());
    EXPECT_EQ(history(), expected);
}

TEST_F(ReadingTest, TheHistoryKeepsTheLatestLinesOnly) {
    for (int i = 0; i < LineHistory::kKept + 20; ++i)
        LineHistory::add(LineHistory::Line{"k", i, "", "line " + std::to_string(i)});
    const std::vector<LineHistory::Line> lines = LineHistory::lines();
    ASSERT_EQ(lines.size(), size_t(LineHistory::kKept));
    EXPECT_EQ(lines.front().text, "line 20");
    EXPECT_EQ(lines.back().text, "line " + std::to_string(LineHistory::kKept + 19));
}

TEST_F(ReadingTest, SkippingGoesThroughTheLinesReadAndStopsAtTheFirstNewOne) {
    // Read before, in another run: the hero's two lines. Kept in the save folder.
    ReadLines::markRead("chat", kChatSteps[0]);
    ReadLines::markRead("chat", kChatSteps[1]);
    ReadLines::reset();  // forget what is in memory: the file must tell
    chat(scene);
    key("lctrl");
    frames(40);
    EXPECT_EQ(text(), "Three.") << "the partner's line was never read";
    EXPECT_TRUE(scene->textBox->finished) << "shown whole";
    EXPECT_TRUE(scene->describeState()["skipping"]);
    frames(40);
    EXPECT_EQ(text(), "Three.") << "and the skip waits there while held";
    key("lctrl", false);

    // Skipping everything, if the player chose it: through the new line to the end.
    ASSERT_TRUE(Settings::set(Settings::kSkipAll, 1));
    key("rctrl");
    frames(40);
    key("rctrl", false);
    EXPECT_FALSE(scene->textLayer->isVisible());

    // Every line shown is now read, on disk.
    const engine::DataMap file =
        engine::FileUtils::getInstance()->getValueMapFromFile(saveDir + ReadLines::kFileName);
    std::vector<int> steps;
    for (const engine::DataValue& step : engine::lookup(file, "chat").asList()) steps.push_back(step.asInt());
    EXPECT_EQ(steps, std::vector<int>(std::begin(kChatSteps), std::end(kChatSteps)));

    // Held skip on a conversation read through: straight to its end; the skip button does the same.
    ASSERT_TRUE(Settings::set(Settings::kSkipAll, 0));
    chat(scene);
    scene->skipButtonHeld = true;  // as a touch held on the button
    frames(40);
    EXPECT_FALSE(scene->textLayer->isVisible());
}

TEST_F(ReadingTest, WithAutoAdvanceALineGoesOnByItselfAfterItsDelay) {
    chat(scene);
    typeOut(scene);
    frames(600);
    EXPECT_EQ(text(), "One.") << "off: the line waits for the player";

    ASSERT_TRUE(Settings::set(Settings::kAuto, Settings::AUTO_SHORT));
    const float delay = Settings::autoAdvanceDelay(4, 0);
    frames(int(delay * 60) - 3);
    EXPECT_EQ(text(), "One.");
    frames(6);
    EXPECT_EQ(text(), "Two.");
}

TEST_F(ReadingTest, TheGameSaysEachLineSpeakerFirstThenTheText) {
    chat(scene);
    readToTheEnd(scene);
    EXPECT_TRUE(speech.getSaid().empty()) << "speech is off until the player turns it on";

    SelfVoicing::setOn(true);
    EXPECT_EQ(data->getGlobalValue(Settings::kSpeech), 1);
    speech.clear();
    chat(scene);
    readToTheEnd(scene);
    EXPECT_EQ(speech.getTexts(), (std::vector<std::string>{"Song Shan", "One.", "Song Shan", "Two.",
                                                           "Chief Gao", "Three.", "Radio", "Four."}));
    EXPECT_TRUE(speech.getSaid()[0].interrupt) << "a new line cuts the last one short";
    EXPECT_FALSE(speech.getSaid()[1].interrupt) << "its text follows its speaker";
    EXPECT_EQ(speech.getSaid()[0].language, "en");

    // The switch (and the V key) turns it off again.
    SelfVoicing::toggle();
    EXPECT_FALSE(SelfVoicing::isOn());
    EXPECT_EQ(data->getGlobalValue(Settings::kSpeech), 0);
}

TEST_F(ReadingTest, WithoutASpeechServiceTheSwitchSaysSoAndStaysOff) {
    speech.setAvailable(false);
    auto speechRow = [&] {
        scene->settingsPanel->refresh();
        for (engine::MenuItem* item : scene->settingsPanel->getMenu()->getItems())
            if (item->getTitle().rfind("Speech: ", 0) == 0) return item->getTitle();
        return std::string();
    };
    EXPECT_EQ(speechRow(), "Speech: off") << "no service is looked for before the player asks";
    EXPECT_FALSE(SelfVoicing::setOn(true));
    EXPECT_EQ(speechRow(), "Speech: none") << "the switch says so";
    EXPECT_EQ(Notice::shownText(), "No speech");
    EXPECT_EQ(data->getGlobalValue(Settings::kSpeech), 0);
    chat(scene);
    readToTheEnd(scene);  // and the game goes on
}

TEST_F(ReadingTest, QuickSaveAndLoadUseASeventhSlotAndPlayOnInTheCurrentOne) {
    press("f9");
    EXPECT_EQ(Notice::shownText(), "No quick save");
    data->setIndependentValue("event", "before_quick", 1);
    press("f5");
    const std::string quick = saveDir + "independent_value_7.xml";
    ASSERT_TRUE(engine::FileUtils::getInstance()->isFileExist(quick));
    EXPECT_EQ(engine::FileUtils::getInstance()->getValueMapFromFile(quick), data->getIndependentValueMap());

    data->setIndependentValue("event", "after_quick", 1);
    ASSERT_TRUE(data->writeIndependentValueToFile());
    press("f9");
    EXPECT_EQ(DataManager::curData, 1) << "the game goes on in its own slot";
    EXPECT_EQ(data->getIndependentValue("event", "after_quick"), 0);
    EXPECT_EQ(data->getIndependentValue("event", "before_quick"), 1);
    const engine::DataMap slot =
        engine::FileUtils::getInstance()->getValueMapFromFile(saveDir + "independent_value_1.xml");
    EXPECT_EQ(engine::lookup(engine::lookup(slot, "event").asMap(), "after_quick").asInt(), 0);
    frames(2);
    EXPECT_NE(running(), scene) << "the saved moment is built anew";
}

TEST_F(ReadingTest, ADamagedQuickSaveIsSetAsideAndTheGameGoesOnAsItWas) {
    data->setIndependentValue("event", "progress", 1);
    ASSERT_TRUE(data->writeIndependentValueToFile());
    const engine::DataMap before = data->getIndependentValueMap();
    ASSERT_TRUE(engine::FileUtils::getInstance()->writeStringToFile("<plist><dict><key>",
                                                                    saveDir + "independent_value_7.xml"));
    press("f9");
    EXPECT_EQ(data->getIndependentValueMap(), before) << "no new game in place of the one played";
    EXPECT_EQ(engine::FileUtils::getInstance()->getValueMapFromFile(saveDir + "independent_value_1.xml"),
              before);
    EXPECT_TRUE(engine::FileUtils::getInstance()->isFileExist(saveDir + "independent_value_7.xml.corrupt"));
    EXPECT_EQ(Notice::shownText(), "Set aside.");
    frames(2);
    EXPECT_EQ(running(), scene);
}

TEST_F(ReadingTest, TheLanguageSwitchesInTheMiddleOfAConversationWithThePlaceKept) {
    chat(scene);
    for (int i = 0; i < 2; ++i) {
        typeOut(scene);
        tapNode(scene->continueButton);
    }
    frames(3);  // "Three." is typing
    const int step = scene->scriptInfo.stepIndex;
    scene->openSettings();
    frames(30);
    scene->settingsPanel->chooseLanguage(1);
    EXPECT_EQ(running(), scene) << "no new scene: the place is kept";
    EXPECT_EQ(scene->scriptInfo.stepIndex, step);
    EXPECT_EQ(text(), "三。");
    EXPECT_TRUE(scene->textBox->finished);
    EXPECT_EQ(scene->textBox->nameLabel->getString(), "高局长");
    EXPECT_EQ(scene->hero->getName(), "宋山");
    EXPECT_EQ(scene->selectButtons[0]->getTitleText(), "中Map");
    EXPECT_EQ(history(), (Said{{"宋山", "一。"}, {"宋山", "二。"}, {"高局长", "三。"}}));
    EXPECT_EQ(data->getGlobalValue("lan"), 1);

    // The conversation goes on in Chinese.
    tapNode(scene->returnButton);
    frames(30);
    tapNode(scene->continueButton);
    typeOut(scene);
    EXPECT_EQ(text(), "四。");
    EXPECT_EQ(scene->textBox->nameLabel->getString(), "电台");
}

// Every setting by keys (a controller's d-pad and A press the same keys): the focus walks the
// panel, each control said as it lands there (the slider's - and + with the volume), and each
// choice stored at once and said again as it now stands.
TEST_F(ReadingTest, EverySettingWorksByKeysAndEachControlIsSaidAsTheFocusLandsOnIt) {
    SelfVoicing::followFocus();
    SelfVoicing::setOn(true);
    speech.clear();
    scene->openSettings();
    frames(30);
    auto walk = [&](std::initializer_list<const char*> keys) {
        for (const char* name : keys) {
            press(name);
            frames(1);
        }
    };
    walk({"down", "return"});
    walk({"down", "down", "return", "down", "return", "down", "return", "down", "down", "return"});
    walk({"up", "up", "up", "up", "up", "right", "return"});
    EXPECT_EQ(
        speech.getTexts(),
        (std::vector<std::string>{
            "Settings",    "Volume 100, −", "Volume 90, −",      "Language: English", "Speed: normal",
            "Speed: fast", "Auto: off",     "Auto: short",       "Full: off",         "Full: on",
            "Speech: on",  "Skip: read",    "Skip: all",         "Speech: on",        "Full: on",
            "Auto: short", "Speed: fast",   "Language: English", "Language: 中文",    "中Language: 中文"}));
    EXPECT_FALSE(speech.getSaid()[1].interrupt) << "the first control waits for the panel's title";
    EXPECT_TRUE(speech.getSaid()[4].interrupt) << "a new focus cuts the last one short";
    EXPECT_EQ(data->getGlobalValue(Settings::kVolume), 90);
    EXPECT_EQ(data->getGlobalValue(Settings::kTextSpeed), Settings::SPEED_FAST);
    EXPECT_EQ(data->getGlobalValue(Settings::kAuto), Settings::AUTO_SHORT);
    EXPECT_EQ(data->getGlobalValue(Settings::kFullScreen), 1);
    EXPECT_EQ(data->getGlobalValue(Settings::kSkipAll), 1);
    EXPECT_EQ(data->getCurLanguage(), 1);
    EXPECT_EQ(speech.getSaid().back().language, "zh") << "said in the language chosen";
}

}  // namespace
