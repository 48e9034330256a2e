// The typewriter text box: headers and seats, the mouth and the talk layer, the pace of typing,
// and line breaks.
#include "StoryFixture.h"
#include "data/Settings.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/ArmatureDisplay.h"
#include "engine/skeleton/Slot.h"
#include "widgets/ShowText.h"

namespace {

// Checks the text box on its own, without a GameScene: two character displays are put in its
// seats, seat 0 for the hero ("h:" headers) and seat 1 for the partner ("g:"). printText() reads
// an optional header and starts the typing, then each tick shows one glyph and one more tick
// closes the line and the mouth. Speaker and mode stay in the box from one line to the next, so
// the order of calls within a test matters. Time moves only through step() and frames(), which
// makes the tick counts exact.
class ShowTextTest : public StoryFixture {
protected:
    void SetUp() override {
        StoryFixture::SetUp();
        startData(0);
        scene = runPlainScene();
        box = ShowText::create();
        ASSERT_NE(box, nullptr);
        scene->addChild(box);
        // The skeletons have to be loaded before the factory can build displays from them.
        for (const char* name : {"songshan", "chief"}) GeneralCharacter::loadSkeleton(name);
        hero = GeneralCharacter::characterFactory->buildArmatureDisplay("songshan");
        partner = GeneralCharacter::characterFactory->buildArmatureDisplay("chief");
        scene->addChild(hero);
        scene->addChild(partner);
        box->speakerNames[0] = "Song Shan";
        box->speakerDisplays[0] = hero;
        box->speakerNames[1] = "Chief Gao";
        box->speakerDisplays[1] = partner;
    }

    // Counts the glyphs typed so far. A line break has no letter sprite, so getLetter() gives null
    // there and the break is not counted.
    int visibleLetters() {
        int n = 0;
        for (int i = 0; i < box->contentLabel->getStringLength(); ++i) {
            engine::Sprite* letter = box->contentLabel->getLetter(i);
            if (letter && letter->isVisible()) ++n;
        }
        return n;
    }
    // Index 0 of the slot is the closed mouth and 1 the open one.
    static int mouth(engine::ArmatureDisplay* display) {
        return display->getSlot("mouth")->getDisplayIndex();
    }

    engine::Scene* scene = nullptr;
    ShowText* box = nullptr;
    engine::ArmatureDisplay* hero = nullptr;
    engine::ArmatureDisplay* partner = nullptr;
};

TEST_F(ShowTextTest, SpokenPartnerLineTypesOneGlyphPerTickAndClosesTheMouth) {
    const engine::DataList lines = {"g:speak", "Hello"};
    int index = 0;
    box->printText(lines, index);
    EXPECT_EQ(index, 1) << "the header is passed, the text line is not";
    EXPECT_EQ(box->speaker, 1);
    EXPECT_EQ(box->mode, 1);
    EXPECT_EQ(box->nameLabel->getString(), "Chief Gao");
    EXPECT_EQ(box->nameLabel->getTextColor(), engine::Color4B(0, 255, 0, 255));
    EXPECT_FALSE(box->finished);
    // The mouth opens when the line is printed, before the first glyph is seen.
    EXPECT_EQ(mouth(partner), 1);
    EXPECT_EQ(mouth(hero), 0);
    ASSERT_TRUE(box->talkStates[1]);
    EXPECT_EQ(box->talkStates[1]->getName(), "talk");
    // A layer of its own and a mask on the mouth bone let the talk animation run beside whatever
    // moves the rest of the body.
    EXPECT_EQ(box->talkStates[1]->getLayer(), 1);
    EXPECT_TRUE(box->talkStates[1]->containsBoneMask("mouth"));
    EXPECT_FALSE(box->talkStates[1]->getResetToPose());
    EXPECT_TRUE(partner->getFlag("talkLayerOn"));
    EXPECT_EQ(visibleLetters(), 0);

    for (int tick = 1; tick <= 5; ++tick) {
        step(ShowText::kEnglishInterval);
        EXPECT_EQ(visibleLetters(), tick);
        EXPECT_FALSE(box->finished) << tick;
    }
    // Five ticks showed the five glyphs of "Hello"; the sixth shows nothing new but ends the line,
    // closes the mouth and stops the schedule.
    step(ShowText::kEnglishInterval);
    EXPECT_TRUE(box->finished);
    EXPECT_EQ(mouth(partner), 0);
    EXPECT_FALSE(box->isScheduled("schedule_callback"));
    EXPECT_TRUE(box->talkStates[1]->isAttached()) << "the talk layer keeps running";
}

TEST_F(ShowTextTest, HeroSeatIsBlueAndResetsItsTalkLayerToThePose) {
    const engine::DataList lines = {"h:speak", "Hi"};
    int index = 0;
    box->printText(lines, index);
    EXPECT_EQ(box->nameLabel->getString(), "Song Shan");
    EXPECT_EQ(box->nameLabel->getTextColor(), engine::Color4B(153, 217, 234, 255));
    ASSERT_TRUE(box->talkStates[0]);
    EXPECT_TRUE(box->talkStates[0]->getResetToPose());
    // The talk layer starts once per display.
    engine::AnimationState* first = box->talkStates[0].get();
    // The call moved the index past the header, so it is put back to have the header read again.
    index = 0;
    box->printText(lines, index);
    EXPECT_EQ(box->talkStates[0].get(), first);
}

TEST_F(ShowTextTest, NarrationShowsTheNarratorAndMovesNoMouth) {
    const engine::DataList lines = {"n:The river", "Mist rises."};
    int index = 0;
    box->printText(lines, index);
    EXPECT_EQ(index, 1);
    // After "n:" comes the name to show, where the other headers carry speak or think.
    EXPECT_EQ(box->nameLabel->getString(), "The river");
    EXPECT_EQ(box->mode, 0);
    EXPECT_EQ(box->speaker, 0) << "narration keeps the seat";
    EXPECT_EQ(mouth(hero), 0);
    EXPECT_FALSE(box->talkStates[0]);
}

TEST_F(ShowTextTest, LinesWithoutHeaderKeepSpeakerAndMode) {
    int index = 0;
    box->printText({"g:speak", "One"}, index);
    // One long step makes as many ticks as fit into it, enough here for the three glyphs of "One"
    // and the closing tick.
    step(1.0f);
    ASSERT_EQ(mouth(partner), 0);
    index = 0;
    box->printText({"Two"}, index);
    // Without a header there is nothing to pass, so the index stays on the text itself.
    EXPECT_EQ(index, 0);
    EXPECT_EQ(box->nameLabel->getString(), "Chief Gao");
    EXPECT_EQ(mouth(partner), 1) << "a spoken line opens the mouth again";

    // A header with a word other than speak or think keeps the mode.
    index = 0;
    // An unknown word is tried from both modes: "whisper" leaves the 1 set by speak, and "shout"
    // below leaves the 0 set by think.
    box->printText({"h:whisper", "Three"}, index);
    EXPECT_EQ(box->speaker, 0);
    EXPECT_EQ(box->mode, 1);
    index = 0;
    box->printText({"h:think", "Four"}, index);
    EXPECT_EQ(box->mode, 0);
    index = 0;
    box->printText({"h:shout", "Five"}, index);
    EXPECT_EQ(box->mode, 0);
}

TEST_F(ShowTextTest, BackslashesBreakLinesAndCostNoTick) {
    int index = 0;
    // The doubled backslash in the source is a single one in the text. The label holds five
    // characters with the break, yet four ticks show all four glyphs and the fifth closes the
    // line.
    box->printText({"n:", "ab\\cd"}, index);
    EXPECT_EQ(box->contentLabel->getString(), "ab\ncd");
    EXPECT_EQ(box->contentLabel->getLetter(2), nullptr);
    for (int tick = 1; tick <= 4; ++tick) step(ShowText::kEnglishInterval);
    EXPECT_EQ(visibleLetters(), 4);
    EXPECT_FALSE(box->finished);
    step(ShowText::kEnglishInterval);
    EXPECT_TRUE(box->finished);

    // Two breaks in a row end the typing early, as the end of the text does.
    index = 0;
    box->printText({"ab\\\\cd"}, index);
    step(ShowText::kEnglishInterval);
    step(ShowText::kEnglishInterval);
    EXPECT_FALSE(box->finished);
    step(ShowText::kEnglishInterval);
    EXPECT_TRUE(box->finished) << "two glyphs, then the closing tick";
}

TEST_F(ShowTextTest, PrintingAgainWhileTypingRestartsWithTheNewLine) {
    int index = 0;
    box->printText({"n:", "abcdef"}, index);
    // Three intervals in one step count as three ticks.
    step(ShowText::kEnglishInterval * 3);
    ASSERT_EQ(visibleLetters(), 3);
    index = 0;
    box->printText({"xy"}, index);
    EXPECT_EQ(visibleLetters(), 0);
    // Two ticks for "xy" and one to close, with nothing left over from the six glyphs of the first
    // line.
    step(ShowText::kEnglishInterval * 3);
    EXPECT_TRUE(box->finished);
}

// Built on StoryFixture directly, because the SetUp of ShowTextTest already starts the data with
// language 0 and creates its box with that.
class ShowTextChineseTest : public StoryFixture {};

TEST_F(ShowTextChineseTest, TwentyGlyphsTakeAboutOnePointSixSeconds) {
    startData(1);
    engine::Scene* scene = runPlainScene();
    ShowText* box = ShowText::create();
    scene->addChild(box);
    EXPECT_FLOAT_EQ(box->interval, ShowText::kChineseInterval);
    int index = 0;
    box->printText({"n:旁白", "一二三四五六七八九十一二三四五六七八九十"}, index);
    int frame = 0;
    // The limit of 600 frames makes a box that never finishes fail the test instead of hanging it.
    while (!box->finished && frame < 600) {
        step(kFrame);
        ++frame;
    }
    // 20 glyph ticks and the closing tick at 0.08 s each: 1.68 s, within a frame.
    EXPECT_NEAR(frame * kFrame, 21 * 0.08f, kFrame);
}

// The player's text speed sets the pace the box types at; "instant" shows the line whole at once,
// mouth closed; a line still typing can be shown whole at once too (the first press of continue).
TEST_F(ShowTextTest, TheTextSpeedSetsThePaceAndInstantShowsTheLineWhole) {
    const engine::DataList lines = {"g:speak", "Hello"};
    struct Pace {
        int speed;
        int ticksToType;  // frames of 1/60 s for five glyphs
    };
    for (const Pace& p : {Pace{Settings::SPEED_SLOW, 5 * 5}, Pace{Settings::SPEED_FAST, 5 * 2}}) {
        ASSERT_TRUE(Settings::set(Settings::kTextSpeed, p.speed));
        int index = 0;
        box->printText(lines, index);
        // At the slow speed a glyph takes 5 frames, so the last one is due at frame 25 and the
        // closing tick at 30. The checks fall at frames 22 and 34; at the fast speed they fall at
        // 7 and 19 around a close at 12.
        frames(p.ticksToType - 3);
        EXPECT_FALSE(box->finished) << p.speed;
        frames(12);
        EXPECT_TRUE(box->finished) << p.speed;
    }
    ASSERT_TRUE(Settings::set(Settings::kTextSpeed, Settings::SPEED_INSTANT));
    int index = 0;
    box->printText(lines, index);
    // No frame has passed since printText(), so the line was completed inside the call.
    EXPECT_TRUE(box->finished);
    EXPECT_EQ(visibleLetters(), 5);
    EXPECT_EQ(mouth(partner), 0);

    // At the instant speed the line would already be over and showWhole() would have nothing to
    // complete.
    ASSERT_TRUE(Settings::set(Settings::kTextSpeed, Settings::SPEED_NORMAL));
    index = 0;
    box->printText(lines, index);
    frames(1);
    ASSERT_FALSE(box->finished);
    box->showWhole();
    EXPECT_TRUE(box->finished);
    EXPECT_EQ(visibleLetters(), 5);
    EXPECT_EQ(mouth(partner), 0) << "the line is over: the mouth closes";
    frames(30);
    EXPECT_EQ(visibleLetters(), 5) << "and no tick types on";
}

}  // namespace
