// A game killed while it saves: a child writes the six slots and the global file over and over,
// the parent kills it with SIGKILL at random moments, and every file must then read as the
// version it had before or the one being written. The next start sweeps the temporaries left.
//
// DUSKFALL_CRASH_KILLS sets the number of kills (default 1000); DUSKFALL_CRASH_SECONDS, when set,
// ends a long run early once that time is spent (scripts/check runs within a given time).
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <thread>

#include "SaveFixture.h"

using engine::DataMap;

namespace {

int positiveSetting(const char* name, int fallback) {
    const char* text = std::getenv(name);
    int n = text ? std::atoi(text) : 0;
    return n > 0 ? n : fallback;
}

// A killed process leaves the page cache behind intact, so a folder in memory shows exactly what
// a disk folder would, only without waiting for the device on every sync.
std::string crashFolder(const TempDir& fallback) {
    std::string pattern = "/dev/shm/duskfall-crash-XXXXXX";
    if (::mkdtemp(pattern.data())) return pattern + "/";
    return fallback / "crash/";
}

void writeFile(size_t index, int version) {
    DataManager* data = DataManager::getInstance();
    if (index < 6) {
        data->setCurData(static_cast<int>(index) + 1);
        DataManager::_independentValue = saves::contents(index, version);
        data->writeIndependentValueToFile();
    } else {
        DataManager::_globalValue = saves::contents(index, version);
        data->writeGlobalValueToFile();
    }
}

class SaveCrashTest : public saves::SaveFixture {};

}  // namespace

TEST_F(SaveCrashTest, KillingTheGameWhileItSavesLeavesEveryFileOldOrNew) {
    const std::string folder = crashFolder(dir_);
    useSaveFolder(folder);
    const size_t files = saves::fileNames().size();
    std::vector<int> version(files, 1);
    for (size_t f = 0; f < files; ++f) writeFile(f, version[f]);

    // Kills land anywhere in two passes over the seven files (and sometimes just after).
    auto start = std::chrono::steady_clock::now();
    for (int pass = 0; pass < 4; ++pass)
        for (size_t f = 0; f < files; ++f) writeFile(f, version[f]);
    const auto pass = (std::chrono::steady_clock::now() - start) / 4;
    const auto window = std::chrono::duration_cast<std::chrono::microseconds>(pass * 2.2).count() + 1;

    std::mt19937 random(20261222);
    const int kills = positiveSetting("DUSKFALL_CRASH_KILLS", 1000);
    const auto stop = std::chrono::steady_clock::now() +
                      std::chrono::seconds(positiveSetting("DUSKFALL_CRASH_SECONDS", 1 << 30));
    int oldCount = 0, newCount = 0, corrupt = 0, temporaries = 0, done = 0;
    for (int kill = 0; kill < kills && std::chrono::steady_clock::now() < stop; ++kill) {
        const int next = kill + 2;
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);
            ::close(ready[0]);
            char go = 1;
            if (::write(ready[1], &go, 1) != 1) ::_exit(1);
            for (bool forward = true;; forward = !forward)
                for (size_t f = 0; f < files; ++f) writeFile(f, forward ? next : version[f]);
        }
        ::close(ready[1]);
        char go = 0;
        ASSERT_EQ(::read(ready[0], &go, 1), 1);
        ::close(ready[0]);
        std::this_thread::sleep_for(std::chrono::microseconds(random() % window));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself";
        done = kill + 1;

        for (size_t f = 0; f < files; ++f) {
            DataMap read;
            bool ok = files_->readValueMapFromFile(folder + saves::fileNames()[f], &read);
            if (ok && read == saves::contents(f, version[f])) {
                ++oldCount;
            } else if (ok && read == saves::contents(f, next)) {
                ++newCount;
                version[f] = next;
            } else {
                ++corrupt;
                ADD_FAILURE() << "kill " << kill << ": " << saves::fileNames()[f] << " is neither version";
                version[f] = 0;
            }
        }
        if (corrupt > 0) break;
    }
    temporaries = static_cast<int>(saves::strayTemps(folder).size());
    std::printf(
        "save crash test: %d kills, %d file checks: old %d, new %d, corrupt %d; "
        "temporary files left by the kills %d\n",
        done, oldCount + newCount + corrupt, oldCount, newCount, corrupt, temporaries);
    EXPECT_EQ(corrupt, 0);
    EXPECT_GT(newCount, 0) << "no kill came after a finished save: the test proves nothing";
    EXPECT_GT(oldCount, 0) << "no kill came before a save finished: the test proves nothing";

    // The next start: temporaries gone, every file still there and readable.
    useSaveFolder(folder);
    EXPECT_TRUE(saves::strayTemps(folder).empty());
    for (size_t f = 0; f < files; ++f) {
        DataMap read;
        EXPECT_TRUE(files_->readValueMapFromFile(folder + saves::fileNames()[f], &read));
        EXPECT_EQ(read, saves::contents(f, version[f]));
    }
    files_->setWritablePath(dir_ / "save");
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
}
