// Playing scripts: dialogue lines that wait for continue, runs of events within one call, the
// end of a script giving control back, and the value, music, follower and clock events.
#include <nlohmann/json.hpp>

#include "SceneFixture.h"
#include "engine/files/FileUtils.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"

namespace {

class ScriptTest : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        data = startData(0);
        scene = enter();
    }
    /// The slot file as it is on disk now.
    engine::DataMap slotFile() {
        return engine::FileUtils::getInstance()->getValueMapFromFile(saveDir + "independent_value_1.xml");
    }
    int fileValue(const char* section, const char* key) {
        return engine::lookup(engine::lookup(slotFile(), section).asMap(), key).asInt();
    }
    void expectFreeWalking() {
        EXPECT_EQ(scene->scriptInfo.stepIndex, 0);
        EXPECT_EQ(RegularScene::charaLock, 1);
        EXPECT_FALSE(scene->textLayer->isVisible());
        EXPECT_TRUE(scene->talkButton->isVisible());
        EXPECT_TRUE(scene->investigateButton->isVisible());
        EXPECT_FALSE(scene->continueButton->isVisible());
        EXPECT_TRUE(scene->isScheduled("hero_move"));
    }
    DataManager* data = nullptr;
    GameScene* scene = nullptr;
};

TEST_F(ScriptTest, EventsRunWithinOneCallAndTheEndGivesControlBack) {
    play(scene, "three");
    EXPECT_EQ(data->getIndependentValue("event", "a"), 1);
    EXPECT_EQ(data->getIndependentValue("event", "b"), 1);
    EXPECT_EQ(data->getIndependentValue("stuff", "knife"), 1);
    EXPECT_EQ(fileValue("event", "b"), 1) << "each event writes the slot file";
    EXPECT_EQ(fileValue("stuff", "knife"), 1);
    EXPECT_EQ(scene->scriptInfo.scriptKey, "three") << "the key is kept";
    expectFreeWalking();
}

TEST_F(ScriptTest, DialogueLineWaitsForContinueAndContinueWaitsForTheLine) {
    play(scene, "line_last");
    EXPECT_EQ(data->getIndependentValue("event", "c"), 1);
    EXPECT_EQ(scene->scriptInfo.stepIndex, 3);
    EXPECT_TRUE(scene->textLayer->isVisible());
    EXPECT_EQ(scene->textBox->contentLabel->getString(), "Done\nsoon.");
    EXPECT_EQ(scene->textBox->nameLabel->getString(), "Song Shan");

    // Pressed twice while the line types: nothing.
    frames(2);
    tapNode(scene->continueButton);
    tapNode(scene->continueButton);
    EXPECT_EQ(scene->scriptInfo.stepIndex, 3);
    EXPECT_TRUE(scene->textLayer->isVisible());

    typeOut(scene);
    EXPECT_TRUE(scene->lineShown);
    tapNode(scene->continueButton);
    expectFreeWalking();
}

TEST_F(ScriptTest, ContinueDoesNothingWhileTheTextLayerIsHidden) {
    scene->scriptInfo.scriptKey = "three";
    scene->continueButton->setVisible(true);
    scene->continueButton->setTouchEnabled(true);
    frames(1);
    tapNode(scene->continueButton);
    EXPECT_EQ(data->getIndependentValue("event", "a"), 0);
}

TEST_F(ScriptTest, EvidenceEventsGiveOnceOrOneMore) {
    play(scene, "give_twice");
    EXPECT_EQ(data->getIndependentValue("stuff", "knife"), 1);
    EXPECT_EQ(data->getIndependentValue("stuff", "badge"), 2);
}

TEST_F(ScriptTest, EndOfScriptReleasesPartnerAndFollower) {
    data->setIndependentValue("event", "scene_code", 5);
    GameHero::follower = "reporter";
    scene = enter();
    ASSERT_NE(scene->follower, nullptr);
    GeneralCharacter* partner = scene->hero->partner;
    ASSERT_NE(partner, nullptr);
    EXPECT_TRUE(partner->engaged);
    typeOut(scene);
    tapNode(scene->continueButton);  // "Hello." was the last line; its flag event ends the script
    EXPECT_EQ(data->getIndependentValue("event", "intro"), 1);
    EXPECT_FALSE(partner->engaged);
    EXPECT_FALSE(scene->follower->engaged);
    EXPECT_TRUE(scene->menuToggle->isTouchEnabled());
    expectFreeWalking();
}

TEST_F(ScriptTest, MusicFollowsTheSettingAndHandsTheClockItsTurn) {
    engine::Audio* audio = engine::Director::getInstance()->getAudio();
    play(scene, "music_play");
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    EXPECT_EQ(audio->getCurrentMusic().find("music/tension.mp3") != std::string::npos, true);
    EXPECT_FALSE(TimeCounter::playMusic);
    play(scene, "music_stop");
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    EXPECT_TRUE(TimeCounter::playMusic);

    // With music off neither event does anything, not even to playMusic.
    data->setGlobalValue("msc", 0);
    TimeCounter::playMusic = false;
    play(scene, "music_stop");
    EXPECT_FALSE(TimeCounter::playMusic);
    play(scene, "music_play");
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    expectFreeWalking();
}

TEST_F(ScriptTest, ClockEventMovesToTheNextDayWhenTheHourHasPassed) {
    const struct { int from, to, day; } cases[] = {{8, 6, 13}, {8, 8, 13}, {5, 6, 12}};
    for (const auto& c : cases) {
        TimeCounter::gameTime.hour = c.from;
        TimeCounter::gameTime.day = 12;
        TimeCounter::gameTime.month = 3;
        const std::string key = "clock" + std::to_string(c.to);
        engine::DataList steps = {"event_c:" + std::to_string(c.to)};
        scene->scriptContent[key] = steps;
        play(scene, key);
        EXPECT_EQ(TimeCounter::gameTime.hour, c.to) << c.from;
        EXPECT_EQ(TimeCounter::gameTime.day, c.day) << c.from;
        EXPECT_EQ(fileValue("basic", "hour"), c.to);
        EXPECT_EQ(fileValue("basic", "day"), c.day);
        EXPECT_EQ(fileValue("basic", "month"), 3);
    }
}

TEST_F(ScriptTest, FollowerEventsChangeMemoryOnly) {
    play(scene, "follow");
    EXPECT_EQ(GameHero::follower, "reporter");
    EXPECT_EQ(data->getIndependentStringValue("basic", "follower"), "reporter");
    EXPECT_EQ(data->getIndependentValue("basic", "follower_code"), 1);
    EXPECT_EQ(engine::lookup(engine::lookup(slotFile(), "basic").asMap(), "follower").asString(), "null")
        << "the file follows with the next write";
    EXPECT_EQ(scene->follower, nullptr) << "the follower appears at the next build";
    play(scene, "unfollow");
    EXPECT_EQ(GameHero::follower, "null");
    EXPECT_EQ(data->getIndependentStringValue("basic", "follower"), "null");
    EXPECT_EQ(data->getIndependentValue("basic", "follower_code"), 0);
}

TEST_F(ScriptTest, OnlyLowerCaseEventIsAnEvent) {
    play(scene, "capital");
    EXPECT_TRUE(scene->textLayer->isVisible());
    EXPECT_EQ(scene->textBox->contentLabel->getString(), "Event horizons are lines.");
    EXPECT_EQ(data->getIndependentValue("event", "after_capital"), 0);
}

TEST_F(ScriptTest, RecognisedEventStallsOnItsStep) {
    play(scene, "stall");
    EXPECT_EQ(scene->scriptInfo.stepIndex, 0);
    scene->scriptTalk();
    EXPECT_EQ(scene->scriptInfo.stepIndex, 0);
    EXPECT_EQ(data->getIndependentValue("event", "after_stall"), 0);
}

}  // namespace

namespace {

class SceneDumpTest : public SceneFixture {};

TEST_F(SceneDumpTest, DumpShowsTheScriptAndTheTextTypedSoFar) {
    startData(0);
    GameScene* scene = enter();
    play(scene, "line_last");
    step(ShowText::kEnglishInterval);
    step(ShowText::kEnglishInterval);
    nlohmann::json state = scene->describeState();
    EXPECT_EQ(state["script_key"], "line_last");
    EXPECT_EQ(state["step_index"], 3);
    EXPECT_EQ(state["chara_lock"], 0);
    EXPECT_EQ(state["speaker"], "Song Shan");
    EXPECT_EQ(state["text"], "Do");
    EXPECT_EQ(state["line_shown"], true);
    EXPECT_EQ(state["cur_scene_path"], "scene/town/office/");
    EXPECT_EQ(state["date"], "Mar 12,PM 3");
    EXPECT_EQ(state["hero"]["facing"], "right");
    typeOut(scene);
    EXPECT_EQ(scene->describeState()["text"], "Done\nsoon.");
    EXPECT_EQ(scene->describeState()["panels"]["save_slots"].size(), 6u);
}

}  // namespace
