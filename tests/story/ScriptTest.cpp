// Playing scripts: dialogue lines that wait for continue, runs of events within one call, the
// end of a script giving control back, and the value, music, follower and clock events.
#include <functional>
#include <nlohmann/json.hpp>
#include <vector>

#include "SceneFixture.h"
#include "engine/files/FileUtils.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"

namespace {

// Runs scripts by key on a built GameScene and compares three places afterwards: the values
// DataManager holds in memory, the slot file on disk, and the scene's own widgets and characters.
// A script runs its events in one go until a dialogue line makes it wait, and a press of continue
// takes it further. Much of the state is static (GameHero::follower, TimeCounter,
// RegularScene::charaLock), so a test sets what it needs before entering or playing. Values that
// shape the partner or the follower must be set before enter(), because the scene picks them while
// it is built.
class ScriptTest : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        data = startData(0);
        scene = enter();
    }
    /// The slot file as it is on disk now.
    engine::DataMap slotFile() {
        // Read from disk again on each call, so an assertion sees what has been written up to that
        // moment and not what DataManager holds in memory.
        return engine::FileUtils::getInstance()->getValueMapFromFile(saveDir + "independent_value_1.xml");
    }
    // The checks on "unsaved" further down rely on a key that was never written reading as 0.
    int fileValue(const char* section, const char* key) {
        return engine::lookup(engine::lookup(slotFile(), section).asMap(), key).asInt();
    }
    // The state that the end of a script must restore, whichever kind of step came last. The step
    // index is back at 0, so the next script starts from its first step, and "hero_move" is
    // scheduled again so that the hero answers the keys.
    void expectFreeWalking() {
        EXPECT_EQ(scene->scriptInfo.stepIndex, 0);
        // 1 means the player may walk; while a script holds the scene the lock is 0, as the dump
        // test below shows.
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
    // The index already stands past the line while the line is still on show. The return to 0
    // comes only with the press that ends the script.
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
    // The line was the last step, so this press has nothing more to show and ends the script.
    tapNode(scene->continueButton);
    expectFreeWalking();
}

TEST_F(ScriptTest, ContinueDoesNothingWhileTheTextLayerIsHidden) {
    // Key and button are prepared by hand while the text layer stays hidden, so that the layer is
    // the one thing left to hold the press back.
    scene->scriptInfo.scriptKey = "three";
    scene->continueButton->setVisible(true);
    scene->continueButton->setTouchEnabled(true);
    frames(1);
    tapNode(scene->continueButton);
    // Script "three" sets this flag, so 0 proves that the press did not start it.
    EXPECT_EQ(data->getIndependentValue("event", "a"), 0);
}

TEST_F(ScriptTest, EvidenceEventsGiveOnceOrOneMore) {
    play(scene, "give_twice");
    // The two kinds of giving differ in the count: event_is leaves a piece that is already held
    // alone, while event_rs adds one each time. The table of events below shows the same from a
    // count of 2, which stays 2 with the first and becomes 3 with the second.
    EXPECT_EQ(data->getIndependentValue("stuff", "knife"), 1);
    EXPECT_EQ(data->getIndependentValue("stuff", "badge"), 2);
}

TEST_F(ScriptTest, EndOfScriptReleasesPartnerAndFollower) {
    // Scene code 5 puts the chief in the partner's place. Code and follower are set first and the
    // location is entered again, since the scene from SetUp was built without them.
    data->setIndependentValue("event", "scene_code", 5);
    GameHero::follower = "reporter";
    scene = enter();
    ASSERT_NE(scene->follower, nullptr);
    GeneralCharacter* partner = scene->hero->partner;
    ASSERT_NE(partner, nullptr);
    // Partner and follower are held for as long as the greeting script runs; the same flag must be
    // false once it has ended.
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
    // The flag is false while a script's own track plays and turns true when the script stops it,
    // which lets the clock choose the music again.
    EXPECT_FALSE(TimeCounter::playMusic);
    play(scene, "music_stop");
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    EXPECT_TRUE(TimeCounter::playMusic);

    // With music off neither event does anything, not even to playMusic.
    data->setGlobalValue("msc", 0);
    // The earlier music_stop left the flag true, so it is put to false here; otherwise the check
    // could not tell whether the event had touched it.
    TimeCounter::playMusic = false;
    play(scene, "music_stop");
    EXPECT_FALSE(TimeCounter::playMusic);
    play(scene, "music_play");
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    expectFreeWalking();
}

TEST_F(ScriptTest, ClockEventMovesToTheNextDayWhenTheHourHasPassed) {
    // An hour equal to the present one counts as passed: from 8 to 8 gives day 13, just as 8 to 6
    // does, while 5 to 6 stays on day 12.
    const struct { int from, to, day; } cases[] = {{8, 6, 13}, {8, 8, 13}, {5, 6, 12}};
    for (const auto& c : cases) {
        TimeCounter::gameTime.hour = c.from;
        TimeCounter::gameTime.day = 12;
        TimeCounter::gameTime.month = 3;
        const std::string key = "clock" + std::to_string(c.to);
        engine::DataList steps = {"event_c:" + std::to_string(c.to)};
        // The script is put straight into the scene's table under its own key, so play() finds it
        // without a script file. The two cases that go to 6 share the key "clock6" and the same
        // single step.
        scene->scriptContent[key] = steps;
        play(scene, key);
        EXPECT_EQ(TimeCounter::gameTime.hour, c.to) << c.from;
        EXPECT_EQ(TimeCounter::gameTime.day, c.day) << c.from;
        // The clock event writes the slot itself, so the new hour and day are on disk without any
        // further call.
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
    // The word "null", not an empty string, stands for having no follower, both in memory and in
    // the file.
    EXPECT_EQ(engine::lookup(engine::lookup(slotFile(), "basic").asMap(), "follower").asString(), "null")
        << "the file follows with the next write";
    EXPECT_EQ(scene->follower, nullptr) << "the follower appears at the next build";
    play(scene, "unfollow");
    EXPECT_EQ(GameHero::follower, "null");
    EXPECT_EQ(data->getIndependentStringValue("basic", "follower"), "null");
    EXPECT_EQ(data->getIndependentValue("basic", "follower_code"), 0);
}

TEST_F(ScriptTest, OnlyLowerCaseEventIsAnEvent) {
    // The step starts with a capital "Event", so it is shown as dialogue and the script waits
    // there. The flag event behind it must therefore still be unset.
    play(scene, "capital");
    EXPECT_TRUE(scene->textLayer->isVisible());
    EXPECT_EQ(scene->textBox->contentLabel->getString(), "Event horizons are lines.");
    EXPECT_EQ(data->getIndependentValue("event", "after_capital"), 0);
}

TEST_F(ScriptTest, RecognisedEventStallsOnItsStep) {
    play(scene, "stall");
    EXPECT_EQ(scene->scriptInfo.stepIndex, 0);
    // Calling again finds the same step and goes no further, so the flag event behind it is not
    // reached.
    scene->scriptTalk();
    EXPECT_EQ(scene->scriptInfo.stepIndex, 0);
    EXPECT_EQ(data->getIndependentValue("event", "after_stall"), 0);
}

}  // namespace

namespace {

// Has no SetUp of its own, so the test has to call startData() and enter() itself.
class SceneDumpTest : public SceneFixture {};

TEST_F(SceneDumpTest, DumpShowsTheScriptAndTheTextTypedSoFar) {
    startData(0);
    GameScene* scene = enter();
    play(scene, "line_last");
    // One interval types one glyph, so two steps leave "Do" of "Done".
    step(ShowText::kEnglishInterval);
    step(ShowText::kEnglishInterval);
    nlohmann::json state = scene->describeState();
    EXPECT_EQ(state["script_key"], "line_last");
    EXPECT_EQ(state["step_index"], 3);
    EXPECT_EQ(state["chara_lock"], 0);
    EXPECT_EQ(state["speaker"], "Song Shan");
    EXPECT_EQ(state["text"], "Do");
    // True with only two glyphs typed: this tells that a line is up, not that its typing is over.
    EXPECT_EQ(state["line_shown"], true);
    EXPECT_EQ(state["cur_scene_path"], "scene/town/office/");
    EXPECT_EQ(state["date"], "Mar 12,PM 3");
    EXPECT_EQ(state["hero"]["facing"], "right");
    typeOut(scene);
    EXPECT_EQ(scene->describeState()["text"], "Done\nsoon.");
    EXPECT_EQ(scene->describeState()["panels"]["save_slots"].size(), 6u);
}

}  // namespace

#include "engine/scene/Menu.h"
#include "engine/skeleton/ArmatureDisplay.h"

namespace {

// Every kind of event, each as the only step of a script: what it does, and whether it writes
// the slot file itself. A value set in memory just before shows whether the file was written:
// it is on disk afterwards exactly when the event wrote; an event that writes finds what it
// changed on disk.
TEST_F(ScriptTest, EveryEventKindHasItsEffectAndWritesTheSlotOnlyWhenItShould) {
    // True if the character has a running state of that name. A state fading out is passed over,
    // since it belongs to an animation already being replaced. A missing character or display
    // gives false, so a case fails its check instead of crashing.
    auto playing = [](GeneralCharacter* who, const char* animation) {
        if (!who || !who->display) return false;
        for (engine::AnimationState* state : who->display->getArmature()->getStates())
            if (state->getName() == animation && !state->isFadingOut()) return true;
        return false;
    };
    struct Case {
        std::string step;
        // Whether the step by itself must write the slot file; writes made by the set-up of the
        // case do not count.
        bool writes;
        // Runs once the scene is entered and before the marker is set; nullptr leaves the function
        // empty, and the loop then skips it.
        std::function<void(GameScene*)> before;
        std::function<bool(GameScene*)> done;
    };
    // The lambdas capture by reference, which holds because they are called only inside this test.
    // The order of the rows matters little, since the loop builds a new scene for each and puts
    // back what the rows change.
    const std::vector<Case> cases = {
        {"event_q:which", false, nullptr,
         [](GameScene* s) { return s->questionMenu->getParent() == s->uiLayer; }},
        {"event_is:knife", true, nullptr, [&](GameScene*) { return fileValue("stuff", "knife") == 1; }},
        {"event_is:knife", false, [&](GameScene*) { data->setIndependentValue("stuff", "knife", 2); },
         [&](GameScene*) { return data->getIndependentValue("stuff", "knife") == 2; }},
        {"event_rs:badge", true, [&](GameScene*) { data->setIndependentValue("stuff", "badge", 2); },
         [&](GameScene*) { return fileValue("stuff", "badge") == 3; }},
        {"event_r", false, nullptr, [](GameScene* s) { return s->scriptInfo.stepIndex == 0; }},
        // A talk tag for the passer-by talked to; here nobody is (the change itself: FrameTest).
        {"event_t:after", false, nullptr, [](GameScene*) { return true; }},
        {"event_d:door_seen", true, nullptr,
         [&](GameScene*) { return fileValue("event", "door_seen") == 1; }},
        {"event_m:tension", false, nullptr,
         [](GameScene*) {
             // Only part of the path is compared, because the event is given the bare name while
             // the track is a file such as music/tension.mp3.
             return engine::Director::getInstance()->getAudio()->getCurrentMusic().find("tension") !=
                    std::string::npos;
         }},
        {"event_ha:nod", false, nullptr, [&](GameScene* s) { return playing(s->hero, "nod"); }},
        {"event_ga:nod", false, nullptr, [&](GameScene* s) { return playing(s->hero->partner, "nod"); }},
        {"event_fa:nod", false, nullptr,
         [&](GameScene* s) { return playing(s->follower, "nod") && !playing(s->hero, "nod"); }},
        {"event_ega:nod", false, [&](GameScene* s) { play(s, "bring_clerk"); },
         [&](GameScene* s) { return playing(s->visitor, "nod") && !playing(s->hero->partner, "nod"); }},
        {"event_sleep", false, nullptr, [](GameScene* s) { return !s->textLayer->isVisible(); }},
        // The location built again writes the slot, as every assembly does.
        {"event_update", true, nullptr, [](GameScene* s) { return s->ended; }},
        {"event_end", false, nullptr, [](GameScene* s) { return s->getChildByName("cover1") != nullptr; }},
        {"event_follower:reporter", false, nullptr,
         [](GameScene*) { return GameHero::follower == "reporter"; }},
        {"event_dfollower", false, nullptr, [](GameScene*) { return GameHero::follower == "null"; }},
        {"event_eg:clerk", false, nullptr,
         [](GameScene* s) { return s->visitor && s->visitor->profile.name == "clerk"; }},
        {"event_deg", false, [&](GameScene* s) { play(s, "bring_clerk"); },
         [](GameScene* s) { return s->visitor && s->visitor->leaving; }},
        {"event_tp:street", true, nullptr, [&](GameScene*) { return fileValue("basic", "area") == 1; }},
        {"event_c:20", true, nullptr, [&](GameScene*) { return fileValue("basic", "hour") == 20; }},
        {"event_add_img:one", false, nullptr,
         [](GameScene* s) { return s->getChildByName("demo") != nullptr; }},
        {"event_del_img", false, [&](GameScene* s) { play(s, "two_pictures"); },
         [](GameScene* s) { return s->getChildByName("demo") == nullptr; }},
        {"event_case_end", true, nullptr, [&](GameScene*) { return fileValue("basic", "case") == 2; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        data->setIndependentValue("event", "scene_code", 5);  // the chief stands as partner
        GameHero::follower = "reporter";
        scene = enter();
        // Used by the rows that need a visitor to be present before their own step runs.
        scene->scriptContent["bring_clerk"] = engine::DataList{"event_eg:clerk"};
        scene->scriptContent["one_event"] = engine::DataList{c.step};
        if (c.before) c.before(scene);
        // The marker must be set after enter() and before(), because building the scene writes the
        // slot too. From here on only the step under test can carry the 1 to disk.
        data->setIndependentValue("event", "unsaved", 1);
        play(scene, "one_event");
        EXPECT_TRUE(c.done(scene));
        EXPECT_EQ(fileValue("event", "unsaved"), c.writes ? 1 : 0)
            << (c.writes ? "the event writes the slot file" : "the event leaves the slot file alone");
        // The marker is cleared in memory and on disk, or a writing row would spoil the next one.
        // After event_is has written 1, the second event_is row, which must not write, would still
        // find 1 in the file.
        data->setIndependentValue("event", "unsaved", 0);
        data->writeIndependentValueToFile();
        // Undoes in memory what rows such as event_case_end and event_tp change. The file gets
        // these values when the next enter() builds its scene and writes the slot.
        data->setIndependentValue("basic", "case", 1);
        data->setIndependentStringValue("basic", "path", "scene/town/office/");
        data->setIndependentValue("stuff", "knife", 0);
        GameHero::follower.clear();
    }
}

// The ending writes the slot file at its very end, with the office as the place to go on from.
TEST_F(ScriptTest, TheEndingWritesTheOfficeToTheSlotWhenItIsOver) {
    data->setIndependentValue("event", "unsaved", 1);
    play(scene, "ending");
    // At 60 frames a second this is seven seconds into the ending, and the next 60 frames reach
    // the eighth. The write must fall between the two, so a change to the ending's length has to
    // be followed here.
    frames(7 * 60);
    EXPECT_EQ(fileValue("event", "unsaved"), 0) << "nothing is written while it plays";
    frames(60);
    EXPECT_EQ(fileValue("event", "unsaved"), 1);
    EXPECT_EQ(engine::lookup(engine::lookup(slotFile(), "basic").asMap(), "path").asString(),
              "scene/police_station/office/");
}

}  // namespace
