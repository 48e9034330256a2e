// The player's settings in the global values: each setting's key on disk, its default for a save
// folder written before it existed, its range, the volume that is the music switch at 0, the
// language switched at once, several values stored in one write or none, and what each setting
// does to the typewriter's pace and the auto-advance delay.
#include <gtest/gtest.h>

#include "TempDir.h"
#include "data/DataManager.h"
#include "data/Settings.h"
#include "engine/audio/headless/HeadlessAudio.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/files/FileUtils.h"
#include "engine/files/Plist.h"
#include "engine/scene/Director.h"
#include "support/FaultyFileLayer.h"

using engine::DataMap;
using engine::DataValue;
using engine::FileUtils;

namespace {

// Test files are built through the engine's own serializer, so fixtures and the loader under test
// share one format.
std::string plistOf(const DataMap& map) {
    return engine::Plist::serialize(DataValue(map));
}

// The data manager and director outlive each test, so this fixture points them at a private folder
// before a test and detaches them from its own members afterwards.
class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The call returns the previous quiet setting, which TearDown puts back for later tests.
        quiet_ = engine::setLogQuiet(true);
        oldRoot_ = FileUtils::getInstance()->getAssetsRoot();
        FileUtils::getInstance()->setAssetsRoot(dir_ / "assets");
        FileUtils::getInstance()->setWritablePath(dir_ / "save");
        dir_.put("assets/globalValue.xml", plistOf({{"msc", 1}}));
        dir_.put("assets/script/ui/uiText_en.xml", plistOf({{"cancel", "Back"}, {"ask", "Over %d?"}}));
        dir_.put("assets/script/ui/uiText_zh.xml", plistOf({{"cancel", "返回"}, {"ask", "覆盖 %d？"}}));
        engine::Director::getInstance()->setAudio(&audio_);
        // Dropped last, once paths and files are in place, so the next getInstance() loads from
        // this test's folder.
        DataManager::destroyInstance();
    }
    void TearDown() override {
        // A test may install a file layer that lives on its own stack, so the pointer is cleared
        // before anything else here touches files.
        FileUtils::getInstance()->setFileLayer(nullptr);
        // audio_ dies with the fixture while the director lives on, so the director must let go of
        // it first.
        engine::Director::getInstance()->setAudio(nullptr);
        DataManager::destroyInstance();
        engine::AutoreleasePool::getInstance().drain();
        FileUtils::getInstance()->setAssetsRoot(oldRoot_);
        FileUtils::getInstance()->setWritablePath("");
        engine::setLogQuiet(quiet_);
    }
    /// The global values as an earlier run left them, then a fresh start.
    DataManager* startWith(const DataMap& globals) {
        // Order matters: the file has to be written before the new instance is asked for, because
        // that instance takes its values from it.
        dir_.put("save/global_value.xml", plistOf(globals));
        DataManager::destroyInstance();
        return DataManager::getInstance();
    }
    /// The global file on disk.
    DataMap onDisk() const {
        // Parses the file afresh on each call and bypasses the data manager, so a test sees what
        // was really written and not what memory holds.
        DataMap map;
        // EXPECT and not ASSERT, since a fatal assertion cannot be used in a function that returns
        // a value; a failed read yields whatever the map holds.
        EXPECT_TRUE(FileUtils::getInstance()->readValueMapFromFile(dir_ / "save/global_value.xml", &map));
        return map;
    }

    TempDir dir_;
    engine::HeadlessAudio audio_;
    std::string oldRoot_;
    bool quiet_ = false;
};

TEST_F(SettingsTest, EachSettingIsStoredAtOnceUnderItsOwnKeyAndReadsItsDefaultWhenAbsent) {
    struct Case {
        const char* key;
        // A plain function pointer: the int getters fit directly, and the capture-free lambdas
        // turn the bool getters into 0 or 1.
        int (*read)();
        int byDefault;
        int chosen;
    };
    const Case cases[] = {
        {Settings::kTextSpeed, Settings::textSpeed, Settings::SPEED_NORMAL, Settings::SPEED_INSTANT},
        {Settings::kAuto, Settings::autoAdvance, Settings::AUTO_OFF, Settings::AUTO_LONG},
        {Settings::kFullScreen, [] { return int(Settings::fullScreen()); }, 0, 1},
        {Settings::kSpeech, [] { return int(Settings::speech()); }, 0, 1},
        {Settings::kSkipAll, [] { return int(Settings::skipAll()); }, 0, 1},
        {Settings::kVolume, Settings::musicVolume, 100, 35},
    };
    // A save folder from before the settings: only the language and the music switch.
    startWith({{"lau", 1}, {"lan", 0}, {"msc", 1}});
    // Each round checks its key is missing before writing it. By then the earlier rounds have
    // written theirs, so this also proves that storing one setting does not add another's key.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(c.read(), c.byDefault);
        EXPECT_FALSE(onDisk().count(c.key)) << "nothing is written for a setting never chosen";
        // The volume has its own setter because it must keep the music switch "msc" in step; the
        // others go through the general one.
        if (std::string(c.key) == Settings::kVolume) {
            ASSERT_TRUE(Settings::setMusicVolume(c.chosen));
        } else {
            ASSERT_TRUE(Settings::set(c.key, c.chosen));
        }
        EXPECT_EQ(c.read(), c.chosen);
        EXPECT_EQ(onDisk()[c.key].asInt(), c.chosen) << "stored the moment it is chosen";
    }
    // The old keys are as they were, and every choice survives a restart.
    DataManager::destroyInstance();
    DataManager* data = DataManager::getInstance();
    EXPECT_EQ(data->getCurLanguage(), 0);
    // Still 1 because the chosen volume, 35, is above zero.
    EXPECT_EQ(onDisk()["msc"].asInt(), 1);
    // Read again after the restart, so these values come from the file and not from the instance
    // that stored them.
    for (const Case& c : cases) EXPECT_EQ(c.read(), c.chosen) << c.key;
}

TEST_F(SettingsTest, StoredSettingsOutOfRangeReadAsTheNearestEnd) {
    // Each value lies outside its range: 250 reads as 100, -4 as the slowest speed, 9 as the
    // longest wait, and 7 as a switch that is on.
    startWith({{"lau", 1}, {"lan", 0}, {"vol", 250}, {"txs", -4}, {"aut", 9}, {"spk", 7}});
    EXPECT_EQ(Settings::musicVolume(), 100);
    EXPECT_EQ(Settings::textSpeed(), Settings::SPEED_SLOW);
    EXPECT_EQ(Settings::autoAdvance(), Settings::AUTO_LONG);
    EXPECT_TRUE(Settings::speech());
    // No setter has run yet, so the change from 250 to 100 in the file comes from loading or
    // reading alone.
    EXPECT_EQ(onDisk()["vol"].asInt(), 100) << "repaired on disk";
    // A choice out of range is stored as the nearest end.
    ASSERT_TRUE(Settings::set(Settings::kTextSpeed, 12));
    EXPECT_EQ(onDisk()["txs"].asInt(), Settings::SPEED_INSTANT);
}

TEST_F(SettingsTest, TheVolumeAtZeroIsTheMusicSwitchOffAndTheSwitchBringsTheVolumeBack) {
    // There is no "vol" key here, so the usual default of 100 must give way to the switch being
    // off.
    startWith({{"lau", 1}, {"lan", 0}, {"msc", 0}});
    EXPECT_EQ(Settings::musicVolume(), 0) << "music off in an older folder reads as silence";

    // Raising the volume from silence changes two stored values and the live audio together:
    // switch 1, volume 40, loudness 40.
    ASSERT_TRUE(Settings::setMusicVolume(40));
    EXPECT_EQ(onDisk()["msc"].asInt(), 1);
    EXPECT_EQ(onDisk()["vol"].asInt(), 40);
    EXPECT_EQ(audio_.getMusicVolume(), 40) << "the music's loudness follows at once";

    ASSERT_TRUE(Settings::setMusicVolume(0));
    EXPECT_EQ(onDisk()["msc"].asInt(), 0);
    EXPECT_EQ(audio_.getMusicVolume(), 0);

    // The title's music switch: off keeps the volume to come back to.
    ASSERT_TRUE(Settings::setMusicVolume(70));
    // Unlike setMusicVolume(0), this is expected to remember the 70: the volume reads 0 while off,
    // then 70 again without being set.
    ASSERT_TRUE(Settings::setMusicOn(false));
    EXPECT_EQ(Settings::musicVolume(), 0);
    ASSERT_TRUE(Settings::setMusicOn(true));
    EXPECT_EQ(Settings::musicVolume(), 70);
    EXPECT_EQ(onDisk()["msc"].asInt(), 1);
}

TEST_F(SettingsTest, ValuesStoredTogetherAreAllWrittenOrNoneWhenTheDiskRefuses) {
    DataManager* data = startWith({{"lau", 1}, {"lan", 0}, {"msc", 1}, {"vol", 60}});
    const DataMap before = onDisk();
    // Makes the write call fail with "no space left on device".
    FaultyFileLayer full(FaultyFileLayer::Call::Write, ENOSPC);
    FileUtils::getInstance()->setFileLayer(&full);
    // This would change both "vol" (60 to 0) and "msc" (1 to 0), so a half-finished store would
    // show up in the comparison below.
    EXPECT_FALSE(Settings::setMusicVolume(0));
    EXPECT_FALSE(data->setLanguage(1));
    // The real layer returns before the file is read back and before the local one goes out of
    // scope.
    FileUtils::getInstance()->setFileLayer(nullptr);
    EXPECT_EQ(onDisk(), before);
    EXPECT_EQ(Settings::musicVolume(), 60) << "memory holds what the disk holds";
    EXPECT_TRUE(Settings::musicOn());
    EXPECT_EQ(data->getCurLanguage(), 0);
    // The texts must not have switched to Chinese either, although the language change got as far
    // as trying to store itself.
    EXPECT_EQ(data->uiString("cancel"), "Back");
}

TEST_F(SettingsTest, TheLanguageSwitchesAtOnceAndIsStoredAsAChoiceMade) {
    DataManager* data = startWith({{"msc", 1}});  // a first start: Chinese
    ASSERT_EQ(data->getCurLanguage(), 1);
    ASSERT_TRUE(data->setLanguage(0));
    EXPECT_EQ(data->getCurLanguage(), 0);
    EXPECT_EQ(data->getLanguageTag(), "en");
    EXPECT_EQ(data->uiString("cancel"), "Back");
    // The argument is passed as text and takes the place of %d.
    EXPECT_EQ(data->uiString("ask", "3"), "Over 3?");
    // The starting file had no "lau" key, so the switch itself must have written it along with
    // "lan".
    EXPECT_EQ(onDisk()["lau"].asInt(), 1);
    EXPECT_EQ(onDisk()["lan"].asInt(), 0);
    // An unknown language is refused and the old one kept, whereas an out-of-range setting is
    // stored as its nearest end.
    EXPECT_FALSE(data->setLanguage(5)) << "only the two languages";
    EXPECT_EQ(data->getCurLanguage(), 0);
    // This invalidates `data`, so the last check fetches a new instance.
    DataManager::destroyInstance();
    EXPECT_EQ(DataManager::getInstance()->uiString("cancel"), "Back") << "and so on the next start";
}

TEST_F(SettingsTest, TextSpeedSetsTheTypewritersPaceAndAutoAdvanceWaitsLongerForLongerLines) {
    startWith({{"lau", 1}, {"lan", 0}});
    struct Pace {
        int speed;
        float english, chinese;
    };
    // The argument 0 is English and 1 Chinese; a Chinese glyph takes twice as long at each speed,
    // and instant is 0 for both.
    for (const Pace& p :
         {Pace{Settings::SPEED_SLOW, 0.08f, 0.16f}, Pace{Settings::SPEED_NORMAL, 0.04f, 0.08f},
          Pace{Settings::SPEED_FAST, 0.02f, 0.04f}, Pace{Settings::SPEED_INSTANT, 0, 0}}) {
        ASSERT_TRUE(Settings::set(Settings::kTextSpeed, p.speed));
        EXPECT_FLOAT_EQ(Settings::typingInterval(0), p.english) << p.speed;
        EXPECT_FLOAT_EQ(Settings::typingInterval(1), p.chinese) << p.speed;
    }
    EXPECT_EQ(Settings::autoAdvanceDelay(40, 0), 0) << "off by default";
    float previousLevel = 0;
    // Levels run from short to long, so comparing with the previous round proves that each one
    // waits longer than the one before.
    for (int level : {Settings::AUTO_SHORT, Settings::AUTO_NORMAL, Settings::AUTO_LONG}) {
        ASSERT_TRUE(Settings::set(Settings::kAuto, level));
        const float shortLine = Settings::autoAdvanceDelay(10, 0),
                    longLine = Settings::autoAdvanceDelay(60, 0);
        EXPECT_GT(shortLine, 0.5f) << "time to look up from the line";
        // Fifty more glyphs must add over a second, which is more than 0.02 s per glyph.
        EXPECT_GT(longLine, shortLine + 1.0f);
        EXPECT_GT(Settings::autoAdvanceDelay(10, 1), shortLine) << "a Chinese glyph takes longer to read";
        EXPECT_GT(shortLine, previousLevel);
        previousLevel = shortLine;
    }
}

}  // namespace
