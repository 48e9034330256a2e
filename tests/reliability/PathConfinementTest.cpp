// Names taken from a save file ("path", a picture, a skeleton) that climb out of the data
// folder are refused and read as missing, even when a file of that name exists outside; the
// same names inside the data folder are found, so the refusal is not a blanket one.
#include <gtest/gtest.h>

#include <filesystem>

#include "SaveFixture.h"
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
