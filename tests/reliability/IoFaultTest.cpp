// Saving when the system says no: a full disk on write or close, an error on sync, a failed
// rename, a read-only folder, a removal refused, a save the system will not let us read. The old
// file must stay byte for byte, the game must go on, every failure is logged on stderr and the
// player is told why.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#include "SaveFixture.h"
#include "support/FaultyFileLayer.h"

namespace {

// Each test saves once through the working file layer, keeps those bytes, brings in a failure and
// then compares. The failure is injected through `files_->setFileLayer()` or, in the last two
// tests, made with real file permissions.
class IoFaultTest : public saves::SaveFixture {
protected:
    // A file that cannot be opened gives an empty string, the same as an empty file. `name` is
    // appended directly to `savePath()`, so the folder has to end in a slash.
    std::string fileBytes(const std::string& name) const {
        std::ifstream in(savePath() + name, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Captures what a block says on stderr, with the log switched on.
    template <typename F>
    std::string stderrOf(F&& body) {
        // The earlier log setting is kept and put back afterwards, so a quiet run stays quiet
        // outside the block. Captures cannot nest, so `body` must not start one of its own.
        bool was = engine::setLogQuiet(false);
        ::testing::internal::CaptureStderr();
        body();
        std::string said = ::testing::internal::GetCapturedStderr();
        engine::setLogQuiet(was);
        return said;
    }
    // Counts newlines, so a last line without one is not counted.
    static int lines(const std::string& text) {
        return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
    }
};

}  // namespace

TEST_F(IoFaultTest, AFailedSaveKeepsTheOldFileAndIsLoggedAndToldEveryTime) {
    using Call = FaultyFileLayer::Call;
    struct Case {
        const char* label;
        Call call;
        int error;
        const char* told;  // the interface text that names the cause
    };
    // Close and Rename each appear with two error codes that lead to different texts: EDQUOT on
    // close tells `disk_full`, EIO on close tells `disk_error`. The text therefore has to follow
    // the error code, not the call that failed.
    const Case cases[] = {
        {"disk full on write", Call::Write, ENOSPC, "disk_full"},
        {"disk full part of the way", Call::PartWrite, ENOSPC, "disk_full"},
        {"quota exceeded on close", Call::Close, EDQUOT, "disk_full"},
        {"error on close", Call::Close, EIO, "disk_error"},
        {"error on fsync", Call::Sync, EIO, "disk_error"},
        {"rename refused", Call::Rename, EACCES, "disk_readonly"},
        {"rename across devices", Call::Rename, EXDEV, "disk_error"},
        {"read-only file system", Call::Create, EROFS, "disk_readonly"},
        {"save folder not writable", Call::Create, EACCES, "disk_readonly"},
    };
    DataManager* data = DataManager::getInstance();
    int round = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Each round gets its own folder, `save1` to `save9`, so no round can pass on files left
        // by the one before.
        useSaveFolder(dir_ / ("save" + std::to_string(++round)));
        data = DataManager::getInstance();
        data->setCurData(2);
        // The first argument counts files from zero, so index 1 is slot 2, matching
        // `setCurData(2)`; the second is the version of the contents.
        DataManager::_independentValue = saves::contents(1, 1);
        data->writeIndependentValueToFile();
        data->setGlobalValue("msc", 1);
        const std::string slot = DataManager::getSlotFileName(2);
        const std::string oldGlobal = fileBytes("global_value.xml"), oldSlot = fileBytes(slot);
        // Two missing files would also compare equal below, so both must have real contents before
        // the fault starts.
        ASSERT_FALSE(oldGlobal.empty());
        ASSERT_FALSE(oldSlot.empty());

        // No path is given, so the fault is not tied to one file and both the global file and the
        // slot meet it. It goes in only after the old versions are stored.
        FaultyFileLayer faulty(c.call, c.error);
        files_->setFileLayer(&faulty);
        told_.clear();
        std::string said = stderrOf([&] {
            // Each save is tried twice, because a repeated failure must be reported again.
            // `setIndependentValue` changes only the values in memory and adds no report.
            EXPECT_FALSE(data->setGlobalValue("msc", 0));
            EXPECT_FALSE(data->setGlobalValue("msc", 0));
            data->setIndependentValue("basic", "case", 3);
            EXPECT_FALSE(data->writeIndependentValueToFile());
            EXPECT_FALSE(data->writeIndependentValueToFile());
        });
        // `faulty` is local to this round, so it is taken out before it goes out of scope; the
        // save further down also needs a working disk.
        files_->setFileLayer(nullptr);

        EXPECT_EQ(fileBytes("global_value.xml"), oldGlobal);
        EXPECT_EQ(fileBytes(slot), oldSlot);
        EXPECT_TRUE(saves::strayTemps(savePath()).empty());
        // Four saves failed: four lines, each naming its file and the cause.
        EXPECT_EQ(lines(said), 4) << said;
        EXPECT_NE(said.find("FILE: could not write " + savePath() + "global_value.xml"), std::string::npos)
            << said;
        EXPECT_NE(said.find("FILE: could not write " + savePath() + slot), std::string::npos) << said;
        EXPECT_NE(said.find(std::strerror(c.error)), std::string::npos) << said;
        // Comparing whole vectors checks the count as well as the text: four failed saves, four
        // identical messages.
        EXPECT_EQ(told_, std::vector<std::string>(4, says({"disk_save", c.told})));
        // A setting that could not be stored is not in effect; the game's own values play on and
        // are saved once the disk takes writes again.
        EXPECT_EQ(data->getGlobalValue("msc", 1), 1);
        EXPECT_EQ(data->getIndependentValue("basic", "case"), 3);
        EXPECT_TRUE(data->writeIndependentValueToFile());
        // Read back from the disk, since the value in memory was already 3 before this save
        // succeeded.
        engine::DataMap read;
        ASSERT_TRUE(files_->readValueMapFromFile(savePath() + slot, &read));
        EXPECT_EQ(engine::lookup(engine::lookup(read, "basic").asMap(), "case").asInt(), 3);
    }
    // The messages are compared with `says()`, which would also match if both sides were empty, so
    // one text is checked to have words.
    EXPECT_FALSE(says({"disk_save", "disk_full"}).empty());
}

TEST_F(IoFaultTest, AFailedDeleteKeepsTheSlotAndIsTold) {
    DataManager* data = DataManager::getInstance();
    data->setCurData(4);
    data->getIndependentValueFromFile();
    const std::string slot = savePath() + DataManager::getSlotFileName(4);
    const std::string before = fileBytes(DataManager::getSlotFileName(4));
    // The third argument limits the fault to this slot's path.
    FaultyFileLayer faulty(FaultyFileLayer::Call::Unlink, EROFS, slot);
    files_->setFileLayer(&faulty);
    told_.clear();
    std::string said = stderrOf([&] { EXPECT_FALSE(data->removeSlotFile(4)); });
    files_->setFileLayer(nullptr);
    EXPECT_EQ(fileBytes(DataManager::getSlotFileName(4)), before);
    EXPECT_NE(said.find("FILE: could not remove " + slot + ": " + std::strerror(EROFS)), std::string::npos)
        << said;
    EXPECT_EQ(told_, std::vector<std::string>{says({"disk_delete", "disk_readonly"})});

    // Cleared so that the last check covers just the two deletions that succeed.
    told_.clear();
    EXPECT_TRUE(data->removeSlotFile(4));
    EXPECT_FALSE(std::filesystem::exists(slot));
    EXPECT_TRUE(data->removeSlotFile(4)) << "deleting an empty slot is no failure";
    EXPECT_TRUE(told_.empty());
}

// Permission denied or an I/O error is no sign of a damaged file: the save stays where it is,
// byte for byte, nothing is written over it in this run, and the player is told. The next run,
// once the system lets us read it, plays it as it was.
TEST_F(IoFaultTest, ASaveTheSystemWillNotReadIsLeftWhereItIsForTheRun) {
    using Call = FaultyFileLayer::Call;
    // `global` picks the file that cannot be read and, with it, which results are expected.
    const struct {
        const char* label;
        Call call;
        int error;
        bool global;
    } cases[] = {
        {"slot: permission denied", Call::Read, EACCES, false},
        {"slot: I/O error", Call::Read, EIO, false},
        {"global file: permission denied", Call::Read, EACCES, true},
        {"global file: I/O error", Call::Read, EIO, true},
    };
    int round = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // The trailing slash is needed because file names are appended to this string directly.
        const std::string folder = dir_ / ("unreadable" + std::to_string(++round) + "/");
        useSaveFolder(folder);
        saves::writeEverything(1);
        const std::string name = c.global ? "global_value.xml" : DataManager::getSlotFileName(3);
        const std::string before = fileBytes(name);

        FaultyFileLayer faulty(c.call, c.error, folder + name);
        files_->setFileLayer(&faulty);
        told_.clear();
        useSaveFolder(folder);  // a new run: reads the global file
        DataManager* data = DataManager::getInstance();
        data->setCurData(3);
        // With the global file blocked, slot 3 itself still reads, so true is expected; with slot
        // 3 blocked, false.
        EXPECT_EQ(data->getIndependentValueFromFile(), c.global) << "only a slot that was read can be played";
        if (c.global) {
            EXPECT_FALSE(data->setGlobalValue("msc", 0));
            files_->setFileLayer(nullptr);
            EXPECT_FALSE(data->setGlobalValue("msc", 0)) << "not even once the system would let us";
        } else {
            // Slot 1 is loaded first so that there are good values to save; the refusal then
            // concerns the target slot, not a lack of data.
            data->setCurData(1);
            ASSERT_TRUE(data->getIndependentValueFromFile());
            EXPECT_FALSE(data->writeIndependentValueToSlot(3)) << "the save panel cannot write over it";
            files_->setFileLayer(nullptr);
            data->setCurData(3);
            EXPECT_FALSE(data->writeIndependentValueToFile()) << "nor can the slot's own saves";
        }

        EXPECT_EQ(fileBytes(name), before);
        EXPECT_FALSE(std::filesystem::exists(folder + name + ".corrupt"));
        ASSERT_FALSE(told_.empty());
        // Just the first message is checked, as the refused saves after it may add their own.
        EXPECT_EQ(told_.front(), says({"disk_unreadable"}));
        if (c.global) {
            EXPECT_EQ(data->getGlobalValue("msc", 1), 1) << "the shipped setting, not stored";
        } else {
            EXPECT_EQ(data->getIndependentStringValue("basic", "scene"), "police_station");
        }

        // A third run on the same folder with the fault gone. Slot 3 has index 2, and version 1
        // shows that no refused save got through.
        useSaveFolder(folder);
        data = DataManager::getInstance();
        data->setCurData(3);
        EXPECT_TRUE(data->getIndependentValueFromFile());
        EXPECT_EQ(data->getIndependentValueMap(), saves::contents(2, 1));
        EXPECT_EQ(data->getGlobalValue("version"), 1);
    }
}

TEST_F(IoFaultTest, AFileWithoutReadPermissionIsLeftWhereItIs) {
    if (::geteuid() == 0)
        GTEST_SKIP() << "permissions do not bind the superuser (the injected faults stand in)";
    saves::writeEverything(1);
    const std::string slot = savePath() + DataManager::getSlotFileName(5);
    const std::string before = fileBytes(DataManager::getSlotFileName(5));
    // Mode 0 blocks reading, but the folder stays writable and a rename could still replace the
    // file. The refused save below therefore has to come from the game, not from the system.
    ASSERT_EQ(::chmod(slot.c_str(), 0), 0);
    DataManager* data = DataManager::getInstance();
    data->setCurData(5);
    EXPECT_FALSE(data->getIndependentValueFromFile());
    EXPECT_FALSE(data->writeIndependentValueToFile());
    ::chmod(slot.c_str(), 0644);
    // Readable again by now; otherwise `fileBytes` would return an empty string.
    EXPECT_EQ(fileBytes(DataManager::getSlotFileName(5)), before);
    EXPECT_FALSE(std::filesystem::exists(slot + ".corrupt"));
}

TEST_F(IoFaultTest, AReadOnlySaveFolderKeepsTheSavesAndTheGameGoesOn) {
    if (::geteuid() == 0) GTEST_SKIP() << "permissions do not bind the superuser";
    const std::string folder = savePath();
    const std::string before = fileBytes("global_value.xml");
    // Mode 0555 still allows reading and listing but no new, renamed or removed entries.
    ASSERT_EQ(::chmod(folder.c_str(), 0555), 0);
    told_.clear();
    std::string said = stderrOf([&] {
        DataManager::getInstance()->setGlobalValue("msc", 0);
        DataManager::getInstance()->setGlobalValue("msc", 0);
    });
    ::chmod(folder.c_str(), 0755);
    EXPECT_EQ(fileBytes("global_value.xml"), before);
    EXPECT_EQ(lines(said), 2) << said;
    EXPECT_EQ(told_, std::vector<std::string>(2, says({"disk_save", "disk_readonly"})));
    EXPECT_EQ(DataManager::getInstance()->getGlobalValue("msc", 1), 1);
}
