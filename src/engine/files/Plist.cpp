// Plist: XML property-list reader (on pugixml's DOM) and writer.
#include "engine/files/Plist.h"

#include <locale.h>
#include <stdlib.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <pugixml.hpp>
#include <string_view>
#include <vector>

#include "engine/base/Utf8.h"
#include "engine/files/PlistFastReader.h"
#include "engine/files/XmlSyntax.h"

namespace engine {

namespace {

bool isXmlSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// An empty string counts as blank, which is why `<true></true>` passes the emptiness check in
// parseValue.
bool isBlank(const char* s) {
    for (; *s; ++s) {
        if (!isXmlSpace(*s)) return false;
    }
    return true;
}

// The second loop stops at the already advanced start, so text made of whitespace alone gives an
// empty string and the pointers never cross.
std::string trimmed(const char* s) {
    const char* end = s + std::strlen(s);
    while (s < end && isXmlSpace(*s)) ++s;
    while (end > s && isXmlSpace(end[-1])) --end;
    return std::string(s, end);
}

// The length is compared before memcmp runs, so a buffer shorter than the prefix is not read past
// its end.
bool startsWith(const char* p, const char* end, const char* prefix) {
    size_t n = std::strlen(prefix);
    return static_cast<size_t>(end - p) >= n && std::memcmp(p, prefix, n) == 0;
}

// Turns one buffer into a DataValue. parseDocument first runs checkMarkup over the raw bytes, then
// builds the DOM, then descends through parseValue, which calls itself again by way of parseDict
// and parseArray. Each step returns false on a fault, and that false travels straight up; the
// message and line wait in error_. The reader keeps a pointer to the caller's bytes, so they must
// outlive it.
class Reader {
public:
    Reader(const char* data, size_t size) : data_(data), size_(size) {}

    // Keeps the first fault and ignores later ones, and returns false so that a caller can report
    // and leave in one statement. `where` must point into the buffer that starts at data_, since
    // the line comes from the difference of the two pointers.
    bool failAt(const char* where, const std::string& message) {
        if (error_.message.empty()) {
            error_.message = message;
            error_.line = lineOf(where - data_);
        }
        return false;
    }

    // What the XML parser would let through silently: bytes that are not UTF-8, characters XML
    // does not allow, NUL bytes (it stops reading at one), and markup the standard does not
    // allow (XmlSyntax.h). A run of NUL bytes at the very end, as a file system may leave after a
    // crash, is ignored.
    bool checkMarkup() {
        const unsigned char* u = reinterpret_cast<const unsigned char*>(data_);
        // The opening "<" of a two-byte encoding puts a zero in one of the first two bytes, so
        // such a document is caught even without a byte order mark. This has to come before the
        // trailing NUL bytes are cut and before the text check, which would blame a stray byte
        // instead.
        if (size_ >= 2 && ((u[0] == 0xFE && u[1] == 0xFF) || (u[0] == 0xFF && u[1] == 0xFE) || u[0] == 0 || u[1] == 0))
            return failAt(data_, "a document in UTF-16 or UTF-32: the game reads UTF-8 only");
        while (size_ > 0 && data_[size_ - 1] == '\0') --size_;
        const char* end = data_ + size_;
        const char* p = data_;
        // Moves only the local pointer past the UTF-8 mark. data_ stays put, so offsets and line
        // numbers are still counted from the start of the buffer.
        if (startsWith(p, end, "\xEF\xBB\xBF")) p += 3;
        if (!checkText(p, end)) return false;
        XmlSyntaxError syntax;
        if (!checkXmlSyntax(p, size_t(end - p), &syntax)) return failAt(p + syntax.offset, syntax.message);
        return true;
    }

    /// Every byte of a UTF-8 document: well-formed UTF-8 of characters XML allows.
    bool checkText(const char* p, const char* end) {
        const size_t bad = firstNonXmlText(std::string_view(p, size_t(end - p)));
        if (bad == std::string_view::npos) return true;
        char32_t cp = 0;
        // firstNonXmlText gives just a position, so the sequence there is decoded once more to
        // pick the message: length 0 means malformed bytes, anything else is a well-formed
        // character that XML forbids.
        if (utf8Sequence(p + bad, end, &cp) == 0) return failAt(p + bad, "bytes that are not UTF-8");
        if (cp == 0) return failAt(p + bad, "a NUL byte");
        return failAt(p + bad, "a character XML does not allow (" + codePointName(cp) + ")");
    }

    bool fail(const pugi::xml_node& node, const std::string& message) {
        if (error_.message.empty()) {
            error_.message = message;
            error_.line = lineOf(node.offset_debug());
        }
        return false;
    }

    int lineOf(ptrdiff_t offset) const {
        if (offset < 0 || static_cast<size_t>(offset) > size_) return 0;
        return 1 + static_cast<int>(std::count(data_, data_ + offset, '\n'));
    }

    // The text of a scalar element: its character data and CDATA sections, nothing else.
    bool textOf(const pugi::xml_node& node, std::string* out) {
        // parseDict passes the same string for one key after another, so the previous key's text
        // must go first.
        out->clear();
        for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
            pugi::xml_node_type t = child.type();
            // Text may arrive in several nodes, which are joined in order: `a<![CDATA[b]]>c` gives
            // "abc".
            if (t == pugi::node_pcdata || t == pugi::node_cdata) {
                out->append(child.value());
            } else if (t == pugi::node_element) {
                return fail(child,
                            std::string("unexpected <") + child.name() + "> inside <" + node.name() + ">");
            }
        }
        return true;
    }

    // Accepts an optional sign, then decimal digits or 0x and hexadecimal digits, with whitespace
    // around them. "-0x10" sets negative, switches to base 16, reads magnitude 16 and yields -16.
    bool parseInteger(const pugi::xml_node& node, DataValue* out) {
        std::string raw;
        if (!textOf(node, &raw)) return false;
        std::string text = trimmed(raw.c_str());
        const char* p = text.c_str();
        const char* end = p + text.size();
        bool negative = false;
        if (p < end && (*p == '+' || *p == '-')) negative = *p++ == '-';
        int base = 10;
        // At least one character must follow the 0x. A bare "0x" stays in base 10, where the
        // conversion stops at the "x" and the text is refused below.
        if (end - p > 2 && p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) {
            base = 16;
            p += 2;
        }
        // Turns away empty text, a lone sign and a second sign such as "+-5".
        if (p == end || *p == '+' || *p == '-') return fail(node, "integer expected, found \"" + text + "\"");
        // Parse the magnitude unsigned so that the most negative 64-bit value still fits.
        uint64_t magnitude = 0;
        std::from_chars_result r = std::from_chars(p, end, magnitude, base);
        if (r.ec == std::errc::result_out_of_range) return fail(node, "integer out of 64-bit range: " + text);
        // The conversion stops quietly at the first character that is not a digit, so the end
        // position has to be compared too; otherwise "12abc" would read as 12.
        if (r.ec != std::errc() || r.ptr != end)
            return fail(node, "integer expected, found \"" + text + "\"");
        // The negative side reaches one further than the positive: 9223372036854775808 is allowed
        // after a minus sign and refused without one.
        const uint64_t limit = negative ? uint64_t(std::numeric_limits<int64_t>::max()) + 1
                                        : uint64_t(std::numeric_limits<int64_t>::max());
        if (magnitude > limit) return fail(node, "integer out of 64-bit range: " + text);
        // The negation happens in unsigned arithmetic, where it wraps by definition. Negating a
        // signed value would overflow for the lowest one, whose magnitude does not fit in int64_t.
        int64_t value = negative ? static_cast<int64_t>(0 - magnitude) : static_cast<int64_t>(magnitude);
        *out = DataValue(value);
        return true;
    }

    bool parseReal(const pugi::xml_node& node, DataValue* out) {
        std::string raw;
        if (!textOf(node, &raw)) return false;
        std::string text = trimmed(raw.c_str());
        const char* p = text.c_str();
        const char* end = p + text.size();
        bool negative = false;
        // The sign is set aside and applied to the finished double, so "-0.0" keeps its negative
        // zero.
        if (p < end && (*p == '+' || *p == '-')) negative = *p++ == '-';
        double value = 0;
        // Starts out as a failure, so that empty text or a second sign, which skip the conversion
        // below, end in the error branch. Without that guard from_chars would take the minus in
        // "+-1.5" itself.
        std::from_chars_result r{p, std::errc::invalid_argument};
        if (p < end && *p != '+' && *p != '-') r = std::from_chars(p, end, value, std::chars_format::general);
        // Out of range still yields a number (inf or 0) that is the nearest reading of the text.
        if (r.ec == std::errc::result_out_of_range) {
            // In the C locale: a player's numeric locale must not change what a file says.
            static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
            // from_chars leaves `value` unchanged when the number is out of range, so the text is
            // converted a second time: "1e999" gives infinity and "1e-999" gives 0.
            value = strtod_l(p, nullptr, cLocale);
        } else if (r.ec != std::errc() || r.ptr != end) {
            return fail(node, "real expected, found \"" + text + "\"");
        }
        *out = DataValue(negative ? -value : value);
        return true;
    }

    // Walks the children as alternating keys and values, with haveKey telling which is due. `out`
    // is set only once the whole dictionary has been read, so a fault inside leaves it untouched
    // here.
    bool parseDict(const pugi::xml_node& node, int depth, DataValue* out) {
        DataMap map;
        // Keys and values are both elements, so half their number is the expected count of
        // entries. It is a sizing hint; the pairing itself is checked in the loop.
        map.reserve(elementCount(node) / 2);
        pugi::xml_node pendingKeyNode;
        std::string pendingKey;
        bool haveKey = false;
        for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
            if (!checkContainerChild(node, child)) return false;
            if (child.type() != pugi::node_element) continue;
            if (std::strcmp(child.name(), "key") == 0) {
                // The fault is placed at the earlier key, the one left without a value, and not at
                // the key that revealed it.
                if (haveKey) return fail(pendingKeyNode, "<key>" + pendingKey + "</key> has no value");
                if (!textOf(child, &pendingKey)) return false;
                pendingKeyNode = child;
                haveKey = true;
                continue;
            }
            if (!haveKey) return fail(child, std::string("<") + child.name() + "> in <dict> without a <key>");
            DataValue value;
            if (!parseValue(child, depth + 1, &value)) return false;
            // A key that appears twice keeps its last value.
            map[pendingKey] = std::move(value);
            haveKey = false;
        }
        // Catches a key that ends the dictionary, which the check inside the loop cannot see
        // because no further key follows.
        if (haveKey) return fail(pendingKeyNode, "<key>" + pendingKey + "</key> has no value");
        *out = DataValue(std::move(map));
        return true;
    }

    bool parseArray(const pugi::xml_node& node, int depth, DataValue* out) {
        DataList list;
        list.reserve(elementCount(node));
        for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
            if (!checkContainerChild(node, child)) return false;
            if (child.type() != pugi::node_element) continue;
            DataValue value;
            if (!parseValue(child, depth + 1, &value)) return false;
            list.push_back(std::move(value));
        }
        *out = DataValue(std::move(list));
        return true;
    }

    static size_t elementCount(const pugi::xml_node& node) {
        size_t n = 0;
        for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
            n += child.type() == pugi::node_element;
        }
        return n;
    }

    // Containers hold elements and layout whitespace only.
    bool checkContainerChild(const pugi::xml_node& parent, const pugi::xml_node& child) {
        // The document is loaded with whitespace runs kept, so the indentation between elements
        // shows up here as text nodes and must be let through.
        pugi::xml_node_type t = child.type();
        if ((t == pugi::node_pcdata || t == pugi::node_cdata) && !isBlank(child.value())) {
            return fail(child, std::string("stray text \"") + trimmed(child.value()) + "\" in <" +
                                   parent.name() + ">");
        }
        return true;
    }

    bool parseValue(const pugi::xml_node& node, int depth, DataValue* out) {
        // The outermost value is level 1 and every value inside a container is one deeper, scalars
        // included: an integer in an array in the root dictionary is at level 3. Checking before
        // the descent bounds the recursion, and with it the stack a hostile or broken nesting
        // could use.
        if (depth > Plist::kMaxDepth) {
            return fail(node, "nesting deeper than " + std::to_string(Plist::kMaxDepth) + " levels");
        }
        const char* name = node.name();
        if (std::strcmp(name, "dict") == 0) return parseDict(node, depth, out);
        if (std::strcmp(name, "array") == 0) return parseArray(node, depth, out);
        if (std::strcmp(name, "integer") == 0) return parseInteger(node, out);
        if (std::strcmp(name, "real") == 0) return parseReal(node, out);
        // Whitespace inside is tolerated, so `<true> </true>` is read as true, while any other
        // text is a fault.
        if (std::strcmp(name, "true") == 0 || std::strcmp(name, "false") == 0) {
            std::string text;
            if (!textOf(node, &text)) return false;
            if (!isBlank(text.c_str())) return fail(node, std::string("<") + name + "> must be empty");
            *out = DataValue(name[0] == 't');
            return true;
        }
        // Only "date" and "data" start with "d" in this branch, since "dict" has already returned;
        // that is what the first-letter test relies on. A plain string keeps its whitespace.
        if (std::strcmp(name, "string") == 0 || std::strcmp(name, "date") == 0 ||
            std::strcmp(name, "data") == 0) {
            std::string text;
            if (!textOf(node, &text)) return false;
            // Dates and base64 data are kept as text; their surrounding layout is not content.
            if (name[0] == 'd') text = trimmed(text.c_str());
            *out = DataValue(std::move(text));
            return true;
        }
        return fail(node, std::string("unknown element <") + name + ">");
    }

    bool parseDocument(DataValue* out) {
        // Must run before the load: it shortens size_ by the trailing NUL bytes, and the DOM
        // parser is then given that shorter size.
        if (!checkMarkup()) return false;
        pugi::xml_document doc;
        // Keep every run of whitespace so that strings such as " " survive; containers skip it.
        unsigned int flags = pugi::parse_default | pugi::parse_ws_pcdata;
        // load_buffer works on its own copy, so data_ stays unchanged and can still be used to
        // count lines. Naming the encoding keeps pugixml from guessing one.
        pugi::xml_parse_result result = doc.load_buffer(data_, size_, flags, pugi::encoding_utf8);
        if (!result) {
            error_.message = result.description();
            error_.line = lineOf(result.offset);
            return false;
        }
        pugi::xml_node root = doc.document_element();
        if (!root) {
            error_.message = "no root element";
            return false;
        }
        // document_element gives the first top-level element and says nothing of others, so the
        // top level is walked to find them.
        for (pugi::xml_node child = doc.first_child(); child; child = child.next_sibling()) {
            if (child.type() == pugi::node_element && child != root)
                return fail(child, "a second root element");
            if ((child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) &&
                !isBlank(child.value()))
                return fail(child, "text outside the root element");
        }
        // A document whose root is the value itself, such as a bare `<dict>`, is accepted. The
        // `<plist>` wrapper does not count as a level, so both forms start at depth 1.
        if (std::strcmp(root.name(), "plist") != 0)
            return parseValue(root, 1, out);
        pugi::xml_node value;
        for (pugi::xml_node child = root.first_child(); child; child = child.next_sibling()) {
            if (!checkContainerChild(root, child)) return false;
            if (child.type() != pugi::node_element) continue;
            if (value) return fail(child, "<plist> holds more than one value");
            value = child;
        }
        if (!value) return fail(root, "<plist> holds no value");
        return parseValue(value, 1, out);
    }

    const PlistError& error() const { return error_; }

private:
    const char* data_;
    // Shrinks in checkMarkup when NUL bytes trail the document; lineOf and the load use the
    // reduced size.
    size_t size_;
    PlistError error_;
};

// Text as XML character data. What no XML document can hold (bytes that are not UTF-8, NUL and
// the other control characters but tab and line ends, U+FFFE, U+FFFF) becomes U+FFFD, so the
// file always reads back; Plist::findUnwritableText tells callers that must refuse it instead.
void appendEscaped(std::string& out, const std::string& text) {
    const char* p = text.data();
    const char* end = p + text.size();
    while (p < end) {
        char32_t cp = 0;
        const size_t n = utf8Sequence(p, end, &cp);
        if (n == 0 || !isXmlChar(cp)) {
            appendUtf8(out, 0xFFFD);
            // Malformed input advances by a single byte, so decoding can pick up again at the next
            // one and two stray bytes give two replacement characters. A well-formed but forbidden
            // character is skipped whole and gives one.
            p += n == 0 ? 1 : n;
            continue;
        }
        switch (cp) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                // Needed because "]]>" may not stand in character data. Quotes are left alone,
                // since this text goes between tags and not into attributes.
                out += "&gt;";
                break;
            // A bare CR would be folded into LF by every XML reader.
            case '\r':
                out += "&#13;";
                break;
            default:
                out.append(p, n);
        }
        p += n;
    }
}

// Searches depth first and returns a message for the first bad text it meets, or "" when there is
// none. `where` grows on the way down: the third entry of the list under "items" is reported as
// "$.items[2]".
std::string unwritableIn(const DataValue& value, const std::string& where) {
    auto check = [](const std::string& text, const std::string& at) -> std::string {
        const size_t bad = firstNonXmlText(text);
        if (bad == std::string::npos) return "";
        char32_t cp = 0;
        if (utf8Sequence(text.data() + bad, text.data() + text.size(), &cp) == 0)
            return "the text at " + at + " is not UTF-8";
        return "the text at " + at + " holds " + codePointName(cp) + ", which a property list cannot hold";
    };
    switch (value.getType()) {
        case DataValue::Type::STRING:
            return check(value.asString(), where);
        case DataValue::Type::LIST: {
            const DataList& list = value.asList();
            for (size_t i = 0; i < list.size(); ++i) {
                std::string problem = unwritableIn(list[i], where + "[" + std::to_string(i) + "]");
                if (!problem.empty()) return problem;
            }
            return "";
        }
        case DataValue::Type::MAP:
            for (const auto& [key, item] : value.asMap()) {
                // The key is checked before it is added to the path, so malformed bytes never end
                // up in the message itself.
                std::string problem = check(key, where + " (a key)");
                if (problem.empty()) problem = unwritableIn(item, where + "." + key);
                if (!problem.empty()) return problem;
            }
            return "";
        default:
            return "";
    }
}

// Writes the shortest digits that read back to the same number, whatever the locale. A FLOAT is
// narrowed first: 0.1f comes out as "0.1", where its double form would need "0.10000000149011612".
// The width is not recorded, so parseReal reads either back as a double.
void appendReal(std::string& out, const DataValue& value) {
    char buffer[64];
    double d = value.asDouble();
    std::to_chars_result r = value.getType() == DataValue::Type::FLOAT
                                 ? std::to_chars(buffer, buffer + sizeof buffer, static_cast<float>(d))
                                 : std::to_chars(buffer, buffer + sizeof buffer, d);
    out.append(buffer, r.ptr);
}

// Writes one value with its indentation and a closing line end, and calls itself one tab deeper
// for the contents of containers. The added layout is whitespace between elements, which the
// reader skips, so it does not alter the data.
void appendValue(std::string& out, const DataValue& value, int indent) {
    out.append(static_cast<size_t>(indent), '\t');
    switch (value.getType()) {
        case DataValue::Type::NONE:
            // Property lists have no empty value, so NONE is written as an empty string and comes
            // back as a string.
            out += "<string></string>\n";
            break;
        case DataValue::Type::BOOLEAN:
            out += value.asBool() ? "<true/>\n" : "<false/>\n";
            break;
        case DataValue::Type::INTEGER:
            out += "<integer>";
            out += std::to_string(value.asInt64());
            out += "</integer>\n";
            break;
        case DataValue::Type::FLOAT:
        case DataValue::Type::DOUBLE:
            out += "<real>";
            appendReal(out, value);
            out += "</real>\n";
            break;
        case DataValue::Type::STRING:
            out += "<string>";
            appendEscaped(out, value.asString());
            out += "</string>\n";
            break;
        case DataValue::Type::LIST: {
            const DataList& list = value.asList();
            if (list.empty()) {
                out += "<array/>\n";
                break;
            }
            out += "<array>\n";
            for (const DataValue& item : list) appendValue(out, item, indent + 1);
            out.append(static_cast<size_t>(indent), '\t');
            out += "</array>\n";
            break;
        }
        case DataValue::Type::MAP: {
            const DataMap& map = value.asMap();
            if (map.empty()) {
                out += "<dict/>\n";
                break;
            }
            // Sorting pointers avoids copying the entries. The fixed key order makes equal maps
            // produce identical text, whatever order the map iterates in.
            std::vector<const DataMap::value_type*> entries;
            entries.reserve(map.size());
            for (const auto& entry : map) entries.push_back(&entry);
            std::sort(entries.begin(), entries.end(), [](auto* a, auto* b) { return a->first < b->first; });
            out += "<dict>\n";
            for (const auto* entry : entries) {
                out.append(static_cast<size_t>(indent + 1), '\t');
                out += "<key>";
                appendEscaped(out, entry->first);
                out += "</key>\n";
                appendValue(out, entry->second, indent + 1);
            }
            out.append(static_cast<size_t>(indent), '\t');
            out += "</dict>\n";
            break;
        }
    }
}

}  // namespace

bool Plist::parse(const char* data, size_t size, DataValue* out, PlistError* error) {
    // Everyday documents take the single-pass reader; the rest, and every fault, the full one.
    DataValue quick;
    // Reads into a local value, so whatever a declined attempt leaves behind never reaches the
    // caller. `error` is not touched when this succeeds.
    if (PlistFastReader::read(data, size, &quick)) {
        if (out) *out = std::move(quick);
        return true;
    }
    return parseWithXmlParser(data, size, out, error);
}

// Both pointers may be null. On failure `out` is reset to a default DataValue, so no earlier
// contents can pass for a result; `error` is written only then.
bool Plist::parseWithXmlParser(const char* data, size_t size, DataValue* out, PlistError* error) {
    Reader reader(data, size);
    DataValue value;
    bool ok = reader.parseDocument(&value);
    if (!ok) {
        if (error) *error = reader.error();
        if (out) *out = DataValue();
        return false;
    }
    if (out) *out = std::move(value);
    return true;
}

bool Plist::parse(const std::string& text, DataValue* out, PlistError* error) {
    return parse(text.data(), text.size(), out, error);
}

// An empty result means that serialize would replace no character. Callers that cannot accept a
// replacement have to ask here first, as serialize itself reports nothing.
std::string Plist::findUnwritableText(const DataValue& root) {
    return unwritableIn(root, "$");
}

std::string Plist::serialize(const DataValue& root) {
    std::string out =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
        "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
        "<plist version=\"1.0\">\n";
    appendValue(out, root, 0);
    out += "</plist>\n";
    return out;
}

}  // namespace engine
