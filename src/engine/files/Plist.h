// The published XML property-list format: read with a real XML parser (pugixml) into DataValue
// trees, and written back with the standard declaration and DOCTYPE.
//
// Kinds: dict, array, string, integer (64-bit), real, true, false; date and data read as their
// text. Anything else, nesting deeper than kMaxDepth, an integer outside 64 bits, or text that is
// not UTF-8 or holds characters XML 1.0 forbids (raw or as a reference) makes the document
// malformed, never a crash.
#pragma once

#include <cstddef>
#include <string>

#include "engine/files/DataValue.h"

namespace engine {

struct PlistError {
    std::string message;
    int line = 0;  // 1-based line of the offending text, 0 when unknown
};

class Plist {
public:
    static constexpr int kMaxDepth = 256;

    /// Parses a whole document. On failure `out` is left null and `error` (when given) says what
    /// went wrong and on which line.
    static bool parse(const char* data, size_t size, DataValue* out, PlistError* error = nullptr);
    static bool parse(const std::string& text, DataValue* out, PlistError* error = nullptr);
    /// The same, always through the XML parser (the everyday single-pass reader skipped): for
    /// checking that both readers agree.
    static bool parseWithXmlParser(const char* data, size_t size, DataValue* out,
                                   PlistError* error = nullptr);

    /// A complete document holding `root`. Dictionary keys are written in sorted order so that
    /// the same values always give the same bytes. A null value is written as an empty string;
    /// text no XML document can hold (see findUnwritableText) is written with U+FFFD in its place.
    static std::string serialize(const DataValue& root);
    /// Where `root` holds text that serialize() cannot write as it is (bytes that are not UTF-8,
    /// NUL, control characters but tab and line ends, U+FFFE, U+FFFF) and what it is, as
    /// "the text at $.key[2] is not UTF-8"; "" when there is none.
    static std::string findUnwritableText(const DataValue& root);
};

}  // namespace engine
