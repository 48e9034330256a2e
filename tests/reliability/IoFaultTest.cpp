// Saving when the system says no: a full disk on write or close, an error on sync, a failed
// rename, a read-only folder. The old file must stay byte for byte, the game must go on with its
// values in memory, and the failure must be reported once on stderr, not once per save.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#include "SaveFixture.h"
#include "engine/files/FileLayer.h"

namespace {

// The real calls, except that one of them fails with a chosen error.
class FaultyLayer : public engine::FileLayer {
public:
    enum class Call { Create, Write, PartWrite, Sync, Close, Rename };
    FaultyLayer(Call call, int error) : call_(call), error_(error) {}

    int createTemp(std::string* pattern) override {
        return call_ == Call::Create ? fail() : system()->createTemp(pattern);
    }
    ssize_t write(int fd, const void* data, size_t size) override {
        if (call_ == Call::Write) return fail();
        if (call_ == Call::PartWrite) {
            // Room for a little, then none.
            if (wrote_) return fail();
            wrote_ = true;
            return system()->write(fd, data, std::min<size_t>(size, 100));
        }
        return system()->write(fd, data, size);
    }
    int fsync(int fd) override { return call_ == Call::Sync ? fail() : system()->fsync(fd); }
    int close(int fd) override {
        // The descriptor is closed all the same, as the system does when close reports an error.
        int result = system()->close(fd);
        return call_ == Call::Close ? fail() : result;
    }
    int rename(const std::string& from, const std::string& to) override {
        return call_ == Call::Rename ? fail() : system()->rename(from, to);
    }

private:
    int fail() {
        errno = error_;
        return -1;
    }
    Call call_;
    int error_;
    bool wrote_ = false;
};

class IoFaultTest : public saves::SaveFixture {
protected:
    std::string fileBytes(const std::string& name) const {
        std::ifstream in(savePath() + name, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Captures what a block says on stderr, with the log switched on.
    template <typename F>
    std::string stderrOf(F&& body) {
        bool was = engine::setLogQuiet(false);
        ::testing::internal::CaptureStderr();
        body();
        std::string said = ::testing::internal::GetCapturedStderr();
        engine::setLogQuiet(was);
        return said;
    }
    static int lines(const std::string& text) {
        return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
    }
};

}  // namespace

TEST_F(IoFaultTest, AFailedSaveKeepsTheOldFileAndIsReportedOnce) {
    using Call = FaultyLayer::Call;
    struct Case {
        const char* label;
        Call call;
        int error;
    };
    const Case cases[] = {
        {"disk full on write", Call::Write, ENOSPC},
        {"disk full part of the way", Call::PartWrite, ENOSPC},
        {"disk full on close", Call::Close, ENOSPC},
        {"error on close", Call::Close, EIO},
        {"error on fsync", Call::Sync, EIO},
        {"rename refused", Call::Rename, EACCES},
        {"rename across devices", Call::Rename, EXDEV},
        {"read-only file system", Call::Create, EROFS},
        {"save folder not writable", Call::Create, EACCES},
    };
    DataManager* data = DataManager::getInstance();
    int round = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // A fresh folder per case, so that each failure is new to the log.
        useSaveFolder(dir_ / ("save" + std::to_string(++round)));
        data = DataManager::getInstance();
        data->setCurData(2);
        DataManager::_independentValue = saves::contents(1, 1);
        data->writeIndependentValueToFile();
        const std::string slot = DataManager::getSlotFileName(2);
        const std::string oldGlobal = fileBytes("global_value.xml"), oldSlot = fileBytes(slot);
        ASSERT_FALSE(oldGlobal.empty());
        ASSERT_FALSE(oldSlot.empty());

        FaultyLayer faulty(c.call, c.error);
        files_->setFileLayer(&faulty);
        std::string said = stderrOf([&] {
            data->setGlobalValue("msc", 0);
            data->setGlobalValue("msc", 0);
            data->setIndependentValue("basic", "case", 3);
            data->writeIndependentValueToFile();
            data->writeIndependentValueToFile();
        });
        files_->setFileLayer(nullptr);

        EXPECT_EQ(fileBytes("global_value.xml"), oldGlobal);
        EXPECT_EQ(fileBytes(slot), oldSlot);
        EXPECT_TRUE(saves::strayTemps(savePath()).empty());
        // Two saves of each file failed the same way: one line per file.
        EXPECT_EQ(lines(said), 2) << said;
        EXPECT_NE(said.find("FILE: could not write " + savePath() + "global_value.xml"), std::string::npos)
            << said;
        EXPECT_NE(said.find(std::strerror(c.error)), std::string::npos) << said;
        // The game plays on with what it holds, and saves it once the disk takes writes again.
        EXPECT_EQ(data->getGlobalValue("msc", 1), 0);
        EXPECT_EQ(data->getIndependentValue("basic", "case"), 3);
        data->writeIndependentValueToFile();
        engine::DataMap read;
        ASSERT_TRUE(files_->readValueMapFromFile(savePath() + slot, &read));
        EXPECT_EQ(engine::lookup(engine::lookup(read, "basic").asMap(), "case").asInt(), 3);
    }
}

TEST_F(IoFaultTest, AReadOnlySaveFolderKeepsTheSavesAndTheGameGoesOn) {
    if (::geteuid() == 0) GTEST_SKIP() << "permissions do not bind the superuser";
    const std::string folder = savePath();
    const std::string before = fileBytes("global_value.xml");
    ASSERT_EQ(::chmod(folder.c_str(), 0555), 0);
    std::string said = stderrOf([&] {
        DataManager::getInstance()->setGlobalValue("msc", 0);
        DataManager::getInstance()->setGlobalValue("msc", 0);
    });
    ::chmod(folder.c_str(), 0755);
    EXPECT_EQ(fileBytes("global_value.xml"), before);
    EXPECT_EQ(lines(said), 1) << said;
    EXPECT_EQ(DataManager::getInstance()->getGlobalValue("msc", 1), 0);
}
