// The duskfall-plist command, run as players and authors run it.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cmath>
#include <cstdio>
#include <filesystem>

#include "TempDir.h"
#include "engine/files/Plist.h"

using engine::DataList;
using engine::DataMap;
using engine::DataValue;

namespace {

// The tool is run from the build tree, so it has to be built before these tests can pass.
const std::string kTool = std::string(DUSKFALL_BINARY_DIR) + "/tools/plist/duskfall-plist";

// A status of -1 means the command did not end by itself, for instance because a signal killed it;
// no exit status of the tool can be -1.
struct ToolRun {
    int status = -1;
    std::string out, err;
};

// Runs the tool through the shell with both streams sent to files in dir. Those two files are
// overwritten by the next call, so their text is copied into the result. The arguments are pasted
// in unquoted, and the shell splits them at blanks.
ToolRun run(const TempDir& dir, const std::string& arguments) {
    ToolRun r;
    std::string command = kTool + " " + arguments + " >" + (dir / "out") + " 2>" + (dir / "err");
    int raw = std::system(command.c_str());
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.out = dir.read("out");
    r.err = dir.read("err");
    return r;
}

// Puts depth brackets on each side, so nested(2, "1") is "[[1]]", where the integer is on level 3.
std::string nested(int depth, const std::string& inside) {
    return std::string(size_t(depth), '[') + inside + std::string(size_t(depth), ']');
}

}  // namespace

// from-json writes exactly what the reader takes: as deep as it reads, and no deeper.
TEST(PlistTool, FromJsonNestsAsDeepAsTheReaderTakes) {
    TempDir dir;
    const int most = engine::Plist::kMaxDepth;
    // Scalars and objects use up a level as arrays do. With a limit of 256, an integer inside 255
    // arrays is on level 256 and passes, while one inside 256 arrays is refused; an object around
    // 255 arrays just fits.
    const struct {
        std::string json;
        bool written;
    } cases[] = {
        {nested(most, ""), true},
        {nested(most - 1, "1"), true},
        {nested(most, "1"), false},  // the integer lies one level deeper than the reader takes
        {nested(most + 1, ""), false},
        {"{\"a\": " + nested(most - 1, "") + "}", true},
        {"{\"a\": " + nested(most, "") + "}", false},
    };
    for (const auto& c : cases) {
        dir.put("in.json", c.json);
        ToolRun r = run(dir, "from-json " + (dir / "in.json"));
        // Only the first eight characters and the size are shown, since the full text is a long
        // row of brackets.
        SCOPED_TRACE(c.json.substr(0, 8) + "... " + std::to_string(c.json.size()) + " bytes");
        ASSERT_EQ(r.status, c.written ? 0 : 1) << r.err;
        if (!c.written) {
            // The number is spelled out in the expected message, so changing kMaxDepth means
            // changing this text too.
            EXPECT_NE(r.err.find("nesting deeper than 256 levels"), std::string::npos) << r.err;
            continue;
        }
        DataValue value;
        engine::PlistError error;
        EXPECT_TRUE(engine::Plist::parse(r.out, &value, &error)) << error.message;
    }
}

TEST(PlistTool, SaveToJsonAndBackKeepsTheValues) {
    ASSERT_TRUE(std::filesystem::exists(kTool)) << kTool;
    TempDir dir;
    // Picked for what JSON could lose: "007" must stay a string, -9000000000 does not fit 32 bits,
    // and an empty object must stay distinct from an empty list.
    DataValue save(DataMap{{"basic", DataMap{{"case", 2}, {"path", "scene/agora/market/"}, {"code", "007"}}},
                           {"stuff", DataMap{{"tea_tin", 1}}},
                           {"list", DataList{true, 0.25, -9000000000, "灯下案卷", DataMap{}, DataList{}}}});
    dir.put("slot.xml", engine::Plist::serialize(save));
    ToolRun json = run(dir, "to-json " + (dir / "slot.xml"));
    ASSERT_EQ(json.status, 0) << json.err;
    // The quotes show that the code went out as JSON text; a number would have dropped the zeros
    // before the way back began.
    EXPECT_NE(json.out.find("\"code\": \"007\""), std::string::npos) << json.out;
    dir.put("slot.json", json.out);
    ToolRun back = run(dir, "from-json " + (dir / "slot.json"));
    ASSERT_EQ(back.status, 0) << back.err;
    DataValue value;
    ASSERT_TRUE(engine::Plist::parse(back.out, &value));
    EXPECT_EQ(value, save);
}

TEST(PlistTool, BadInputIsReportedWithFileAndLine) {
    ASSERT_TRUE(std::filesystem::exists(kTool)) << kTool;
    TempDir dir;
    dir.put("bad.xml", "<plist>\n<dict>\n<key>case</key>\n<integer>x</integer>\n</dict>\n</plist>\n");
    dir.put("bad.json", "{\n  \"case\": 1,\n  \"path\": \n}\n");
    dir.put("null.json", "{\"follower\": null}");
    dir.put("huge.json", "{\"n\": 18446744073709551615}");
    dir.put("inf.xml", engine::Plist::serialize(DataMap{{"speeds", DataList{1.5, HUGE_VAL}}}));
    dir.put("beyond.json", "{\"n\": 1e400}");
    dir.put("low.json", "{\"n\": [-9223372036854775809]}");
    dir.put("high.json", "{\"n\": 9223372036854775808}");
    dir.put("nul.json", "{\"name\": \"a\\u0000b\"}");
    dir.put("bell.json", "{\"a\\u0007\": 1}");
    dir.put("surrogate.xml", "<plist><string>&#xD800;</string></plist>");
    dir.put("latin.xml", "<plist><string>caf\xe9</string></plist>");
    struct Case {
        std::string arguments;
        int status;
        std::string message;
    };
    // Status 1 means the input could not be used, 2 that the command line was wrong. /dev/zero
    // never ends, so those cases pass only if the tool stops at its size limit while reading.
    const Case cases[] = {
        {"to-json " + (dir / "bad.xml"), 1, dir / "bad.xml:4: integer expected"},
        {"from-json " + (dir / "bad.json"), 1, "line 4"},
        {"from-json " + (dir / "null.json"), 1, "$.follower"},
        {"from-json " + (dir / "huge.json"), 1, "64 bits"},
        {"to-json " + (dir / "inf.xml"), 1, "$.speeds[1] has no JSON form"},
        {"to-json " + (dir / "absent.xml"), 1, "absent.xml: cannot be read"},
        {"from-json " + (dir / "beyond.json"), 1, "line 1: number overflow parsing '1e400'"},
        {"from-json " + (dir / "low.json"), 1, "the integer at $.n[0] does not fit 64 bits"},
        {"from-json " + (dir / "high.json"), 1, "the integer at $.n does not fit 64 bits"},
        {"from-json " + (dir / "nul.json"), 1, "the text at $.name holds U+0000"},
        {"from-json " + (dir / "bell.json"), 1, "the text at $ (a key) holds U+0007"},
        {"to-json " + (dir / "surrogate.xml"), 1, "surrogate.xml:1: a character reference"},
        {"to-json " + (dir / "latin.xml"), 1, "latin.xml:1: bytes that are not UTF-8"},
        {"to-json " + dir.path(), 1, "cannot be read (a folder)"},
        {"to-json /dev/zero", 1, "/dev/zero: cannot be read (larger than 64 MiB)"},
        {"from-json /dev/zero", 1, "/dev/zero: cannot be read (larger than 64 MiB)"},
        {"to-json", 2, "usage"},
        {"convert " + (dir / "bad.xml"), 2, "usage"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        ToolRun r = run(dir, c.arguments);
        EXPECT_EQ(r.status, c.status);
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        // A failed run must print nothing on standard output, so that someone redirecting it to a
        // file does not take half a document for a result.
        EXPECT_TRUE(r.out.empty()) << r.out;
    }
}
