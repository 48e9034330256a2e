// UTF-8, the one encoding of every text the game reads: data files, saves, replays, skeletons.
// Readers refuse a file holding bytes that are not well-formed UTF-8 (with the line); the
// property-list writer, which must write whatever it is given, puts U+FFFD in their place.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

/// The length (1 to 4) of the well-formed UTF-8 sequence at `p`, with its code point in `cp`;
/// 0 for a malformed one: a stray or missing continuation byte, an overlong form, a surrogate
/// (U+D800 to U+DFFF) or a code point beyond U+10FFFF.
size_t utf8Sequence(const char* p, const char* end, char32_t* cp);

/// The offset of the first byte of `text` that is not well-formed UTF-8, or npos.
size_t firstInvalidUtf8(std::string_view text);

/// Whether the code point may stand in an XML 1.0 document: tab, line feed, carriage return,
/// and U+0020 on, except the surrogates, U+FFFE and U+FFFF.
bool isXmlChar(char32_t cp);

/// The offset of the first byte of `text` that is not well-formed UTF-8 or starts a character
/// that XML 1.0 does not allow (isXmlChar), or npos.
size_t firstNonXmlText(std::string_view text);

void appendUtf8(std::string& out, char32_t cp);

/// "U+0007": how messages name a code point.
std::string codePointName(char32_t cp);

}  // namespace engine
