// The replay file grammar: what each action reads as, the errors with their line numbers, and
// recordings reading back as written.
#include <gtest/gtest.h>

#include <filesystem>

#include "data/TempDir.h"
#include "engine/automation/ReplayScript.h"

using namespace engine;

namespace {

TEST(ReplayScript, ReadsEveryAction) {
    const std::string text =
        "# a comment, then a blank line\n"
        "\n"
        "0 tap 480 270\n"
        "  3 down 10.5 -2\n"
        "3 move 20 30\n"
        "4 up 20 30\n"
        "10 key space down\n"
        "11 key a up\n"
        "11 button dpleft down\n"
        "12 tap-text Start the game\n"
        "12 screenshot out/shot 1.png\n"
        "20 dump -\r\n";
    std::vector<ReplayAction> a;
    std::string error;
    ASSERT_TRUE(ReplayScript::parse(text, "run.txt", &a, &error)) << error;
    // An assertion rather than an expectation, because the checks below index up to a[9].
    ASSERT_EQ(a.size(), 10u);
    EXPECT_EQ(a[0].kind, ReplayAction::Kind::TAP);
    EXPECT_EQ(a[0].point, Vec2(480, 270));
    EXPECT_EQ(a[0].line, 3);
    EXPECT_EQ(a[1].kind, ReplayAction::Kind::DOWN);
    EXPECT_EQ(a[1].frame, 3u);
    // Coordinates may be fractional or negative; nothing clamps them to the screen at this stage.
    EXPECT_EQ(a[1].point, Vec2(10.5f, -2));
    EXPECT_EQ(a[2].kind, ReplayAction::Kind::MOVE);
    EXPECT_EQ(a[3].kind, ReplayAction::Kind::UP);
    EXPECT_EQ(a[4].kind, ReplayAction::Kind::KEY);
    EXPECT_EQ(a[4].text, "space");
    EXPECT_TRUE(a[4].keyDown);
    EXPECT_FALSE(a[5].keyDown);
    EXPECT_EQ(a[6].kind, ReplayAction::Kind::BUTTON);
    EXPECT_EQ(a[6].text, "dpleft");
    EXPECT_TRUE(a[6].keyDown);
    EXPECT_EQ(a[7].kind, ReplayAction::Kind::TAP_TEXT);
    EXPECT_EQ(a[7].text, "Start the game") << "the title is the rest of the line";
    EXPECT_EQ(a[8].kind, ReplayAction::Kind::SCREENSHOT);
    EXPECT_EQ(a[8].text, "out/shot 1.png");
    EXPECT_EQ(a[9].kind, ReplayAction::Kind::DUMP);
    // The line ends in \r\n, so this also proves that the carriage return is not kept as part of
    // the file name.
    EXPECT_EQ(a[9].text, "-");
    EXPECT_EQ(a[9].frame, 20u);
}

TEST(ReplayScript, MalformedLinesNameTheFileLineAndReason) {
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"0 tap 1 2\nx tap 1 2\n", "f.txt:2: frame \"x\" is not a frame number"},
        {"-1 tap 1 2\n", "f.txt:1: frame \"-1\" is not a frame number"},
        {"5\n", "f.txt:1: no action after the frame number"},
        {"5 jump 1 2\n", "f.txt:1: unknown action \"jump\""},
        {"5 tap 1\n", "f.txt:1: tap needs two numbers X Y"},
        {"5 move one 2\n", "f.txt:1: move needs two numbers X Y"},
        {"5 down 1 2 3\n", "f.txt:1: unexpected \"3\" after down X Y"},
        {"5 key\n", "f.txt:1: key needs a key name"},
        {"5 key a pressed\n", "f.txt:1: key needs \"down\" or \"up\" after the name"},
        {"5 button guide down\n", "f.txt:1: \"guide\" is not a controller button with a key"},
        {"5 button a held\n", "f.txt:1: button needs \"down\" or \"up\" after the name"},
        {"5 tap-text\n", "f.txt:1: tap-text needs a title"},
        {"5 screenshot\n", "f.txt:1: screenshot needs a file"},
        {"# ok\n9 tap 1 2\n3 tap 1 2\n", "f.txt:3: frame 3 comes after frame 9"},
        {"5 tap nan 2\n", "f.txt:1: tap needs two numbers X Y"},
        {"0 tap 1 2\n1 tap-text \xc3\x28\n", "f.txt:2: text that is not UTF-8"},
    };
    for (const auto& c : cases) {
        std::vector<ReplayAction> a;
        std::string error;
        EXPECT_FALSE(ReplayScript::parse(c.text, "f.txt", &a, &error)) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
        // Holds even where a good line came first, as in the first case: a failed parse hands back
        // no partial list.
        EXPECT_TRUE(a.empty());
    }
}

TEST(ReplayScript, LinesAndFilesAreBounded) {
    std::vector<ReplayAction> a;
    std::string error;
    // The prefix adds 11 bytes to kMaxLineBytes, so the line is too long whatever the constant is.
    const std::string longLine = "0 tap-text " + std::string(ReplayScript::kMaxLineBytes, 'x') + "\n";
    EXPECT_FALSE(ReplayScript::parse("# fine\n" + longLine, "f.txt", &a, &error));
    // The limit is spelled out here as a number, so changing kMaxLineBytes means changing this
    // text. The accepted line below has 4011 bytes without its newline and must stay under the
    // limit.
    EXPECT_EQ(error, "f.txt:2: a line longer than 4096 bytes");
    EXPECT_TRUE(ReplayScript::parse("0 tap-text " + std::string(4000, 'x') + "\n", "f.txt", &a, &error))
        << error;
}

TEST(ReplayScript, AFileThatCannotBeReadIsAnError) {
    TempDir dir;
    // Only a part of each message is compared. /dev/zero has no end, so load can return its error
    // only by stopping at a bound instead of reading until the data runs out.
    const struct {
        std::string path, says;
    } cases[] = {
        {"/nonexistent/replay.txt", "/nonexistent/replay.txt: cannot read the replay file"},
        {dir.path(), "(a folder)"},
        {"/dev/zero", "(larger than 64 MiB)"},
    };
    for (const auto& c : cases) {
        std::vector<ReplayAction> a;
        std::string error;
        EXPECT_FALSE(ReplayScript::load(c.path, &a, &error)) << c.path;
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
}

// A recording from a bug report may write its screenshots and dumps only in the folder given.
TEST(ReplayScript, ScreenshotsAndDumpsStayInTheirFolder) {
    TempDir dir;
    std::filesystem::create_directories(dir / "run/shots");
    // Makes run/out/h.png look inside the folder by its spelling while it really leads to
    // /tmp/h.png, so comparing path text alone would not refuse it.
    std::filesystem::create_symlink("/tmp", dir / "run/out");
    std::filesystem::create_symlink("/dev/null", dir / "run/disk.json");
    const std::string run = dir / "run";
    // Relative names are taken from the run folder, and ".." is judged by where it ends:
    // shots/../b.png stays inside as run/b.png, whereas shots/../../e.png climbs one level above.
    // An absolute path is accepted if it lies inside, and "-" passes unchanged.
    const struct {
        std::string line;
        std::string written;  // "" when refused
    } cases[] = {
        {"1 dump state.json", run + "/state.json"},
        {"1 screenshot shots/a.png", run + "/shots/a.png"},
        {"1 screenshot ./shots/../b.png", run + "/b.png"},
        {"1 dump " + run + "/c.json", run + "/c.json"},
        {"1 dump -", "-"},
        {"1 dump ../d.json", ""},
        {"1 screenshot shots/../../e.png", ""},
        {"1 dump /etc/f.json", ""},
        {"1 dump " + dir.path() + "g.json", ""},
        {"1 screenshot out/h.png", ""},  // through a link out of the folder
        {"1 dump disk.json", ""},        // a link to a device
        {"1 dump .", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        std::vector<ReplayAction> a;
        std::string error;
        ASSERT_TRUE(ReplayScript::parse("0 tap 1 1\n" + c.line + "\n", "r.txt", &a, &error)) << error;
        // Parsing accepts every one of these paths; the refusal comes from this separate step,
        // which on success rewrites the action's text in place to the full path.
        EXPECT_EQ(ReplayScript::confineOutputs(&a, "r.txt", run, &error), !c.written.empty());
        if (c.written.empty()) {
            // rfind with position 0 can match only at the start, so this tests the prefix.
            EXPECT_EQ(error.rfind("r.txt:2: ", 0), 0u) << error;
            EXPECT_NE(error.find("outside " + run), std::string::npos) << error;
        } else {
            EXPECT_EQ(a[1].text, c.written);
        }
    }
}

TEST(ReplayScript, FormattedActionsReadBackTheSame) {
    // The frames never decrease (7, 8, 9, 9, 30, 31) because parse refuses a frame lower than the
    // one before; equal frames are allowed. Fields that an action does not use hold the values
    // parse leaves in them, such as keyDown true for a move, since all are compared below.
    std::vector<ReplayAction> original(6);
    // Neither 123.456789f nor 0.1f is a short decimal in binary, so format must print enough
    // digits to restore the same float; nine significant digits always suffice.
    original[0] = {7, ReplayAction::Kind::DOWN, Vec2(123.456789f, 0.1f), "", true, 0};
    original[1] = {8, ReplayAction::Kind::MOVE, Vec2(-3.25f, 539.999f), "", true, 0};
    original[2] = {9, ReplayAction::Kind::UP, Vec2(1e-3f, 2), "", true, 0};
    original[3] = {9, ReplayAction::Kind::KEY, Vec2(), "escape", false, 0};
    original[4] = {30, ReplayAction::Kind::TAP_TEXT, Vec2(), "继续", true, 0};
    original[5] = {31, ReplayAction::Kind::BUTTON, Vec2(), "start", false, 0};
    std::string text;
    // format returns the line without its newline, so the writer of a recording has to add it.
    for (const auto& a : original) text += ReplayScript::format(a) + "\n";
    std::vector<ReplayAction> back;
    std::string error;
    ASSERT_TRUE(ReplayScript::parse(text, "rec", &back, &error)) << error;
    ASSERT_EQ(back.size(), original.size());
    // The line field is left out of the comparison: the originals carry 0, while parse numbers
    // what it reads from 1.
    for (size_t i = 0; i < back.size(); ++i) {
        EXPECT_EQ(back[i].frame, original[i].frame);
        EXPECT_EQ(back[i].kind, original[i].kind);
        EXPECT_EQ(back[i].point, original[i].point) << "coordinates must survive exactly: " << text;
        EXPECT_EQ(back[i].text, original[i].text);
        EXPECT_EQ(back[i].keyDown, original[i].keyDown);
    }
}

}  // namespace
