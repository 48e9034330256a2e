// Shipped data files are parsed once and kept, yet a read always sees the file as it is now:
// changed on disk, written through FileUtils, or under another assets root. Saves are never kept.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/files/FileUtils.h"
#include "engine/files/Plist.h"

using engine::DataMap;
using engine::FileUtils;

namespace {

class KeptDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "duskfall-kept-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root = pattern + "/";
        std::filesystem::create_directories(root + "assets/db");
        std::filesystem::create_directories(root + "other/db");
        std::filesystem::create_directories(root + "saves");
        files = FileUtils::getInstance();
        previousAssets = files->getAssetsRoot();
        previousSaves = files->getWritablePath();
        files->setAssetsRoot(root + "assets");
        files->setWritablePath(root + "saves");
    }
    void TearDown() override {
        files->setAssetsRoot(previousAssets);
        files->setWritablePath(previousSaves);
        std::filesystem::remove_all(root);
    }

    /// Writes a one-key list behind the class's back, optionally with the time of change of
    /// another file (so only the content tells the two apart).
    void put(const std::string& path, const std::string& value, const std::string& sameTimeAs = "") {
        DataMap map;
        map["who"] = value;
        std::ofstream(path, std::ios::binary | std::ios::trunc)
            << engine::Plist::serialize(engine::DataValue(map));
        if (!sameTimeAs.empty()) {
            struct stat st {};
            ASSERT_EQ(::stat(sameTimeAs.c_str(), &st), 0);
            const struct timespec times[2] = {st.st_atim, st.st_mtim};
            ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
        }
    }
    std::string who(const std::string& name) {
        return engine::lookup(files->getValueMapFromFile(name), "who").asString();
    }

    std::string root, previousAssets, previousSaves;
    FileUtils* files = nullptr;
};

TEST_F(KeptDataTest, AKeptFileIsReadAgainWhenItChanges) {
    put(root + "assets/db/list.xml", "baker");
    EXPECT_EQ(who("db/list.xml"), "baker");
    EXPECT_EQ(who("db/list.xml"), "baker");

    put(root + "assets/db/list.xml", "vintner");  // another size
    EXPECT_EQ(who("db/list.xml"), "vintner") << "changed on disk";

    DataMap map;
    map["who"] = "vendor!";  // the same size as "vintner"
    ASSERT_TRUE(files->writeValueMapToFile(map, root + "assets/db/list.xml"));
    EXPECT_EQ(who("db/list.xml"), "vendor!") << "written through FileUtils";

    ASSERT_TRUE(files->removeFile(root + "assets/db/list.xml"));
    EXPECT_TRUE(files->getValueMapFromFile("db/list.xml").empty()) << "removed";
}

TEST_F(KeptDataTest, AnotherAssetsRootHasItsOwnFiles) {
    put(root + "assets/db/list.xml", "chief");
    put(root + "other/db/list.xml", "editor");
    EXPECT_EQ(who("db/list.xml"), "chief");
    files->setAssetsRoot(root + "other");
    EXPECT_EQ(who("db/list.xml"), "editor");
}

TEST_F(KeptDataTest, SavesAreReadFromDiskEveryTime) {
    const std::string save = root + "saves/independent_value_1.xml";
    put(save, "case_1");
    EXPECT_EQ(who(save), "case_1");
    // Same size and same time of change: only a fresh read can tell.
    put(root + "saves/copy.xml", "case_2");
    put(save, "case_2", save);
    EXPECT_EQ(who(save), "case_2");
}

}  // namespace
