// Live reload on a copy of the fixture town: a changed location file or Ctrl+R rebuilds the
// location where the hero stands with the stored values kept; a file that no longer reads is named
// on screen, the old data stays in use, and mending it reloads.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "app/LiveReload.h"
#include "engine/files/Plist.h"
#include "engine/scene/Label.h"
#include "engine/window/InputRelay.h"
#include "story/SceneFixture.h"

namespace fs = std::filesystem;

namespace {

class LiveReloadTest : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        // Apart from the save folder: the game keeps what it read of shipped data, not of saves.
        std::string pattern = (fs::temp_directory_path() / "duskfall-reload-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        data_ = pattern;
        fs::copy(fs::path(DUSKFALL_SOURCE_DIR) / "tests/story/fixtures/assets", data_,
                 fs::copy_options::recursive);
        engine::FileUtils::getInstance()->setAssetsRoot(data_.string());
        office_ = read(kOffice);
        startData();
    }
    void TearDown() override {
        SceneFixture::TearDown();
        fs::remove_all(data_);
    }

    /// Frames as the game's loop runs them, the reloader first.
    void run(LiveReload& live, int n) {
        for (int i = 0; i < n; ++i) {
            live.tick();
            frames(1);
        }
    }

    /// Rewrites a file of the data folder, a second later by its clock, as an editor would.
    void rewrite(const std::string& rel, const std::string& text) {
        const fs::path file = data_ / rel;
        const auto before = fs::last_write_time(file);
        std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
        fs::last_write_time(file, before + std::chrono::seconds(1));
    }
    std::string read(const std::string& rel) {
        std::ifstream in(data_ / rel, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    /// The office with the clerk placed whatever the flags say.
    std::string officeWithClerk() {
        engine::DataValue office;
        EXPECT_TRUE(engine::Plist::parse(office_, &office));
        office.asMap()["charact"].asList()[1].asMap()["conds"] = engine::DataList{};
        return engine::Plist::serialize(office);
    }
    static bool hasRole(GameScene* scene, const std::string& id) {
        for (RegularRole* role : scene->roles)
            if (role->profile.name == id) return true;
        return false;
    }

    static constexpr const char* kOffice = "scene/town/office/_basic.xml";
    fs::path data_;
    std::string office_;  // the office as shipped
};

}  // namespace

TEST_F(LiveReloadTest, AChangedLocationIsRebuiltWhereTheHeroStandsWithTheValuesKept) {
    GameScene* before = enter();
    LiveReload live;
    run(live, 40);
    ASSERT_FALSE(hasRole(before, "clerk"));
    before->hero->display->setPositionX(700);
    before->hero->profile.position.x = 700;
    // Not yet written to the slot: a reload must not go back to the file.
    DataManager::getInstance()->setIndependentValue("event", "probe", 1);

    rewrite(kOffice, officeWithClerk());
    run(live, LiveReload::kLookEveryFrames + 70);
    GameScene* after = running();
    ASSERT_NE(after, nullptr);
    EXPECT_NE(after, before) << "the location was not rebuilt";
    EXPECT_TRUE(hasRole(after, "clerk"));
    EXPECT_FLOAT_EQ(after->hero->profile.position.x, 700);
    EXPECT_EQ(DataManager::getInstance()->getIndependentValue("event", "probe"), 1);
    EXPECT_EQ(SceneManager::curScenePath, "scene/town/office/");
}

TEST_F(LiveReloadTest, CtrlRReloadsByHand) {
    GameScene* before = enter();
    LiveReload live;
    run(live, 5);
    engine::InputRelay::keyDown("r");  // without Ctrl nothing happens
    engine::InputRelay::keyUp("r");
    run(live, 80);
    EXPECT_EQ(running(), before);
    engine::InputRelay::keyDown("lctrl");
    engine::InputRelay::keyDown("r");
    engine::InputRelay::keyUp("r");
    engine::InputRelay::keyUp("lctrl");
    run(live, 80);
    EXPECT_NE(running(), before);
}

TEST_F(LiveReloadTest, AFileThatNoLongerReadsIsShownAndTheOldDataKept) {
    GameScene* before = enter();
    LiveReload live;
    run(live, 40);
    rewrite(kOffice, office_.substr(0, office_.size() / 2));
    run(live, LiveReload::kLookEveryFrames + 10);
    EXPECT_EQ(running(), before) << "a broken file must not rebuild the location";
    auto* notice = dynamic_cast<engine::Label*>(before->getChildByName(LiveReload::kNoticeName));
    ASSERT_NE(notice, nullptr);
    EXPECT_NE(notice->getString().find("scene/town/office/_basic.xml:"), std::string::npos)
        << notice->getString();
    EXPECT_NE(live.problems().find("_basic.xml"), std::string::npos);
    // What the game reads of it meanwhile is what it read last.
    const engine::DataMap kept = engine::FileUtils::getInstance()->getValueMapFromFile(kOffice);
    EXPECT_EQ(engine::lookup(kept, "charact").asList().size(), 2u);

    rewrite(kOffice, officeWithClerk());
    run(live, LiveReload::kLookEveryFrames + 70);
    ASSERT_NE(running(), before);
    EXPECT_TRUE(hasRole(running(), "clerk"));
    EXPECT_EQ(running()->getChildByName(LiveReload::kNoticeName), nullptr);
    EXPECT_TRUE(live.problems().empty());
}
