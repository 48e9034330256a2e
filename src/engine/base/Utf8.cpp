// UTF-8 checks and repair.
#include "engine/base/Utf8.h"

#include <cstdio>

namespace engine {

// Decodes, checks and encodes UTF-8 one sequence at a time. Both scanners rest on the strict
// decoder utf8Sequence: they step over ordinary ASCII bytes themselves, hand it the rest, advance
// by the length it returns and report the byte offset where it returns 0. firstNonXmlText also
// puts the decoded code point through isXmlChar. The encoder appendUtf8 checks neither range nor
// surrogates, so its caller must pass a valid code point.
size_t utf8Sequence(const char* p, const char* end, char32_t* cp) {
    if (p >= end) return 0;
    const auto lead = static_cast<unsigned char>(*p);
    if (lead < 0x80) {
        *cp = lead;
        return 1;
    }
    size_t length;
    char32_t value, least;
    // C0 and C1 could begin only overlong forms, so they fall through to the final else with the
    // stray continuation bytes.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, value = lead & 0x1F, least = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, value = lead & 0x0F, least = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, value = lead & 0x07, least = 0x10000;
    } else {
        return 0;
    }
    // Tested before the loop reads on, so a sequence cut off by the end of the text is malformed
    // rather than read past.
    if (size_t(end - p) < length) return 0;
    for (size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(p[i]);
        if ((next & 0xC0) != 0x80) return 0;
        value = (value << 6) | (next & 0x3F);
    }
    // Catches what the lead byte lets through: E0 80 80 gives 0, below its least of 0x800; ED A0
    // 80 gives the surrogate 0xD800; F4 90 80 80 gives 0x110000.
    if (value < least || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return 0;
    *cp = value;
    return length;
}

size_t firstInvalidUtf8(std::string_view text) {
    const char* p = text.data();
    const char* end = p + text.size();
    char32_t cp;
    while (p < end) {
        if (static_cast<unsigned char>(*p) < 0x80) {
            ++p;
            continue;
        }
        const size_t n = utf8Sequence(p, end, &cp);
        if (n == 0) return size_t(p - text.data());
        p += n;
    }
    return std::string_view::npos;
}

bool isXmlChar(char32_t cp) {
    if (cp < 0x20) return cp == '\t' || cp == '\n' || cp == '\r';
    return cp < 0xD800 || (cp >= 0xE000 && cp <= 0xFFFD) || (cp >= 0x10000 && cp <= 0x10FFFF);
}

size_t firstNonXmlText(std::string_view text) {
    const char* p = text.data();
    const char* end = p + text.size();
    char32_t cp = 0;
    while (p < end) {
        const auto byte = static_cast<unsigned char>(*p);
        // Control characters below 0x20 go the long way round, because isXmlChar accepts only
        // three of them.
        if (byte >= 0x20 && byte < 0x80) {
            ++p;
            continue;
        }
        const size_t n = utf8Sequence(p, end, &cp);
        if (n == 0 || !isXmlChar(cp)) return size_t(p - text.data());
        p += n;
    }
    return std::string_view::npos;
}

void appendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(char(cp));
    } else if (cp < 0x800) {
        out.push_back(char(0xC0 | (cp >> 6)));
        out.push_back(char(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        // U+20AC, for example, splits into 2, 0x02 and 0x2C and comes out as E2 82 AC.
        out.push_back(char(0xE0 | (cp >> 12)));
        out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(char(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(char(0xF0 | (cp >> 18)));
        out.push_back(char(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(char(0x80 | (cp & 0x3F)));
    }
}

std::string codePointName(char32_t cp) {
    char name[16];
    std::snprintf(name, sizeof name, "U+%04X", unsigned(cp));
    return name;
}

}  // namespace engine
