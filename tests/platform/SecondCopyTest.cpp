// Two copies of the game on one save folder, as two real processes: the second one says so on
// stderr and on screen, plays without writing anything there (not even sweeping the first one's
// unfinished write), and once the first has gone the next start saves as usual.
#include <SDL_image.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>

#include "data/TempDir.h"
#include "support/RunCommand.h"

extern char** environ;

namespace {

const std::string kGame = std::string(DUSKFALL_BINARY_DIR) + "/duskfall";
const std::string kAssets = std::string(DUSKFALL_SOURCE_DIR) + "/assets";

std::map<std::string, std::string> folderContents(const std::string& folder) {
    std::map<std::string, std::string> contents;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        std::ifstream in(entry.path(), std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        contents[entry.path().filename().string()] = bytes.str();
    }
    return contents;
}

// Whether process `pid` holds a flock on the file with inode `inode` (from /proc/locks, which
// asks nothing of the lock itself, so the waiting cannot get in the game's way).
bool holdsLock(pid_t pid, ino_t inode) {
    std::ifstream locks("/proc/locks");
    std::string line;
    const std::string owner = " " + std::to_string(pid) + " ", tail = ":" + std::to_string(inode) + " ";
    while (std::getline(locks, line))
        if (line.find("FLOCK") != std::string::npos && line.find(owner) != std::string::npos &&
            (line + " ").find(tail) != std::string::npos)
            return true;
    return false;
}

/// The colours of a screenshot in a box (design points from the top left of a 960 x 540 frame).
std::vector<uint8_t> pixels(const std::string& png, int x0, int y0, int x1, int y1) {
    std::vector<uint8_t> out;
    SDL_Surface* shot = IMG_Load(png.c_str());
    if (!shot) return out;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(shot, SDL_PIXELFORMAT_RGBA32, 0);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const uint8_t* p = static_cast<uint8_t*>(rgba->pixels) + y * rgba->pitch + x * 4;
            out.insert(out.end(), p, p + 3);
        }
    SDL_FreeSurface(rgba);
    SDL_FreeSurface(shot);
    return out;
}

TEST(SecondCopy, PlaysWithoutWritingAndSaysSo) {
    TempDir dir;
    const std::string saves = dir / "saves/";
    dir.put("saves/global_value.xml",
            "<plist><dict><key>lau</key><integer>1</integer><key>lan</key><integer>0</integer>"
            "<key>msc</key><integer>1</integer></dict></plist>");

    // The first copy, left running on the folder.
    const std::string frames = "100000000";
    const char* firstArgs[] = {kGame.c_str(), "--headless", "--assets",     kAssets.c_str(), "--save-dir",
                               saves.c_str(), "--frames",   frames.c_str(), nullptr};
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
    pid_t first = 0;
    ASSERT_EQ(posix_spawn(&first, kGame.c_str(), &quiet, nullptr, const_cast<char**>(firstArgs), environ), 0);
    posix_spawn_file_actions_destroy(&quiet);
    // Stops the first copy however the test ends (only that process: never a pid of 0 or less).
    struct Stop {
        pid_t pid;
        void now() {
            if (pid <= 0) return;
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
            pid = 0;
        }
        ~Stop() { now(); }
    } stopFirst{first};
    ASSERT_GT(first, 0);
    bool locked = false;
    for (auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
         !locked && std::chrono::steady_clock::now() < until;
         std::this_thread::sleep_for(std::chrono::milliseconds(10))) {
        struct stat st {};
        locked = ::stat((saves + ".duskfall.lock").c_str(), &st) == 0 && holdsLock(first, st.st_ino);
    }
    ASSERT_TRUE(locked) << "the first copy never took the save folder";
    // As if the first copy were in the middle of a save.
    dir.put("saves/.duskfall-tmp-independent_value_1.xml-x1y2z3", "half of a save");
    const auto before = folderContents(saves);

    // The second copy is asked to store a language.
    std::string out;
    const std::string common = kGame + " --headless --assets " + kAssets + " --save-dir " + saves;
    const int status = runCommand(common + " --language zh --frames 40 --screenshot " + (dir / "second.png") +
                                      " --dump " + (dir / "second.json"),
                                  &out);
    EXPECT_EQ(status, 0) << out;
    EXPECT_NE(out.find("another copy of the game is using the save folder " + saves), std::string::npos)
        << out;
    const nlohmann::json dump = nlohmann::json::parse(dir.read("second.json"));
    EXPECT_EQ(dump.value("notice", ""),
              "Another copy of the game is using the saves: this one saves nothing.")
        << dump.dump();
    EXPECT_EQ(folderContents(saves), before) << "the second copy wrote in the save folder";

    // The first copy ends; the next start takes the folder, sweeps and saves.
    stopFirst.now();
    out.clear();
    EXPECT_EQ(runCommand(common + " --frames 40 --screenshot " + (dir / "alone.png") + " --dump " +
                             (dir / "alone.json"),
                         &out),
              0)
        << out;
    EXPECT_FALSE(nlohmann::json::parse(dir.read("alone.json")).contains("notice"));
    EXPECT_FALSE(dir.has("saves/.duskfall-tmp-independent_value_1.xml-x1y2z3"));
    out.clear();
    EXPECT_EQ(runCommand(common + " --language zh --frames 1", &out), 0) << out;
    EXPECT_NE(dir.read("saves/global_value.xml").find("<key>lan</key>\n\t<integer>1</integer>"),
              std::string::npos)
        << dir.read("saves/global_value.xml");

    // The message is drawn: the band near the top middle of the frame differs from the frame
    // without it, the rest of the title being the same.
    const auto shown = pixels(dir / "second.png", 330, 90, 630, 125);
    const auto plain = pixels(dir / "alone.png", 330, 90, 630, 125);
    ASSERT_FALSE(shown.empty());
    EXPECT_NE(shown, plain);
    EXPECT_EQ(pixels(dir / "second.png", 0, 300, 300, 540), pixels(dir / "alone.png", 0, 300, 300, 540));
}

}  // namespace
