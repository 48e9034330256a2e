// Save files damaged in every way we could think of: each one is either read (it still holds a
// dictionary) or kept aside as "<name>.corrupt" byte for byte before the slot starts afresh;
// none crashes the game and none loses the player's bytes.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "SaveFixture.h"
#include "support/FaultyFileLayer.h"

namespace {

enum class Outcome { Read, KeptAside };

std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

struct Damage {
    std::string label;
    std::string bytes;
    Outcome expected;
};

// `good` is an intact file, `oddKinds` a dictionary whose values are of unexpected kinds.
std::vector<Damage> damages(const std::string& good, const std::string& oddKinds) {
    const size_t n = good.size();
    const size_t closing = good.rfind("</plist>");
    std::string nested;
    for (int i = 0; i < 300; ++i) nested += "<dict><key>k</key>";
    return {
        {"intact", good, Outcome::Read},
        {"empty", "", Outcome::KeptAside},
        {"one byte", good.substr(0, 1), Outcome::KeptAside},
        {"cut in the declaration", good.substr(0, 20), Outcome::KeptAside},
        {"cut after the doctype", good.substr(0, good.find("<plist")), Outcome::KeptAside},
        {"cut in half", good.substr(0, n / 2), Outcome::KeptAside},
        {"cut before the closing tag", good.substr(0, closing), Outcome::KeptAside},
        {"cut inside the closing tag", good.substr(0, closing + 4), Outcome::KeptAside},
        {"last newline lost", good.substr(0, n - 1), Outcome::Read},
        {"all NUL bytes", std::string(n, '\0'), Outcome::KeptAside},
        // A file system may grow a file and lose the data: a NUL run after a whole document.
        {"NUL tail after a whole document", good + std::string(4096, '\0'), Outcome::Read},
        {"NUL tail, then more bytes", good + std::string(64, '\0') + "<x/>", Outcome::KeptAside},
        {"a NUL in the middle", std::string(good).replace(n / 2, 1, 1, '\0'), Outcome::KeptAside},
        {"a NUL block over the end", good.substr(0, n - 40) + std::string(40, '\0'), Outcome::KeptAside},
        {"garbage tail", good + "\x9c\xff<junk", Outcome::KeptAside},
        {"a second document after the first", good + good, Outcome::KeptAside},
        {"a second root element", good + "<plist><dict/></plist>", Outcome::KeptAside},
        {"text after the root", good + "hello", Outcome::KeptAside},
        {"UTF-8 byte order mark", "\xEF\xBB\xBF" + good, Outcome::Read},
        {"CRLF line ends",
         [&] {
             std::string s;
             for (char c : good) s += c == '\n' ? std::string("\r\n") : std::string(1, c);
             return s;
         }(),
         Outcome::Read},
        {"an empty dictionary", "<plist><dict/></plist>", Outcome::Read},
        {"an undeclared entity", "<plist><dict><key>k</key><string>&nbsp;</string></dict></plist>",
         Outcome::KeptAside},
        {"root is a list", engine::Plist::serialize(engine::DataValue(engine::DataList{1, 2})),
         Outcome::KeptAside},
        {"root is a string", engine::Plist::serialize(engine::DataValue("basic")), Outcome::KeptAside},
        {"root is an integer", "<plist><integer>3</integer></plist>", Outcome::KeptAside},
        {"empty plist element", "<plist/>", Outcome::KeptAside},
        {"binary property list", std::string("bplist00\xd1\x01\x02", 11), Outcome::KeptAside},
        {"JSON", R"({"basic": {"case": 2}})", Outcome::KeptAside},
        {"another XML document", "<html><body>save</body></html>", Outcome::KeptAside},
        {"an entity declaration",
         "<!DOCTYPE plist [<!ENTITY x \"case\">]><plist><dict><key>&x;</key>"
         "<integer>1</integer></dict></plist>",
         Outcome::KeptAside},
        {"an external entity",
         "<!DOCTYPE plist [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>"
         "<plist><dict><key>k</key><string>&x;</string></dict></plist>",
         Outcome::KeptAside},
        {"nesting past the limit", "<plist>" + nested + "</plist>", Outcome::KeptAside},
        {"a key without a value", "<plist><dict><key>basic</key></dict></plist>", Outcome::KeptAside},
        {"values of unexpected kinds", oddKinds, Outcome::Read},
        // Every reader takes UTF-8 only: the file is damaged, as for any XML reader.
        {"invalid UTF-8 in a string",
         "<plist><dict><key>lau</key><integer>1</integer><key>k</key><string>\xc3\x28</string></dict></"
         "plist>",
         Outcome::KeptAside},
        {"a NUL character reference", "<plist><dict><key>k</key><string>a&#0;b</string></dict></plist>",
         Outcome::KeptAside},
    };
}

class DamagedSaveTest : public saves::SaveFixture {};

}  // namespace

TEST_F(DamagedSaveTest, EveryDamagedSaveIsReadOrKeptAside) {
    const std::vector<std::string> files{DataManager::getSlotFileName(3), "global_value.xml"};
    // The global file names the language, or the game would rightly write its choice into it.
    const std::vector<Damage> table[2] = {
        damages(saves::plistOf(saves::contents(2, 1)),
                "<plist><dict><key>basic</key><string>x</string><key>stuff</key><integer>4</integer>"
                "<key>event</key><array><dict/></array></dict></plist>"),
        damages(saves::plistOf(saves::contents(6, 1)),
                "<plist><dict><key>lau</key><real>1.5</real><key>lan</key><string>x</string>"
                "<key>msc</key><dict/></dict></plist>")};
    std::printf("%-40s %-12s %s\n", "damage", "slot 3", "global");
    int round = 0;
    for (size_t row = 0; row < table[0].size(); ++row) {
        std::string shown[2];
        for (size_t which = 0; which < files.size(); ++which) {
            const Damage& d = table[which][row];
            SCOPED_TRACE(d.label + " in " + files[which]);
            const std::string folder = dir_ / ("save" + std::to_string(++round) + "/");
            std::filesystem::create_directories(folder);
            std::ofstream(folder + files[which], std::ios::binary) << d.bytes;
            useSaveFolder(folder);  // reads the global file
            DataManager* data = DataManager::getInstance();
            data->setCurData(3);
            data->getIndependentValueFromFile();
            // Whatever was read, the game can ask its questions of it.
            data->getIndependentValue("basic", "case");
            data->getIndependentStringValue("basic", "scene");
            data->isConfirmed({"basic_case:2", "stuff_wine_label:1"});
            data->setIndependentValue("basic", "hour", 9);
            data->getGlobalValue("lan");

            const std::string path = folder + files[which];
            const bool aside = std::filesystem::exists(path + ".corrupt");
            if (aside) {
                EXPECT_TRUE(slurp(path + ".corrupt") == d.bytes) << "the damaged bytes are kept";
                engine::DataMap fresh;
                EXPECT_TRUE(files_->readValueMapFromFile(path, &fresh)) << "the file starts afresh";
            } else if (which == 1 && d.bytes.find("<key>lau</key>") == std::string::npos) {
                // A global file without the language choice gets it written in at the start.
                engine::DataMap now;
                EXPECT_TRUE(files_->readValueMapFromFile(path, &now));
                EXPECT_EQ(engine::lookup(now, "lau").asInt(), 1);
            } else {
                EXPECT_TRUE(slurp(path) == d.bytes) << "a save that was read is left as it is";
            }
            EXPECT_EQ(aside ? Outcome::KeptAside : Outcome::Read, d.expected);
            shown[which] = aside ? "kept aside" : "read";
        }
        std::printf("%-40s %-12s %s\n", table[0][row].label.c_str(), shown[0].c_str(), shown[1].c_str());
    }
}

// A folder standing where a save belongs cannot be read, moved or replaced: the game plays on
// from the defaults and leaves it alone.
TEST_F(DamagedSaveTest, AFolderInPlaceOfASaveIsLeftAlone) {
    const std::string folder = dir_ / "blocked/";
    std::filesystem::create_directories(folder + "global_value.xml");
    std::filesystem::create_directories(folder + DataManager::getSlotFileName(1));
    useSaveFolder(folder);
    DataManager* data = DataManager::getInstance();
    data->setCurData(1);
    data->getIndependentValueFromFile();
    EXPECT_EQ(data->getIndependentStringValue("basic", "scene"), "police_station");
    data->setGlobalValue("msc", 0);
    data->writeIndependentValueToFile();
    EXPECT_TRUE(std::filesystem::is_directory(folder + "global_value.xml"));
    EXPECT_TRUE(std::filesystem::is_directory(folder + DataManager::getSlotFileName(1)));
    EXPECT_TRUE(saves::strayTemps(folder).empty());
}

// A damaged save that cannot be moved aside (every name for a copy taken, or the rename refused)
// stays where it is, byte for byte: no earlier copy is replaced, the game plays on from the
// defaults, the player is told, and no later save of any kind writes over it in this run.
TEST_F(DamagedSaveTest, ADamagedSaveThatCannotBeMovedAsideIsNeverWrittenOver) {
    const std::string damaged = "<plist><dict>";
    for (const bool namesTaken : {true, false}) {
        SCOPED_TRACE(namesTaken ? "every .corrupt name taken" : "the rename refused");
        const std::string folder = dir_ / (namesTaken ? "full/" : "refused/");
        const std::string slot = folder + DataManager::getSlotFileName(2);
        std::filesystem::create_directories(folder);
        if (namesTaken) {
            std::ofstream(slot + ".corrupt") << "first";
            for (int n = 2; n < 1000; ++n)
                std::ofstream(slot + ".corrupt." + std::to_string(n)) << "copy " << n;
        }
        std::ofstream(slot, std::ios::binary) << damaged;
        useSaveFolder(folder);
        DataManager* data = DataManager::getInstance();
        FaultyFileLayer refuse(FaultyFileLayer::Call::Rename, EACCES);
        if (!namesTaken) files_->setFileLayer(&refuse);
        data->setCurData(2);
        told_.clear();
        EXPECT_FALSE(data->getIndependentValueFromFile());
        files_->setFileLayer(nullptr);
        EXPECT_EQ(slurp(slot), damaged);
        EXPECT_EQ(data->getIndependentStringValue("basic", "scene"), "police_station");
        EXPECT_EQ(told_, std::vector<std::string>{says({"disk_damaged"})});

        data->setIndependentValue("basic", "case", 4);
        EXPECT_FALSE(data->writeIndependentValueToFile());
        data->setCurData(1);
        ASSERT_TRUE(data->getIndependentValueFromFile());
        EXPECT_FALSE(data->writeIndependentValueToSlot(2));
        EXPECT_EQ(slurp(slot), damaged) << "never written over";
        if (namesTaken) {
            EXPECT_EQ(slurp(slot + ".corrupt.999"), "copy 999");
            EXPECT_FALSE(std::filesystem::exists(slot + ".corrupt.1000"));
        } else {
            EXPECT_FALSE(std::filesystem::exists(slot + ".corrupt"));
        }

        // Deleting it is the player's own choice, and the slot then starts afresh.
        EXPECT_TRUE(data->removeSlotFile(2));
        EXPECT_TRUE(data->writeIndependentValueToSlot(2));
        EXPECT_NE(slurp(slot), damaged);
    }
}

// A damaged save is kept aside and the player hears of it.
TEST_F(DamagedSaveTest, ASaveSetAsideIsTold) {
    const std::string folder = dir_ / "aside/";
    std::filesystem::create_directories(folder);
    std::ofstream(folder + DataManager::getSlotFileName(6), std::ios::binary) << "<plist><dict>";
    useSaveFolder(folder);
    DataManager* data = DataManager::getInstance();
    data->setCurData(6);
    told_.clear();
    EXPECT_TRUE(data->getIndependentValueFromFile());
    EXPECT_TRUE(std::filesystem::exists(folder + DataManager::getSlotFileName(6) + ".corrupt"));
    EXPECT_EQ(told_, std::vector<std::string>{says({"disk_set_aside"})});
}
