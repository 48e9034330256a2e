// File utilities: confined reads, the writable directory, and saves that survive a failed or
// killed write.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <thread>

#include "TempDir.h"
#include "engine/base/Log.h"
#include "engine/files/FileUtils.h"
#include "engine/files/Plist.h"

using engine::DataMap;
using engine::DataValue;
using engine::FileUtils;

namespace {

// Points the file utilities at a fresh data folder and save folder, and back afterwards.
class FileUtilsTest : public ::testing::Test {
protected:
    // FileUtils is one shared instance, so whatever a test sets on it would carry over into the
    // next. The old root and the old quiet flag are therefore fetched before anything is replaced,
    // and TearDown hands both back.
    void SetUp() override {
        quiet_ = engine::setLogQuiet(true);
        files_ = FileUtils::getInstance();
        oldRoot_ = files_->getAssetsRoot();
        files_->setAssetsRoot(dir_ / "assets");
        files_->setWritablePath(dir_ / "save");
    }
    // Runs while dir_ is still alive, since the fixture's members are destroyed only afterwards.
    // The empty writable path drops the test's folder and puts the instance back on its default,
    // the one WritableDirectoryFollowsTheDesktopRules checks.
    void TearDown() override {
        files_->setAssetsRoot(oldRoot_);
        files_->setWritablePath("");
        engine::setLogQuiet(quiet_);
    }
    // Lists leftovers directly inside the save folder, without going into subfolders. The folder
    // has to exist by then, because directory_iterator throws on a missing one.
    std::vector<std::string> strayTemps() const {
        std::vector<std::string> found;
        for (const auto& entry : std::filesystem::directory_iterator(dir_ / "save")) {
            std::string name = entry.path().filename().string();
            // With a start position of 0, rfind can match only at the very beginning, so this is a
            // "starts with" test: ".duskfall-tmp-slot.xml-a1b2c3" counts, "x.duskfall-tmp-" does
            // not.
            if (name.rfind(".duskfall-tmp-", 0) == 0) found.push_back(name);
        }
        return found;
    }

    // The framework builds a new fixture object for each test, so each one gets its own folder and
    // cannot see files another test wrote.
    TempDir dir_;
    FileUtils* files_ = nullptr;
    std::string oldRoot_;
    bool quiet_ = false;
};

// Sets an environment variable for one scope.
class EnvVar {
public:
    // A null value means "unset the variable for this scope", which differs from setting it to an
    // empty string. The former state is saved first, so the destructor can bring it back.
    EnvVar(const char* name, const char* value) : name_(name) {
        // The text is copied into old_, because the pointer from getenv may stop being valid once
        // setenv or unsetenv changes the environment.
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) {
            ::setenv(name, value, 1);
        } else {
            ::unsetenv(name);
        }
    }
    // Restores absence as well as value: a variable that did not exist before is removed again,
    // not left behind as an empty string.
    ~EnvVar() {
        if (old_) {
            ::setenv(name_, old_->c_str(), 1);
        } else {
            ::unsetenv(name_);
        }
    }

private:
    // Only the pointer is kept, so the name must outlive this object. String literals do.
    const char* name_;
    // Empty means the variable was not set at all; a set but blank variable is held as an empty
    // string.
    std::optional<std::string> old_;
};

std::string plistOf(const DataMap& map) {
    return engine::Plist::serialize(DataValue(map));
}

}  // namespace

// Every name goes through three readers: the existence check, the parsed map and the raw contents.
// All of them have to agree, so a name refused by one cannot slip through another.
TEST_F(FileUtilsTest, ReadsAreConfinedToTheDataAndSaveFolders) {
    dir_.put("assets/script/a.xml", plistOf({{"where", "assets"}}));
    dir_.put("save/slot.xml", plistOf({{"where", "save"}}));
    dir_.put("secret.xml", plistOf({{"where", "outside"}}));
    struct Case {
        std::string name;
        std::string where;  // "" when refused or missing
    };
    // A relative name may wander inside its root but not leave it, even when it would land in the
    // other permitted folder: "../save/slot.xml" is refused. A full path is judged by where it
    // ends after the ".." steps are worked out, so save/../assets/script/a.xml is accepted and
    // save/../secret.xml is not. The name "script" exists but is a folder, so it does not count as
    // a file.
    const Case cases[] = {
        {"script/a.xml", "assets"},
        {"script/../script/a.xml", "assets"},
        {"./script/a.xml", "assets"},
        {"slot.xml", "save"},
        {dir_ / "assets/script/a.xml", "assets"},
        {dir_ / "save/slot.xml", "save"},
        {dir_ / "save/../assets/script/a.xml", "assets"},
        {"../secret.xml", ""},
        {"script/../../secret.xml", ""},
        {"../save/slot.xml", ""},
        {dir_ / "secret.xml", ""},
        {dir_ / "save/../secret.xml", ""},
        {"/etc/passwd", ""},
        {"script/none.xml", ""},
        {"script", ""},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(files_->isFileExist(c.name), !c.where.empty());
        // A refused read gives an empty map, and looking up a key in that gives an empty string,
        // so the same comparison serves both the accepted and the refused cases.
        EXPECT_EQ(engine::lookup(files_->getValueMapFromFile(c.name), "where").asString(), c.where);
        std::string text;
        EXPECT_EQ(files_->getContents(c.name, &text), !c.where.empty());
    }
}

TEST_F(FileUtilsTest, RelativeFoldersGiveFullPathsThatCanBeReadBack) {
    dir_.put("assets/script/a.xml", plistOf({{"where", "assets"}}));
    // The working directory belongs to the whole process, so it is remembered here and put back on
    // the last line; later tests would otherwise run from "/".
    std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(dir_.path());
    files_->setAssetsRoot("assets");
    files_->setWritablePath("save");
    // Moving away after the folders are set is the point of the test. Had "assets" and "save" been
    // stored as given, they would now mean /assets and /save, and the checks below would miss the
    // files.
    std::filesystem::current_path("/");
    std::string full = files_->fullPathForFilename("script/a.xml");
    EXPECT_EQ(full, dir_ / "assets/script/a.xml");
    EXPECT_EQ(engine::lookup(files_->getValueMapFromFile(full), "where").asString(), "assets");
    // The writable path comes back absolute and with a trailing slash although "save" was given
    // without one, so callers can append a file name directly.
    EXPECT_EQ(files_->getWritablePath(), dir_ / "save/");
    EXPECT_TRUE(files_->writeStringToFile("x", "note.txt"));
    EXPECT_TRUE(dir_.has("save/note.txt"));
    std::filesystem::current_path(before);
}

TEST_F(FileUtilsTest, ShippedDataWinsOverASaveOfTheSameName) {
    // Both folders hold the same name with different contents, so the value that comes back tells
    // which folder was searched first.
    dir_.put("assets/same.xml", plistOf({{"where", "assets"}}));
    dir_.put("save/same.xml", plistOf({{"where", "save"}}));
    EXPECT_EQ(engine::lookup(files_->getValueMapFromFile("same.xml"), "where").asString(), "assets");
}

TEST_F(FileUtilsTest, ReadsOfTheWrongRootKindOrBadFilesAreEmpty) {
    // This is a sound property list whose root is an array. It separates "wrong kind of root" from
    // "cannot be parsed", which broken.xml covers.
    dir_.put("assets/list.xml", engine::Plist::serialize(DataValue(engine::DataList{1, 2})));
    dir_.put("assets/map.xml", plistOf({{"a", 1}}));
    dir_.put("assets/broken.xml", "<plist><dict><key>a</key>");
    EXPECT_EQ(files_->getValueVectorFromFile("list.xml").size(), 2u);
    EXPECT_TRUE(files_->getValueMapFromFile("list.xml").empty());
    EXPECT_TRUE(files_->getValueVectorFromFile("map.xml").empty());
    EXPECT_TRUE(files_->getValueMapFromFile("broken.xml").empty());
    // The map starts with an entry so that a failed read has something to clear. A caller that
    // ignores the false result must find an empty map, not values from an earlier read.
    DataMap out{{"stale", 1}};
    EXPECT_FALSE(files_->readValueMapFromFile("broken.xml", &out));
    EXPECT_TRUE(out.empty());
    EXPECT_TRUE(files_->readValueMapFromFile("map.xml", &out));
    EXPECT_EQ(engine::lookup(out, "a").asInt(), 1);
}

// The folder is worked out from the environment when the path is blank, so each case sets its
// variables first, then resets the path, and only then asks for it.
TEST_F(FileUtilsTest, WritableDirectoryFollowsTheDesktopRules) {
    struct Case {
        const char* label;
        std::optional<std::string> xdg;
        std::string expected;
    };
    const std::string fallback = dir_ / "home/.local/share/duskfall/";
    const Case cases[] = {
        {"XDG_DATA_HOME set", dir_ / "xdg", dir_ / "xdg/duskfall/"},
        {"XDG_DATA_HOME relative is ignored", std::string("relative/dir"), fallback},
        {"XDG_DATA_HOME empty", std::string(), fallback},
        {"XDG_DATA_HOME unset", std::nullopt, fallback},
    };
    // HOME stays redirected for the whole test, which keeps the fallback cases from creating
    // folders in the real home directory.
    EnvVar home("HOME", (dir_ / "home").c_str());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Lives for one turn of the loop, so each case begins from the original variable and not
        // from what the case before it set.
        EnvVar env("XDG_DATA_HOME", c.xdg ? c.xdg->c_str() : nullptr);
        files_->setWritablePath("");
        EXPECT_EQ(files_->getWritablePath(), c.expected);
        // Nothing in the test creates this folder, so finding it shows that asking for the path
        // also makes it, parent folders included.
        EXPECT_TRUE(std::filesystem::is_directory(c.expected));
    }
}

// The first write uses a relative name and the second a full path to the same file. Both must
// reach save/note.txt, and the second must replace the text, not append to it.
TEST_F(FileUtilsTest, WritesReplaceTheFileAndCleanUpAfterThemselves) {
    EXPECT_TRUE(files_->writeStringToFile("first", "note.txt"));
    EXPECT_EQ(dir_.read("save/note.txt"), "first");
    EXPECT_TRUE(files_->writeStringToFile("second", dir_ / "save/note.txt"));
    EXPECT_EQ(dir_.read("save/note.txt"), "second");

    // Failures: a folder that does not exist, a name that climbs out, a directory in the way.
    EXPECT_FALSE(files_->writeStringToFile("x", dir_ / "save/missing/note.txt"));
    // A write does not create missing parent folders; it fails and leaves nothing behind.
    EXPECT_FALSE(dir_.has("save/missing"));
    EXPECT_FALSE(files_->writeStringToFile("x", "../escaped.txt"));
    EXPECT_FALSE(dir_.has("escaped.txt"));
    std::filesystem::create_directories(dir_ / "save/taken");
    EXPECT_FALSE(files_->writeStringToFile("x", "taken"));
    EXPECT_TRUE(std::filesystem::is_directory(dir_ / "save/taken"));
    // Checked after all three failures, so a temporary file left by any of them shows up here.
    EXPECT_TRUE(strayTemps().empty());

    EXPECT_TRUE(files_->writeValueMapToFile({{"n", 7}}, "slot.xml"));
    EXPECT_EQ(engine::lookup(files_->getValueMapFromFile("slot.xml"), "n").asInt(), 7);

    EXPECT_TRUE(files_->removeFile("note.txt"));
    EXPECT_FALSE(dir_.has("save/note.txt"));
    // Removing a file that is no longer there counts as a failure, so the result tells the caller
    // whether something was really deleted.
    EXPECT_FALSE(files_->removeFile("note.txt"));
    // A folder is refused even though it is empty and could be removed; only files go this way.
    EXPECT_FALSE(files_->removeFile("taken"));
    EXPECT_TRUE(std::filesystem::is_directory(dir_ / "save/taken"));
}

TEST_F(FileUtilsTest, AWriteThatFailsHalfwayLeavesTheOldFile) {
    std::string old = plistOf({{"case", 2}});
    ASSERT_TRUE(files_->writeStringToFile(old, "slot.xml"));
    // A child with a file size limit: the write runs out of room part of the way through.
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child must leave through _exit. A normal return would run the rest of the test program a
    // second time and destroy this fixture's objects in the child too. SIGXFSZ is ignored because
    // its default action kills the process, while an ignored signal lets the write itself fail and
    // the error path run.
    if (child == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        // The limit is in bytes. The text below is 1 << 20 = 1048576 bytes, so it gets no further
        // than the first 4096.
        rlimit limit{4096, 4096};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        bool wrote = FileUtils::getInstance()->writeStringToFile(std::string(1 << 20, 'x'), "slot.xml");
        ::_exit(wrote ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    // The exit status is turned round: 0 means the write returned false, as it must here, and 1
    // means it claimed success.
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the failed write was reported as done";
    EXPECT_EQ(dir_.read("save/slot.xml"), old);
    EXPECT_TRUE(strayTemps().empty());
}

TEST_F(FileUtilsTest, AWriterKilledAtAnyMomentLeavesTheOldOrTheNewFile) {
    // Two versions of a save large enough that a write takes a while.
    DataMap a, b;
    // The same keys hold integers in one map and strings in the other, so the two texts differ all
    // the way through and a mixture of them would match neither.
    for (int i = 0; i < 20000; ++i) {
        a["key" + std::to_string(i)] = i;
        b["key" + std::to_string(i)] = "value " + std::to_string(i);
    }
    const std::string textA = plistOf(a), textB = plistOf(b);
    ASSERT_TRUE(files_->writeStringToFile(textA, "slot.xml"));
    // Each round waits 1700 microseconds longer before the kill, from 2 ms in round 0 to 2000 +
    // 1700 * 23 = 41100 microseconds in round 23, so the kills land at different points of a
    // write.
    for (int round = 0; round < 24; ++round) {
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Never ends by itself: the child alternates the two texts, textB first, until the
            // parent kills it, and so never reaches the code after the loop.
            for (int i = 0;; ++i)
                FileUtils::getInstance()->writeStringToFile(i % 2 ? textA : textB, "slot.xml");
        }
        std::this_thread::sleep_for(std::chrono::microseconds(2000 + 1700 * round));
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        // Read only after waitpid has returned, so the writer is gone and the file can no longer
        // change under the comparison.
        std::string now = dir_.read("save/slot.xml");
        ASSERT_TRUE(now == textA || now == textB) << "round " << round << ": " << now.size() << " bytes";
    }
    // A killed writer may leave its temporary file; the next start sweeps it away.
    files_->setWritablePath(dir_ / "save");
    // Setting the same path again counts as a start and sweeps once more; it is not skipped for
    // being unchanged.
    EXPECT_TRUE(strayTemps().empty());
    EXPECT_TRUE(dir_.has("save/slot.xml"));
}

TEST_F(FileUtilsTest, StartSweepsOnlyOurTemporaryFiles) {
    // The folder is filled before the utilities are pointed at it, as if an earlier run had been
    // cut off. The prefix alone marks the file as ours; a leading dot is not enough, as .hidden
    // shows.
    dir_.put("other/.duskfall-tmp-global_value.xml-a1b2c3", "half a save");
    dir_.put("other/global_value.xml", "kept");
    dir_.put("other/.hidden", "kept");
    files_->setWritablePath(dir_ / "other");
    EXPECT_FALSE(dir_.has("other/.duskfall-tmp-global_value.xml-a1b2c3"));
    EXPECT_TRUE(dir_.has("other/global_value.xml"));
    EXPECT_TRUE(dir_.has("other/.hidden"));
}

// A save's mode never comes from the file it replaces: that may be set-user-ID, or through a
// link the mode of another file altogether. A new save is 0644 less the umask, always, and a
// link in the save's place is replaced, not followed.
TEST_F(FileUtilsTest, NewSavesAre0644LessTheUmaskWhateverTheyReplace) {
    // The link's target lies outside the save folder. Its text and mode are checked again at the
    // end, which would reveal a write or a chmod that had followed the link.
    dir_.put("elsewhere/program", "not a save");
    const std::string program = dir_ / "elsewhere/program";
    ASSERT_EQ(::chmod(program.c_str(), 04755), 0);
    // The link case is tested before the mode, so its 0 does not mean an empty place. In the other
    // rows a mode of 0 leaves the name free.
    const struct {
        const char* label;
        mode_t replaced;  // 0: nothing there
        bool link;
    } cases[] = {
        {"a new file", 0, false},
        {"a private file", 0600, false},
        {"a set-user-ID file", 04755, false},
        {"a set-group-ID, group-writable file", 02775, false},
        {"a file anyone may write", 0777, false},
        {"a link to a set-user-ID program", 0, true},
    };
    // The expected modes are 0644 for 022, 0600 for 077 and 0644 for 002, since 0644 has no write
    // bit for others that 002 could take away.
    for (const mode_t mask : {mode_t(022), mode_t(077), mode_t(002)}) {
        const mode_t before = ::umask(mask);
        for (const auto& c : cases) {
            // The umask is printed in decimal, so 022 appears as 18 and 077 as 63 in a failure
            // message.
            SCOPED_TRACE(std::string(c.label) + ", umask " + std::to_string(mask));
            const std::string save = dir_ / "save/slot.xml";
            // Clears what the previous case left. For a symbolic link this removes the link
            // itself, not the program it points to.
            std::filesystem::remove(save);
            if (c.link) {
                std::filesystem::create_symlink(program, save);
            } else if (c.replaced) {
                dir_.put("save/slot.xml", "old");
                // Set explicitly, because the mode of a file just created depends on the umask in
                // force and would not be the one in the table.
                ASSERT_EQ(::chmod(save.c_str(), c.replaced), 0);
            }
            ASSERT_TRUE(files_->writeStringToFile("new", "slot.xml"));
            struct stat st {};
            // lstat describes the name itself. Plain stat would follow a link that was still there
            // and report the program as a regular file.
            ASSERT_EQ(::lstat(save.c_str(), &st), 0);
            EXPECT_TRUE(S_ISREG(st.st_mode));
            // The mask 07777 keeps the set-user-ID, set-group-ID and sticky bits in the
            // comparison; 0777 would hide one carried over from the old file.
            EXPECT_EQ(st.st_mode & 07777, 0644 & ~mask);
            EXPECT_EQ(dir_.read("save/slot.xml"), "new");
        }
        ::umask(before);
    }
    struct stat st {};
    ASSERT_EQ(::stat(program.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, mode_t(04755)) << "the link's target is left alone";
    EXPECT_EQ(dir_.read("elsewhere/program"), "not a save");
}

// Two copies of the game on one save folder: the first holds it for as long as it runs; the
// second (here a forked process, as a second start would be) reads but writes and removes
// nothing there, and leaves the first one's unfinished write alone.
TEST_F(FileUtilsTest, ASecondProcessOnTheSaveFolderWritesNothingThere) {
    // The fixture has already taken the folder for this process, so this copy can write and sees
    // the folder as its own.
    ASSERT_TRUE(files_->writeStringToFile("first", "slot.xml"));
    EXPECT_FALSE(files_->isWritablePathHeldElsewhere());
    EXPECT_TRUE(dir_.has("save/.duskfall.lock"));
    dir_.put("save/.duskfall-tmp-slot.xml-a1b2c3", "the first copy is writing this");

    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // Failed expectations in the child would not reach the parent's test result, so the child
    // reports through its exit status. A status of 6, for example, is 2 + 4: both the write and
    // the removal went wrong. All six bits add up to 63, which fits the eight bits of a status.
    if (child == 0) {
        // Bit by bit what the second copy got wrong, as its exit status.
        int wrong = 0;
        files_->setWritablePath(dir_ / "save");
        int error = 0;
        if (!files_->isWritablePathHeldElsewhere()) wrong |= 1;
        // Two things are required: the call must fail, and it must fail with EBUSY. Another error
        // would mean it was turned down for a reason other than the other copy.
        if (files_->writeStringToFile("second", "slot.xml", &error) || error != EBUSY) wrong |= 2;
        if (files_->removeFile("slot.xml", &error) || error != EBUSY) wrong |= 4;
        if (!std::filesystem::exists(dir_ / "save/.duskfall-tmp-slot.xml-a1b2c3")) wrong |= 8;
        std::string text;
        if (!files_->getContents(dir_ / "save/slot.xml", &text) || text != "first") wrong |= 16;
        if (!files_->writeStringToFile("elsewhere", dir_ / "other.txt")) wrong |= 32;
        ::_exit(wrong);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(dir_.read("save/slot.xml"), "first");
    EXPECT_EQ(dir_.read("other.txt"), "elsewhere") << "files outside the save folder are not its business";

    // Once the first copy lets go, the next start takes the folder and sweeps.
    files_->setWritablePath(dir_ / "other");
    // Forked after the parent has moved to another folder, so the child does not start out with
    // the save folder held.
    child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        files_->setWritablePath(dir_ / "save");
        // The order matters: the folder must be ours before the write can succeed, and && stops at
        // the first condition that fails.
        const bool ok = !files_->isWritablePathHeldElsewhere() &&
                        files_->writeStringToFile("third", "slot.xml") &&
                        !std::filesystem::exists(dir_ / "save/.duskfall-tmp-slot.xml-a1b2c3");
        ::_exit(ok ? 0 : 1);
    }
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(dir_.read("save/slot.xml"), "third");
}
