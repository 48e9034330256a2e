// The command line: each option, both spellings of a value, and the mistakes that must be refused.
#include <gtest/gtest.h>

#include "app/CommandLine.h"

namespace {

// Hands argument lists straight to CommandLine::parse, which returns whether it accepted them and
// fills the options and an error text through pointers. Two tests read the fields back after
// accepted lists. The last one walks a table of refused lists and wants an error text for each.
TEST(CommandLine, ReadsEveryOption) {
    CommandLine c;
    std::string error;
    ASSERT_TRUE(CommandLine::parse(
        {"--assets",     "a",      "--save-dir=s", "--headless", "--frames",   "120",      "--size",
         "1280x720",     "--seed", "4294967295",   "--replay",   "r.txt",      "--record", "o.txt",
         "--screenshot", "x.png",  "--dump",       "-",          "--language", "zh",       "--watch"},
        &c, &error))
        << error;
    EXPECT_EQ(c.assets, "a");
    EXPECT_EQ(c.saveDir, "s");
    EXPECT_TRUE(c.headless);
    EXPECT_EQ(c.frames, 120);
    EXPECT_EQ(c.width, 1280);
    EXPECT_EQ(c.height, 720);
    EXPECT_TRUE(c.seedGiven);
    // The largest 32-bit unsigned value, 2^32 - 1, must survive unchanged; one more, 4294967296,
    // is in the refused table below.
    EXPECT_EQ(c.seed, 4294967295u);
    EXPECT_EQ(c.replay, "r.txt");
    EXPECT_EQ(c.record, "o.txt");
    EXPECT_EQ(c.screenshot, "x.png");
    EXPECT_EQ(c.dump, "-");
    EXPECT_EQ(c.language, 1);
    EXPECT_TRUE(c.watch);
    EXPECT_FALSE(c.help);
}

TEST(CommandLine, DefaultsWithoutOptions) {
    CommandLine c;
    std::string error;
    ASSERT_TRUE(CommandLine::parse({}, &c, &error));
    EXPECT_FALSE(c.headless);
    EXPECT_FALSE(c.watch);
    EXPECT_EQ(c.frames, -1);
    EXPECT_EQ(c.width, 960);
    EXPECT_EQ(c.height, 540);
    EXPECT_FALSE(c.seedGiven);
    // -1 means not chosen. It cannot be 0, because 0 is what "en" gives, while "zh" gives 1.
    EXPECT_EQ(c.language, -1);
    ASSERT_TRUE(CommandLine::parse({"--language=en", "--help"}, &c, &error));
    EXPECT_EQ(c.language, 0);
    EXPECT_TRUE(c.help);
}

TEST(CommandLine, RefusesWrongOptions) {
    const std::vector<std::vector<std::string>> wrong = {
        {"--bogus"},         {"game.sav"},
        {"--frames"},        {"--frames", "-3"},
        {"--frames", "1.5"}, {"--size", "960"},
        {"--size", "0x540"}, {"--size", "99999x10"},
        {"--size", "axb"},   {"--seed", "4294967296"},
        {"--seed", "-1"},    {"--language", "fr"},
        {"--headless=yes"},  {"--assets="},
        {"--dump"},
    };
    for (const auto& args : wrong) {
        // Both are fresh for each row, so an error text left by an earlier row cannot satisfy the
        // check.
        CommandLine c;
        std::string error;
        EXPECT_FALSE(CommandLine::parse(args, &c, &error)) << args[0];
        EXPECT_FALSE(error.empty());
    }
    EXPECT_NE(CommandLine::usage().find("--replay FILE"), std::string::npos);
}

}  // namespace
