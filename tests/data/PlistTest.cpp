// Property lists: round trips, what the reader accepts, what it rejects (with the line), and
// interoperability with Python's plistlib, a reader and writer we did not write.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "TempDir.h"
#include "engine/files/Plist.h"

using engine::DataList;
using engine::DataMap;
using engine::DataValue;
using engine::Plist;
using engine::PlistError;

namespace {

std::string doc(const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n" + body + "\n</plist>\n";
}

// Uses EXPECT because the ASSERT macros return without a value and cannot be used in a function
// that returns one. After a failed parse the value is null, so the caller's comparison normally
// fails as well and the message here gives the reason.
DataValue parsed(const std::string& text) {
    DataValue value;
    PlistError error;
    EXPECT_TRUE(Plist::parse(text, &value, &error)) << error.line << ": " << error.message << "\n" << text;
    return value;
}

// Every kind, the awkward strings, and the limits of integers and reals.
DataValue sampleTree() {
    // Values picked because they are easily damaged: "007" would lose its zeros if read as a
    // number, "  " would vanish if trimmed, and one third needs 17 significant digits to come back
    // exactly. 5e-324 is the smallest positive double and 1.7976931348623157e308 the largest
    // finite one.
    DataMap basic{{"case", 0},
                  {"zero_padded", "007"},
                  {"empty", ""},
                  {"blank", "  "},
                  {"markup", "a < b && c > \"d\" 'e'"},
                  {"lines", "one\ntwo\r\nthree\ttab"},
                  {"chinese", "宋山：灯下案卷 🏮"},
                  {"max", std::numeric_limits<int64_t>::max()},
                  {"min", std::numeric_limits<int64_t>::min()},
                  {"negative", -42},
                  {"third", 1.0 / 3.0},
                  {"tiny", 5e-324},
                  {"huge", 1.7976931348623157e308},
                  {"half", -0.5},
                  {"yes", true},
                  {"no", false}};
    // Covers empty containers next to filled ones, and a key with markup in it, since keys need
    // the same escaping as text.
    DataList list{1, "two", 3.5, DataMap{}, DataList{}, DataList{DataMap{{"k & <k>", "v"}}}};
    return DataValue(DataMap{{"basic", basic}, {"list", list}, {"", "empty key"}});
}

// The command returns 0 only if the shell finds python3 and the import works, so a Python without
// plistlib counts as absent too.
bool havePython() {
    return std::system("python3 -c 'import plistlib' >/dev/null 2>&1") == 0;
}

}  // namespace

TEST(Plist, RoundTripKeepsEveryValueAndKind) {
    DataValue tree = sampleTree();
    std::string text = Plist::serialize(tree);
    DataValue back = parsed(text);
    EXPECT_EQ(back, tree);
    // The kinds are checked by name in addition to the comparison above: "007" must still be a
    // string, and 0 an integer, not a real or a flag.
    const DataMap& basic = engine::lookup(back.asMap(), "basic").asMap();
    EXPECT_EQ(engine::lookup(basic, "zero_padded").getType(), DataValue::Type::STRING);
    EXPECT_EQ(engine::lookup(basic, "case").getType(), DataValue::Type::INTEGER);
    EXPECT_EQ(engine::lookup(basic, "third").getType(), DataValue::Type::DOUBLE);
    // UTF-8 is written as it is, not as character references.
    EXPECT_NE(text.find("宋山：灯下案卷 🏮"), std::string::npos);
    // A match at position 0 means the text begins with exactly this declaration and document type.
    EXPECT_EQ(text.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE plist", 0), 0u);
    // Writing is deterministic, so saves diff cleanly.
    EXPECT_EQ(Plist::serialize(back), text);
}

// What no XML document can hold is written as U+FFFD, so the file always reads back; a CR and
// a tab survive.
TEST(Plist, TextNoDocumentCanHoldIsWrittenAsAReplacementCharacter) {
    // Each bad byte becomes one replacement: \xc3 opens a two-byte character, but "(" cannot
    // continue it, so only \xc3 is replaced and "(" stays. U+FFFE and U+FFFF are well-formed
    // three-byte characters, so each gives one replacement, not three. The bell literal is split
    // because a hex escape takes in every hex digit after it, and the "e" of "esc" is one.
    const struct {
        const char* label;
        std::string text, back;
    } cases[] = {
        {"carriage return and tab", "cr\r\ttab", "cr\r\ttab"},
        {"control characters",
         "bell\x07"
         "esc\x1b",
         "bell\uFFFDesc\uFFFD"},
        {"a NUL", std::string("a\0b", 3), "a\uFFFDb"},
        {"bytes that are not UTF-8", "\xff\xfe ok \xc3\x28", "\uFFFD\uFFFD ok \uFFFD("},
        {"a surrogate half in UTF-8", "\xed\xa0\x80", "\uFFFD\uFFFD\uFFFD"},
        {"the two non-characters XML forbids", "\xef\xbf\xbe\xef\xbf\xbf", "\uFFFD\uFFFD"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // The same text serves as key and as value, so both ways of writing text are covered by
        // one case.
        const DataValue tree(DataMap{{c.text, c.text}});
        EXPECT_EQ(parsed(Plist::serialize(tree)), DataValue(DataMap{{c.back, c.back}}));
        // The check must name a problem exactly when writing would change the text; for the
        // carriage return and the tab it must say nothing.
        EXPECT_EQ(Plist::findUnwritableText(tree).empty(), c.text == c.back)
            << Plist::findUnwritableText(tree);
    }
    // The place is given as a path from the root "$": ".k" is the key and "[1]" the second
    // element, counted from zero.
    EXPECT_EQ(Plist::findUnwritableText(DataValue(DataMap{{"k", DataList{1, "a\x01"}}})),
              "the text at $.k[1] holds U+0001, which a property list cannot hold");
}

TEST(Plist, ReadsWhatAuthorsAndOtherToolsWrite) {
    struct Case {
        const char* label;
        std::string text;
        DataValue expected;
    };
    // Some forms are taken without being interpreted: a date stays text, and data stays in its
    // encoded letters, "AAEC", with only the layout around it removed. Blanks around numbers are
    // dropped, while blanks in a string are content. NUL bytes are accepted as padding after the
    // document; the rejection test shows one inside it is an error.
    const Case cases[] = {
        {"bare dict without <plist>", "<dict><key>a</key><integer>1</integer></dict>", DataMap{{"a", 1}}},
        {"integer with layout and sign",
         doc("<array><integer>\n  +12 </integer><integer>-0</integer></array>"), DataList{12, 0}},
        {"hexadecimal integer", doc("<integer>0x1F</integer>"), 31},
        {"reals of every spelling", doc("<array><real>1</real><real>-2.5e3</real><real> .5 </real></array>"),
         DataList{1.0, -2500.0, 0.5}},
        {"infinity", doc("<real>+infinity</real>"), std::numeric_limits<double>::infinity()},
        {"entities and character references",
         doc("<string>&lt;&amp;&gt;&quot;&apos;&#x5B8B;&#23665;</string>"), "<&>\"'宋山"},
        {"CDATA joins the text", doc("<string>a<![CDATA[<b>]]>c</string>"), "a<b>c"},
        {"blank string keeps its spaces", doc("<string>   </string>"), "   "},
        {"empty forms", doc("<array><string/><dict/><array/><dict>\n</dict></array>"),
         DataList{"", DataMap{}, DataList{}, DataMap{}}},
        {"date and data as text",
         doc("<array><date>2026-10-08T09:00:00Z</date><data>\n  AAEC\n</data></array>"),
         DataList{"2026-10-08T09:00:00Z", "AAEC"}},
        {"comments, doctype and blank lines",
         "<?xml version=\"1.0\"?>\n<!DOCTYPE plist SYSTEM \"x.dtd\">\n<!-- c -->\n<plist>\n<!-- c "
         "-->\n<dict>\n"
         "<!-- c --><key>k</key>\n\n<true/></dict></plist>",
         DataMap{{"k", true}}},
        {"byte order mark", "\xEF\xBB\xBF" + doc("<integer>1</integer>"), 1},
        {"NUL padding after the document", doc("<integer>1</integer>") + std::string(100, '\0'), 1},
        {"quotes and angle brackets in the doctype",
         "<!DOCTYPE plist PUBLIC \"-//x//y z//EN\" 'a[b>c'>\n<plist><true/></plist>", true},
        {"duplicate key keeps the last",
         doc("<dict><key>k</key><integer>1</integer><key>k</key><integer>2</integer></dict>"),
         DataMap{{"k", 2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // If parsing fails, parsed has already recorded the line and message, so this comparison
        // only needs to judge the value.
        EXPECT_EQ(parsed(c.text), c.expected);
    }
}

TEST(Plist, RejectsMalformedDocumentsWithTheirLine) {
    struct Case {
        const char* label;
        std::string text;
        int line;
    };
    const Case cases[] = {
        {"not XML", "<plist>\n<dict>\n<key>a</key>\n</plist>", 4},
        {"empty file", "", 1},
        {"integer with letters", doc("<dict>\n<key>n</key>\n<integer>12a</integer>\n</dict>"), 5},
        {"empty integer", doc("<integer></integer>"), 3},
        {"integer above 64 bits", doc("<integer>9223372036854775808</integer>"), 3},
        {"integer below 64 bits", doc("<integer>-9223372036854775809</integer>"), 3},
        {"integer with two signs", doc("<integer>--1</integer>"), 3},
        {"real that is not a number", doc("\n<real>1.2.3</real>"), 4},
        {"key without a value", doc("<dict>\n<key>lonely</key>\n</dict>"), 4},
        {"two keys in a row", doc("<dict><key>a</key>\n<key>b</key><true/></dict>"), 3},
        {"value without a key", doc("<dict>\n<integer>1</integer></dict>"), 4},
        {"unknown element", doc("<array>\n\n<number>1</number></array>"), 5},
        {"stray text in an array", doc("<array>\nhello<true/></array>"), 3},
        {"element inside a string", doc("<string>a<b/></string>"), 3},
        {"text inside true", doc("<true>yes</true>"), 3},
        {"plist with two values", doc("<true/>\n<false/>"), 4},
        {"plist with no value", "<plist>\n</plist>", 1},
        {"entity declaration", "<!DOCTYPE plist [\n<!ENTITY e \"x\">]>\n<plist><string>&e;</string></plist>",
         1},
        {"external entity",
         "<!DOCTYPE plist [<!ENTITY e SYSTEM \"file:///etc/passwd\">]><string>&e;</string>", 1},
        {"undeclared entity", doc("<string>\n&nbsp;</string>"), 4},
        {"reference to NUL", doc("<string>a&#0;</string>"), 3},
        {"reference to a control character", doc("\n<string>&#x7;</string>"), 4},
        {"reference to a lone surrogate", doc("<dict>\n<key>&#xD800;</key><true/></dict>"), 4},
        {"bytes that are not UTF-8", doc("<dict>\n<key>k</key>\n<string>\xc3\x28</string></dict>"), 5},
        {"a surrogate half in UTF-8", doc("<string>\xed\xa0\x80</string>"), 3},
        {"an overlong form", doc("<string>\xc0\xaf</string>"), 3},
        {"a raw control character", doc("<array>\n<string>a\x01</string></array>"), 4},
        {"not UTF-8 in a comment", doc("<!-- \xff -->\n<true/>"), 3},
        {"a comment cut short", doc("<true/><!-- a -"), 3},
        {"another encoding than UTF-8",
         "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<plist><string>caf\xc3\xa9</string></plist>", 1},
        {"UTF-16", std::string("\xFF\xFE<\0p\0", 6), 1},
        {"a malformed XML declaration", "<?xml version=\"1.0\" encoding=\"UTF-8\"l?>\n<plist><true/></plist>",
         1},
        {"space before the XML declaration", " <?xml version=\"1.0\"?>\n<plist><true/></plist>", 1},
        {"an XML declaration further on", doc("<true/>\n<?xml version=\"1.0\"?>"), 4},
        {"two dashes in a comment", doc("<dict>\n<!-- a -- b --></dict>"), 4},
        {"\"]]>\" in text", doc("<string>\na]]>b</string>"), 4},
        {"an attribute twice", "<plist version=\"1.0\" version=\"1.0\"><true/></plist>", 1},
        {"an attribute without quotes", "<plist version=1.0><true/></plist>", 1},
        {"\"<\" in an attribute", "<plist version=\"<\"><true/></plist>", 1},
        {"a tag closed by another", doc("<array>\n<string>a</array></string>"), 4},
        {"a malformed DOCTYPE", "<!DOCTYPE plist PUBLIC \"a>b\" \"c\">\n<plist><true/></plist>", 1},
        {"reference beyond Unicode", doc("<string>&#x110000;</string>"), 3},
        {"NUL byte", "<plist>\n<string>a" + std::string(1, '\0') + "b</string></plist>", 2},
        {"second root", doc("<true/>") + "<plist><true/></plist>", 5},
        {"text after the root", doc("<true/>") + "\nrest", 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Starts with a value so that the null check below means something: a failed parse must
        // clear the result, not leave the old value or half a tree.
        DataValue value("left over");
        PlistError error;
        EXPECT_FALSE(Plist::parse(c.text, &value, &error));
        EXPECT_TRUE(value.isNull());
        EXPECT_FALSE(error.message.empty());
        // A right line with a wrong reason would still pass, so the message is printed with a
        // mismatch to show what the reader objected to.
        EXPECT_EQ(error.line, c.line) << error.message;
    }
}

// A German numeric locale writes "1,5": neither reading nor writing may follow it.
TEST(Plist, RealsDoNotFollowThePlayersNumericLocale) {
    const char* names[] = {"de_DE.UTF-8", "de_DE.utf8", "de_DE"};
    // A null argument only asks for the current locale. The answer is copied into a string because
    // a later setlocale call may overwrite the buffer it points to.
    std::string previous = std::setlocale(LC_NUMERIC, nullptr);
    TempDir locales;
    bool set = false;
    // Systems spell the name differently, so each is tried in turn. Once one works, || stops
    // further calls, and the locale it set stays in force.
    for (const char* name : names) set = set || std::setlocale(LC_NUMERIC, name);
    if (!set &&
        std::system(("localedef -i de_DE -f UTF-8 " + locales.path() + "de_DE.UTF-8 2>/dev/null").c_str()) ==
            0) {
        ::setenv("LOCPATH", locales.path().c_str(), 1);
        // LOCPATH is set just around this call, so the C library looks in the temporary folder for
        // the locale built there and other lookups are not affected.
        set = std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
        ::unsetenv("LOCPATH");
    }
    if (!set) GTEST_SKIP() << "no German locale here and none could be built";
    // Proves that the C library really writes a comma now. Without this, the checks below could
    // pass merely because the locale had no effect.
    char probe[16];
    std::snprintf(probe, sizeof probe, "%.1f", 1.5);
    EXPECT_STREQ(probe, "1,5") << "the locale is in force";

    // Out-of-range reals are not errors: 1.5e999 becomes infinity and 2.5e-999 becomes 0.
    EXPECT_EQ(
        parsed(doc(
            "<array><real>1.5</real><real>-2.5e3</real><real>1.5e999</real><real>2.5e-999</real></array>")),
        DataValue(DataList{1.5, -2500.0, std::numeric_limits<double>::infinity(), 0.0}));
    std::string text = Plist::serialize(DataValue(DataList{0.25, 1e300}));
    EXPECT_NE(text.find("<real>0.25</real>"), std::string::npos);
    EXPECT_NE(text.find("<real>1e+300</real>"), std::string::npos) << text;
    // Turning a string into a number must ignore the locale too. A conversion that expected a
    // comma would stop at the point and make 2 of "2.75".
    EXPECT_DOUBLE_EQ(DataValue("2.75").asDouble(), 2.75);
    EXPECT_EQ(DataValue("3.9").asInt(), 3);
    // The locale holds for the whole process, so the tests that follow would inherit the German
    // one if it stayed.
    std::setlocale(LC_NUMERIC, previous.c_str());
}

TEST(Plist, DeepNestingIsMalformedNotACrash) {
    // Opens depth arrays and closes them all again, so nested(2) is
    // "<array><array></array></array>" and the innermost, empty array is itself at level depth.
    auto nested = [](int depth) {
        std::string text;
        for (int i = 0; i < depth; ++i) text += "<array>";
        for (int i = 0; i < depth; ++i) text += "</array>";
        return text;
    };
    DataValue value;
    // The limit itself is still allowed and one more is refused, so the two calls together pin
    // down the exact boundary.
    EXPECT_TRUE(Plist::parse(nested(Plist::kMaxDepth), &value));
    PlistError error;
    EXPECT_FALSE(Plist::parse(nested(Plist::kMaxDepth + 1), &value, &error));
    // The message must speak of nesting, which shows that the depth check stopped the parse and
    // not some other complaint.
    EXPECT_NE(error.message.find("nesting"), std::string::npos);
    // Far beyond any stack's worth of recursion.
    EXPECT_FALSE(Plist::parse(nested(200000), &value));
}

TEST(Plist, PythonReadsOurFilesAndWeReadItsFiles) {
    if (!havePython()) GTEST_SKIP() << "python3 with plistlib is not installed";
    TempDir dir;
    // plistlib folds a carriage return into a line feed when it writes, so leave it out here.
    DataValue tree = sampleTree();
    // The change is made in the tree itself, before it is written, because the same tree is also
    // the expected value after Python's round trip.
    tree.asMap()["basic"].asMap()["lines"] = "one\ntwo\tthree";
    dir.put("ours.xml", Plist::serialize(tree));

    // Python loads ours and writes it back in its own layout; the values must survive both hops.
    // It also writes a tree of its own making, which we compare with the same tree built here.
    std::string script =
        "import plistlib, sys\n"
        "d = sys.argv[1]\n"
        "with open(d + 'ours.xml', 'rb') as f: v = plistlib.load(f)\n"
        "assert v['basic']['zero_padded'] == '007' and v['basic']['case'] == 0, v['basic']\n"
        "assert v['basic']['chinese'] == '宋山：灯下案卷 🏮'\n"
        "with open(d + 'back.xml', 'wb') as f: plistlib.dump(v, f)\n"
        "own = {'float': 0.1, 'big': 2**63 - 1, 'neg': -2**63, 'text': '灯下 & <案卷>', 'flag': False,\n"
        "       'list': [1, 2.5, 'x', {}, []], 'nested': {'a': {'b': [True]}}}\n"
        "with open(d + 'theirs.xml', 'wb') as f: plistlib.dump(own, f)\n";
    dir.put("interop.py", script);
    // The script joins its argument directly with file names, so the folder is passed as
    // dir.path(), which ends in a slash.
    std::string command = "python3 " + (dir / "interop.py") + " " + dir.path();
    // A failed assert in the script ends Python with a nonzero status, so this covers its checks
    // on our values as well as its ability to load the file.
    ASSERT_EQ(std::system(command.c_str()), 0) << "plistlib could not read our file";

    EXPECT_EQ(parsed(dir.read("back.xml")), tree);
    // Mirrors the dictionary named own in the script, value by value; the two have to be changed
    // together. 2**63 - 1 and -2**63 are the 64-bit limits on this side.
    DataValue theirs(DataMap{{"float", 0.1},
                             {"big", std::numeric_limits<int64_t>::max()},
                             {"neg", std::numeric_limits<int64_t>::min()},
                             {"text", "灯下 & <案卷>"},
                             {"flag", false},
                             {"list", DataList{1, 2.5, "x", DataMap{}, DataList{}}},
                             {"nested", DataMap{{"a", DataMap{{"b", DataList{true}}}}}}});
    EXPECT_EQ(parsed(dir.read("theirs.xml")), theirs);
}
