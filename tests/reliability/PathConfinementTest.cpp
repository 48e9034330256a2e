// Names taken from a save file ("path", a picture, a skeleton) that climb out of the data
// folder are refused and read as missing, even when a file of that name exists outside; the
// same names inside the data folder are found, so the refusal is not a blanket one.
#include <gtest/gtest.h>

#include <filesystem>

#include "SaveFixture.h"
#include "engine/base/Log.h"
#include "engine/skeleton/SkeletonFactory.h"

namespace fs = std::filesystem;

namespace {

class PathConfinementTest : public saves::SaveFixture {
protected:
    void SetUp() override {
        SaveFixture::SetUp();
        // The same little location inside the data folder and beside it, outside.
        const fs::path chief = fs::path(DUSKFALL_SOURCE_DIR) / "assets/db_resource/chief";
        for (const std::string& root : {std::string("assets/"), std::string("outside/")}) {
            dir_.put(root + "scene/agora/market/regular.xml", saves::plistOf({{"ground", "floor"}}));
            fs::create_directories(dir_ / (root + "db_resource"));
            fs::copy(chief, dir_ / (root + "db_resource/chief"), fs::copy_options::recursive);
        }
    }
};

}  // namespace

TEST_F(PathConfinementTest, NamesFromASaveThatLeaveTheDataFolderReadAsMissing) {
    const std::string outside = dir_ / "outside/";
    const std::vector<std::string> climbing{
        "../outside/scene/agora/market/",
        "scene/../../outside/scene/agora/market/",
        outside + "scene/agora/market/",
        "scene/agora/market/../../../../outside/scene/agora/market/",
    };
    // The save names these as the location's path; the game reads files below it.
    engine::DataMap basic{{"case", 1}, {"scene", "agora"}};
    for (size_t i = 0; i < climbing.size(); ++i) basic["path" + std::to_string(i)] = climbing[i];
    dir_.put("save/" + DataManager::getSlotFileName(4), saves::plistOf({{"basic", basic}}));
    DataManager* data = DataManager::getInstance();
    data->setCurData(4);
    data->getIndependentValueFromFile();

    engine::SkeletonFactory* factory = engine::SkeletonFactory::getFactory();
    for (size_t i = 0; i < climbing.size(); ++i) {
        const std::string path = data->getIndependentStringValue("basic", "path" + std::to_string(i));
        SCOPED_TRACE(path);
        ASSERT_EQ(path, climbing[i]);
        ASSERT_TRUE(fs::exists(fs::path(path).is_absolute() ? path : dir_ / ("assets/" + path)))
            << "the file is really there";
        EXPECT_FALSE(files_->isFileExist(path + "regular.xml"));
        EXPECT_TRUE(files_->getValueMapFromFile(path + "regular.xml").empty());
        std::string bytes;
        EXPECT_FALSE(files_->getContents(path + "regular.xml", &bytes));
        const std::string skeleton = path + "../../../db_resource/chief/chief_ske.json";
        EXPECT_EQ(factory->loadSkeletonData(skeleton), nullptr);
    }
    // Inside the data folder the same files are found.
    EXPECT_EQ(
        engine::lookup(files_->getValueMapFromFile("scene/agora/market/regular.xml"), "ground").asString(),
        "floor");
    EXPECT_NE(factory->loadSkeletonData("db_resource/chief/chief_ske.json"), nullptr);
    factory->clear();
}

// A link counts where it leads: one that leaves the data or save folder reads as missing, said
// once, and the content checker refuses it too; links within a folder are followed.
TEST_F(PathConfinementTest, LinksOutOfTheDataOrSaveFolderReadAsMissing) {
    const fs::path assets = dir_ / "assets", save = dir_ / "save";
    fs::create_directories(assets / "img");
    dir_.put("outside/secret.xml", saves::plistOf({{"cancel", "from outside"}}));
    fs::create_symlink(dir_ / "outside/secret.xml", assets / "script/ui/linked.xml");
    fs::create_symlink(dir_ / "outside", assets / "img/out");
    fs::create_symlink("../ui/uiText_en.xml", assets / "script/ui/inside.xml");
    fs::create_symlink(dir_ / "outside/secret.xml", save / DataManager::getSlotFileName(5));
    fs::create_symlink(assets / "globalValue.xml", save / "from_assets.xml");

    const bool quiet = engine::setLogQuiet(false);
    testing::internal::CaptureStderr();
    for (const std::string& name :
         {std::string("script/ui/linked.xml"), std::string("img/out/secret.xml"),
          (save / DataManager::getSlotFileName(5)).string(), (save / "from_assets.xml").string()}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(files_->isFileExist(name));
        std::string bytes;
        EXPECT_FALSE(files_->getContents(name, &bytes));
        EXPECT_TRUE(files_->getValueMapFromFile(name).empty());
    }
    const std::string said = testing::internal::GetCapturedStderr();
    engine::setLogQuiet(quiet);
    EXPECT_NE(said.find("refused script/ui/linked.xml: it is a link out of the folder"), std::string::npos)
        << said;
    EXPECT_EQ(engine::lookup(files_->getValueMapFromFile("script/ui/inside.xml"), "cancel").asString(),
              "Back")
        << "a link that stays inside is followed";

    std::string refusal;
    EXPECT_EQ(engine::FileUtils::findInside(assets.string(), "script/ui/linked.xml", &refusal), "");
    EXPECT_EQ(refusal, "is a link out of the folder");
    for (const std::string& name : {std::string("../outside/secret.xml"), (dir_ / "outside/secret.xml")}) {
        EXPECT_EQ(engine::FileUtils::findInside(assets.string(), name, &refusal), "") << name;
        EXPECT_EQ(refusal, "leaves the folder") << name;
    }
    EXPECT_EQ(engine::FileUtils::findInside(assets.string(), "script/ui/none.xml", &refusal), "");
    EXPECT_EQ(refusal, "") << "a file that is not there is only missing";
}
