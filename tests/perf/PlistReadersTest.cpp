// The single-pass property-list reader and the XML-parser reader give the same answer for every
// document: the same value when both read it, and the full reader's verdict (value or error with
// its line) whenever the single-pass one gives up.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/files/Plist.h"
#include "engine/files/PlistFastReader.h"

using engine::DataValue;
using engine::Plist;
using engine::PlistError;
using engine::PlistFastReader;

namespace {

// Binary mode keeps CR and NUL bytes as they are on disk, which matters when two readers are
// compared byte for byte. A file that cannot be opened gives an empty string, not an error.
std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

const char* kHead =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
    "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
    "<plist version=\"1.0\">\n";

std::string doc(const std::string& body) {
    return kHead + body + "\n</plist>\n";
}

// All the opening tags come before all the closing ones, so the arrays sit inside each other, not
// side by side: a depth of 2 gives <array><array></array></array>, and 0 gives an empty body.
std::string deepArrays(int depth) {
    std::string s;
    for (int i = 0; i < depth; ++i) s += "<array>";
    for (int i = 0; i < depth; ++i) s += "</array>";
    return s;
}

// The single-pass reader is called directly, not through Plist::parse, so a shipped file that it
// gives up on fails here even when the full reader could still read it.
TEST(PlistReadersTest, EveryShippedDataFileTakesTheSinglePassReaderAndReadsTheSame) {
    int files = 0;
    for (const auto& entry :
         std::filesystem::recursive_directory_iterator(std::string(DUSKFALL_SOURCE_DIR) + "/assets")) {
        // The match is exact and case-sensitive, so pictures, music and plain directories are
        // passed over.
        if (entry.path().extension() != ".xml") continue;
        const std::string text = readFile(entry.path());
        DataValue quick, full;
        // A file that either reader refuses ends the whole sweep, since there is nothing to
        // compare. A mere difference in value is noted below and the sweep goes on.
        ASSERT_TRUE(PlistFastReader::read(text.data(), text.size(), &quick)) << entry.path();
        ASSERT_TRUE(Plist::parseWithXmlParser(text.data(), text.size(), &full)) << entry.path();
        EXPECT_TRUE(quick == full) << entry.path();
        ++files;
    }
    // Without this count a tree holding no .xml files would pass, as the loop would check nothing.
    // At least 21 files must have been compared.
    EXPECT_GT(files, 20) << "the shipped data was not found";
}

TEST(PlistReadersTest, BothReadersAgreeOnOddAndBrokenDocuments) {
    // The table holds no expected results, as only agreement is tested; a new case needs just a
    // name and a text. The NUL case gives its length, 8 + 3 + 9 = 20 bytes, because the literal
    // would otherwise end at the NUL and leave only "<string>a". The out-of-range integer is one
    // more than the largest signed 64-bit value.
    const struct {
        const char* what;
        std::string text;
    } cases[] = {
        {"entities and references",
         doc("<string>a &amp; b &lt;c&gt; &quot;&apos; &#65;&#x4E2D;&#x1F600;</string>")},
        {"empty and blank strings", doc("<array><string/><string></string><string>  </string></array>")},
        {"reals and integers", doc("<array><real>-0.0</real><real>1.5e3</real><real>.5</"
                                   "real><integer>-9223372036854775808</integer>"
                                   "<integer> 42 </integer><integer>007</integer></array>")},
        {"hex and signed integers", doc("<array><integer>0x1F</integer><integer>+3</integer></array>")},
        {"integer out of range", doc("<integer>9223372036854775808</integer>")},
        {"a real that is not one", doc("<real>1.2.3</real>")},
        {"duplicate keys, last wins",
         doc("<dict><key>a</key><integer>1</integer><key>a</key><integer>2</integer></dict>")},
        {"empty key and empty containers", doc("<dict><key/><dict/><key>b</key><array/></dict>")},
        {"key without a value", doc("<dict><key>a</key></dict>")},
        {"booleans written long", doc("<array><true></true><false> </false><true/></array>")},
        {"comments between elements",
         doc("<!-- a --><dict><!-- b --><key>k</key><!-- c --><string>x</string></dict>")},
        {"a comment inside a string", doc("<string>a<!-- b -->c</string>")},
        {"a comment with a double dash", doc("<array><!-- a -- b --></array>")},
        {"CDATA", doc("<string><![CDATA[<raw> & text]]></string>")},
        {"CR line ends", std::string(kHead) + "<string>one\r\ntwo\rthree</string>\r\n</plist>\r\n"},
        {"a NUL byte", doc(std::string("<string>a\0b</string>", 20))},
        {"trailing NULs", doc("<string>x</string>") + std::string(4, '\0')},
        {"DOCTYPE with declarations",
         "<!DOCTYPE plist [<!ENTITY x \"y\">]><plist><string>&x;</string></plist>"},
        {"an unknown entity", doc("<string>&nbsp;</string>")},
        {"a NUL reference", doc("<string>&#0;</string>")},
        {"Latin-1 encoding",
         std::string(
             "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><plist><string>caf\xE9</string></plist>")},
        {"no declaration, bare plist", "<plist><dict><key>k</key><string>v</string></dict></plist>"},
        {"a bare dict as the root", "<dict><key>k</key><integer>1</integer></dict>"},
        {"text after the root", doc("<string>x</string>") + "tail"},
        {"two values in plist", doc("<string>x</string><string>y</string>")},
        {"an unknown element", doc("<thing/>")},
        {"an attribute on a value", doc("<string id=\"1\">x</string>")},
        {"stray text in an array", doc("<array>oops<string>x</string></array>")},
        {"cut short", std::string(kHead) + "<dict><key>a</key><string>b"},
        {"mismatched close", doc("<array><string>x</array></string>")},
        {"a key outside a dict", doc("<array><key>k</key></array>")},
        {"deep nesting", doc(deepArrays(300))},
        {"empty input", ""},
    };
    // Values and errors are declared inside the loop so that nothing left by one case can make the
    // next one agree. They are compared after failures too: both readers must leave equal values
    // behind, and equal error fields after a success.
    for (const auto& c : cases) {
        DataValue viaParse, viaXml;
        PlistError parseError, xmlError;
        const bool parsed = Plist::parse(c.text, &viaParse, &parseError);
        // Pointer and length are passed, not a C string, so the cases with NUL bytes reach the XML
        // reader whole.
        const bool xml = Plist::parseWithXmlParser(c.text.data(), c.text.size(), &viaXml, &xmlError);
        EXPECT_EQ(parsed, xml) << c.what;
        EXPECT_TRUE(viaParse == viaXml) << c.what;
        EXPECT_EQ(parseError.message, xmlError.message) << c.what;
        EXPECT_EQ(parseError.line, xmlError.line) << c.what;
    }
}

// The map covers each kind of value along with the characters that need care: quotes, angle
// brackets, an ampersand, a line break and Chinese text. 0.125 is a power of two, so it can be
// compared exactly without rounding getting in the way. The list ends in an empty map to cover an
// empty container inside another.
TEST(PlistReadersTest, TheSinglePassReaderReadsWhatTheWriterWrites) {
    engine::DataMap map;
    map["text"] = "Old Qiu said: \"the cask <3> was empty\" & left.\n宋山";
    map["count"] = int64_t(-42);
    map["ratio"] = 0.125;
    map["flag"] = true;
    map["list"] = engine::DataList{DataValue("a"), DataValue(1), DataValue(engine::DataMap{})};
    const std::string text = Plist::serialize(DataValue(map));
    DataValue quick;
    // Reading directly shows that the writer's own output stays within what the single-pass reader
    // accepts, without help from the full one.
    ASSERT_TRUE(PlistFastReader::read(text.data(), text.size(), &quick));
    EXPECT_TRUE(quick == DataValue(map));
}

}  // namespace
