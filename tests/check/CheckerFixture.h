// The checker's tests run on a copy of a small clean data set (fixtures/clean) of their own, into
// which each test puts its faults.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "ContentChecker.h"
#include "engine/files/Plist.h"

inline std::string describe(const std::vector<ContentProblem>& problems) {
    std::string out;
    for (const auto& p : problems) out += "  " + p.file + " | " + p.key + " | " + p.message + "\n";
    return out;
}

class ContentCheckerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fresh folder of our own: other checkouts may run these tests at the same time.
        std::string pattern = (std::filesystem::temp_directory_path() / "duskfall_check_XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        std::filesystem::copy(std::filesystem::path(DUSKFALL_TEST_DIR) / "fixtures" / "clean", dir_,
                              std::filesystem::copy_options::recursive);
        // The staged font is too big to keep a copy of among the fixtures.
        std::filesystem::create_directories(dir_ / "fonts");
        std::filesystem::copy_file(std::filesystem::path(DUSKFALL_SOURCE_DIR) / "assets/fonts/black.ttf",
                                   dir_ / "fonts/black.ttf");
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    void edit(const std::string& rel, const std::function<void(engine::DataValue&)>& change) {
        std::ifstream in(dir_ / rel, std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        engine::DataValue value;
        ASSERT_TRUE(engine::Plist::parse(text, &value)) << rel;
        change(value);
        std::ofstream(dir_ / rel, std::ios::binary | std::ios::trunc) << engine::Plist::serialize(value);
    }
    void remove(const std::string& rel) { ASSERT_TRUE(std::filesystem::remove(dir_ / rel)) << rel; }
    void write(const std::string& rel, const std::string& bytes) {
        std::ofstream(dir_ / rel, std::ios::binary | std::ios::trunc) << bytes;
    }
    void cut(const std::string& rel, uintmax_t size) { std::filesystem::resize_file(dir_ / rel, size); }
    /// The start of a valid PNG of 30000 x 30000 pixels: its header is all the checker reads.
    static std::string giantPngHeader() {
        const std::string side("\x00\x00\x75\x30", 4);
        return std::string("\x89PNG\r\n\x1a\n\x00\x00\x00\x0dIHDR", 16) + side + side +
               std::string("\x08\x06\x00\x00\x00", 5);
    }
    std::vector<ContentProblem> check() { return ContentChecker(dir_.string()).run(); }

    std::filesystem::path dir_;
};
