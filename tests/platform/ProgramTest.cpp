// The duskfall program as a tester runs it: headless with screenshots, dumps, replays, the
// language option and the exit statuses for mistakes.
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "data/TempDir.h"
#include "engine/files/FileUtils.h"
#include "support/RunCommand.h"

namespace {

// Starts the built game as a separate process with real command lines and judges it from outside,
// by its exit status, its printed text and the files it leaves. A test fills a temporary folder,
// composes the arguments, runs the command to its end and then reads back pictures, JSON dumps,
// recordings or the saved settings. The status is checked before the files, since a run that
// failed may have left none. Status 0 stands for success, 2 for a command line or replay script
// that is refused, and 1 for a run that cannot start or finish its work.
struct Result {
    int status = -1;
    std::string out;  // stdout and stderr together
};

// Joins the pieces into one shell command, unquoted, so the shell splits `args` at its spaces.
// `prefix` goes straight before the program's path and must end in a space; it can hold
// environment settings or a wrapper program. The shipped assets folder is named on every call, so
// tests of other data folders build their own command.
Result run(const std::string& args, const std::string& prefix = "") {
    std::string command = prefix + std::string(DUSKFALL_BINARY_DIR) + "/duskfall --assets " +
                          DUSKFALL_SOURCE_DIR + "/assets " + args;
    Result r;
    r.status = runCommand(command, &r.out);
    return r;
}

/// The sum of the colour channels over a coarse grid of a PNG: 0 for a black picture, -1 when
/// the file cannot be read.
long brightness(const std::string& path, int* width = nullptr, int* height = nullptr) {
    SDL_Surface* shot = IMG_Load(path.c_str());
    if (!shot) return -1;
    // Fixes the byte order to red, green, blue, alpha whatever format the PNG was loaded in, so
    // the offsets below hold.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(shot, SDL_PIXELFORMAT_RGBA32, 0);
    long sum = 0;
    for (int y = 0; y < rgba->h; y += 16)
        for (int x = 0; x < rgba->w; x += 16) {
            // Rows are stepped by pitch, not by width times 4, because a surface may pad its rows.
            // A 640x360 picture gives 40 columns by 23 rows, 920 samples.
            const uint8_t* p = static_cast<uint8_t*>(rgba->pixels) + y * rgba->pitch + x * 4;
            sum += p[0] + p[1] + p[2];
        }
    // Sizes are written only after a successful load; on failure the caller's own values stay,
    // which is why callers start them at 0.
    if (width) *width = rgba->w;
    if (height) *height = rgba->h;
    SDL_FreeSurface(rgba);
    SDL_FreeSurface(shot);
    return sum;
}

TEST(Program, HeadlessRunWritesScreenshotDumpAndLanguage) {
    TempDir dir;
    Result r = run("--headless --frames 3 --seed 5 --size 640x360 --language en --save-dir " + dir.path() +
                   " --screenshot " + (dir / "shot.png") + " --dump " + (dir / "state.json"));
    ASSERT_EQ(r.status, 0) << r.out;
    int w = 0, h = 0;
    EXPECT_GT(brightness(dir / "shot.png", &w, &h), 0) << "the last frame is drawn for the screenshot";
    EXPECT_EQ(w, 640);
    EXPECT_EQ(h, 360);
    nlohmann::json state = nlohmann::json::parse(dir.read("state.json"));
    EXPECT_EQ(state["frame"], 3);
    EXPECT_TRUE(state.contains("controls"));
    EXPECT_TRUE(state.contains("music"));
    // The file reader is one instance shared by the whole test process, so it is pointed at this
    // test's folder before reading.
    engine::FileUtils::getInstance()->setWritablePath(dir.path());
    engine::DataMap globals = engine::FileUtils::getInstance()->getValueMapFromFile(dir / "global_value.xml");
    EXPECT_EQ(engine::lookup(globals, "lau").asInt(), 1);
    // The type is checked besides the value, so that the language is known to be stored as a
    // number.
    EXPECT_EQ(engine::lookup(globals, "lan").getType(), engine::DataValue::Type::INTEGER);
    EXPECT_EQ(engine::lookup(globals, "lan").asInt(), 0);
}

TEST(Program, LanguageOptionSetsADamagedGlobalFileAsideInsteadOfOverwritingIt) {
    TempDir dir;
    // The file breaks off after a key, with no value and no closing tags, so it cannot be parsed
    // as a whole.
    const std::string damaged = "<?xml version=\"1.0\"?><plist><dict><key>msc</key>";
    dir.put("global_value.xml", damaged);
    Result r = run("--headless --frames 1 --language en --save-dir " + dir.path());
    ASSERT_EQ(r.status, 0) << r.out;
    ASSERT_TRUE(dir.has("global_value.xml.corrupt")) << r.out;
    EXPECT_EQ(dir.read("global_value.xml.corrupt"), damaged) << "the player's bytes are kept";
    engine::FileUtils::getInstance()->setWritablePath(dir.path());
    engine::DataMap globals = engine::FileUtils::getInstance()->getValueMapFromFile(dir / "global_value.xml");
    EXPECT_EQ(engine::lookup(globals, "lau").asInt(), 1);
    EXPECT_EQ(engine::lookup(globals, "lan").asInt(), 0);
    EXPECT_EQ(engine::lookup(globals, "msc").asInt(), 1) << "the rest comes from the shipped defaults";
}

TEST(Program, ReplayRunsToItsLastFrameAndDumpsToStdout) {
    TempDir dir;
    // Each script line is a frame number, an action and its arguments; `#` starts a comment and
    // `dump -` writes to stdout. No --frames is given, so the script's last entry, at frame 9,
    // decides where the run ends.
    dir.put("run.txt", "# a picture, a touch, a picture\n0 screenshot " + (dir / "first.png") +
                           "\n2 tap 100 100\n5 screenshot " + (dir / "fifth.png") + "\n9 dump -\n");
    Result r = run("--headless --save-dir " + dir.path() + " --output-dir " + dir.path() + " --replay " +
                   (dir / "run.txt"));
    ASSERT_EQ(r.status, 0) << r.out;
    size_t brace = r.out.find('{');
    ASSERT_NE(brace, std::string::npos) << r.out;
    // Log lines share the captured text, so the JSON is cut out from the first brace to the last,
    // both included: braces at 10 and 50 give 50 - 10 + 1 = 41 characters. This needs output
    // without braces around the dump.
    nlohmann::json state = nlohmann::json::parse(r.out.substr(brace, r.out.rfind('}') - brace + 1));
    EXPECT_EQ(state["frame"], 9);
    EXPECT_GT(brightness(dir / "first.png"), 0)
        << "a screenshot before the first frame shows the first scene";
    EXPECT_GT(brightness(dir / "fifth.png"), 0);
}

// A recorded run replays to the same state: the recording carries the input by frame and the
// seed, so a bug report's file reproduces the run headless.
TEST(Program, RecordedRunReplaysToTheSameState) {
    TempDir first, second;
    // Covers a tap, a drag over ten frames and a key press. The last input is at frame 41 of 90,
    // which leaves 49 frames in which a difference between the runs could grow.
    first.put("input.txt",
              "5 tap 480 300\n20 down 100 100\n25 move 300 120\n30 up 300 120\n40 key escape down\n"
              "41 key escape up\n");
    Result a =
        run("--headless --frames 90 --seed 4242 --save-dir " + first.path() + " --replay " +
            (first / "input.txt") + " --record " + (first / "rec.txt") + " --dump " + (first / "a.json"));
    ASSERT_EQ(a.status, 0) << a.out;
    const std::string recording = first.read("rec.txt");
    EXPECT_NE(recording.find("# seed 4242\n"), std::string::npos) << recording;
    EXPECT_NE(recording.find("20 down 100 100\n"), std::string::npos) << recording;
    // No --seed here: it has to come from the recording. The fresh save folder keeps the first
    // run's saved files from influencing the second.
    Result b = run("--headless --frames 90 --save-dir " + second.path() + " --replay " + (first / "rec.txt") +
                   " --dump " + (second / "b.json"));
    ASSERT_EQ(b.status, 0) << b.out;
    // Parsed values are compared, so spacing and key order in the files do not matter.
    EXPECT_EQ(nlohmann::json::parse(first.read("a.json")), nlohmann::json::parse(second.read("b.json")));
}

// The real window, under a virtual X server: the same frames drawn through the window's
// renderer, read back for the screenshot, at the window's size.
TEST(Program, WindowedRunUnderAVirtualDisplay) {
    if (std::system("command -v xvfb-run > /dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
    TempDir dir;
    // Without --headless the game opens its window. The virtual screen, 1600x900, is larger than
    // the 1280x720 window, and -a picks a free display number so that parallel runs do not
    // collide.
    Result r =
        run("--frames 20 --size 1280x720 --save-dir " + dir.path() + " --screenshot " + (dir / "w.png") +
                " --dump " + (dir / "w.json"),
            // The X and D-Bus client libraries keep allocations to the end; a leak check
            // of a sanitizer build would count them as the game's.
            "SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -s '-screen 0 1600x900x24' ");
    ASSERT_EQ(r.status, 0) << r.out;
    int w = 0, h = 0;
    EXPECT_GT(brightness(dir / "w.png", &w, &h), 0) << "the window's frame is not black";
    EXPECT_EQ(w, 1280);
    EXPECT_EQ(h, 720);
    EXPECT_EQ(nlohmann::json::parse(dir.read("w.json"))["frame"], 20);
}

TEST(Program, MistakesExitWithStatusTwoOrOne) {
    TempDir dir;
    dir.put("bad.txt", "0 tap 1 2\n1 wiggle\n");
    dir.put("missing.txt", "1 tap-text No such button\n");
    // The joined paths rely on `/` binding tighter than `+`: the file's path is formed first and
    // the message text is appended to it. "wiggle" is on the script's second line, hence ":2:". A
    // button that is not found shows only while the game runs, hence status 1 there.
    const struct {
        std::string args;
        int status;
        std::string says;
    } cases[] = {
        {"--bogus", 2, "usage: duskfall"},
        {"--frames many", 2, "--frames"},
        {"--headless --replay " + (dir / "bad.txt"), 2, dir / "bad.txt" + ":2: unknown action \"wiggle\""},
        {"--headless --replay " + (dir / "nothing.txt"), 2, "cannot read the replay file"},
        {"--headless --save-dir " + dir.path() + " --replay " + (dir / "missing.txt"), 1, "No such button"},
        {"--help", 0, "--screenshot FILE"},
    };
    for (const auto& c : cases) {
        Result r = run(c.args);
        EXPECT_EQ(r.status, c.status) << c.args << "\n" << r.out;
        EXPECT_NE(r.out.find(c.says), std::string::npos) << c.args << "\n" << r.out;
    }
}

// The data folder is checked before a window opens and before anything is saved.
TEST(Program, ADataFolderWithoutTheGamesDataStopsTheStart) {
    // The save folder is separate from the one with the test's files, so that it can be checked
    // for being empty.
    TempDir dir, save;
    dir.put("empty/.keep", "");
    dir.put("file", "x");
    // Built by hand because run() would already pass the shipped assets folder.
    const std::string game =
        std::string(DUSKFALL_BINARY_DIR) + "/duskfall --headless --save-dir " + save.path();
    const struct {
        std::string args, says;
    } cases[] = {
        {"--assets " + (dir / "empty"),
         "no game data (globalValue.xml, independentValue.xml, script/event_list.xml) in"},
        {"--assets " + (dir / "missing"), "--assets " + (dir / "missing") + ": no such folder"},
        {"--assets " + (dir / "file"), "--assets " + (dir / "file") + ": not a folder"},
        {"--language en --assets " + (dir / "empty"), "no game data"},
    };
    for (const auto& c : cases) {
        Result r;
        r.status = runCommand(game + " " + c.args, &r.out);
        EXPECT_EQ(r.status, 1) << c.args << "\n" << r.out;
        EXPECT_NE(r.out.find(c.says), std::string::npos) << c.args << "\n" << r.out;
        EXPECT_TRUE(std::filesystem::is_empty(save.path())) << "nothing is saved: " << c.args;
    }
    // Without --assets the game looks in the working directory, beside itself and where it is installed.
    Result lost;
    // The program is copied into the empty folder and started there, so both the working directory
    // and the folder beside the program lack assets.
    lost.status = runCommand("cd " + (dir / "empty") + " && cp " + DUSKFALL_BINARY_DIR +
                                 "/duskfall . && ./duskfall --headless --save-dir " + save.path(),
                             &lost.out);
    EXPECT_EQ(lost.status, 1) << lost.out;
    EXPECT_NE(lost.out.find(dir / "empty/assets"), std::string::npos) << lost.out;
    EXPECT_TRUE(std::filesystem::is_empty(save.path()));
}

TEST(Program, RecordingsAndPicturesThatCannotBeWrittenFailTheRun) {
    TempDir dir;
    // Beside the folder, named after it: no other run writes there.
    const std::string escape =
        std::filesystem::path(dir.path()).parent_path().filename().string() + "-escape.json";
    // The dump aims one level above the output folder. The file name comes from the folder's own:
    // "/tmp/ab/" has the parent path "/tmp/ab", whose last part gives "ab-escape.json". This
    // depends on the trailing slash.
    dir.put("out.txt", "0 dump ../" + escape + "\n");
    // 11 bytes of frame and action plus 5000 of text make 5011, over the 4096 limit.
    dir.put("long.txt", "0 tap-text " + std::string(5000, 'x') + "\n");
    const std::string save = " --save-dir " + dir.path();
    // Replay files and output folders are refused up front with 2, failed writes end with 1.
    // /dev/zero never ends, so reading must stop at the limit by itself. /dev/full opens normally
    // and fails only when bytes reach it, so the error has to be noticed at writing or closing.
    const struct {
        std::string args;
        int status;
        std::string says;
    } cases[] = {
        {"--headless --replay " + dir.path(), 2, "cannot read the replay file (a folder)"},
        {"--headless --replay /dev/zero", 2, "cannot read the replay file (larger than 64 MiB)"},
        {"--headless --replay " + (dir / "long.txt"), 2, dir / "long.txt:1: a line longer than 4096 bytes"},
        {"--headless --replay " + (dir / "out.txt") + " --output-dir " + dir.path(), 2,
         dir / "out.txt:1: dump ../" + escape + " is outside"},
        {"--headless --replay " + (dir / "out.txt") + " --output-dir " + (dir / "none"), 2, "not a folder"},
        {"--headless --screenshot /dev/full" + save, 1,
         "cannot write screenshot /dev/full: No space left on device"},
        {"--headless --dump /dev/full" + save, 1, "cannot write the dump /dev/full: No space left on device"},
        {"--headless --record /dev/full" + save, 1,
         "cannot write the recording /dev/full: No space left on device"},
        {"--headless --screenshot " + dir.path() + save, 1, "cannot write screenshot " + dir.path()},
    };
    for (const auto& c : cases) {
        Result r = run(c.args);
        EXPECT_EQ(r.status, c.status) << c.args << "\n" << r.out;
        EXPECT_NE(r.out.find(c.says), std::string::npos) << c.args << "\n" << r.out;
    }
    // Checked after all the cases, since a message alone would not prove that nothing was written.
    EXPECT_FALSE(std::filesystem::exists(dir / ("../" + escape)));
}

}  // namespace
