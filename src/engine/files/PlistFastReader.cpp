// The single-pass property-list reader.
#include "engine/files/PlistFastReader.h"

#include <charconv>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "engine/base/Utf8.h"
#include "engine/files/Plist.h"
#include "engine/files/XmlSyntax.h"

namespace engine {

namespace {

// Reads a property list in one forward pass over its bytes and builds the value tree directly, or
// gives up with false. One cursor, p_, is shared by the methods: document() takes the prologue and
// the <plist> tag, element() reads an opening tag and picks the reader for its kind, and dict()
// and array() call element() again one level deeper. On success an element is consumed through its
// closing tag, so the caller goes on right behind it. A failure leaves the cursor where it
// stopped, so a Scanner serves for one attempt. The result reaches the caller only after the last
// byte is accepted.
class Scanner {
public:
    // Borrows the buffer, so the bytes must stay alive and unchanged during the scan. Each read is
    // bounded by end_; no terminating NUL is needed.
    Scanner(const char* data, size_t size) : p_(data), end_(data + size) {}

    bool document(DataValue* out) {
        if (startsWith("\xEF\xBB\xBF")) p_ += 3;
        // The XML declaration comes first or not at all: not even space may stand before it.
        if (startsWith("<?xml")) {
            const size_t n = xmlDeclarationLength(p_, end_);
            // Zero means the declaration is malformed or names an encoding other than UTF-8.
            if (n == 0) return false;
            p_ += n;
        }
        if (!skipLayout()) return false;
        if (startsWith("<!DOCTYPE")) {
            const size_t n = doctypeLength(p_, end_);
            // Declarations, malformed or not UTF-8: the full reader says which.
            if (n == 0 || !isText(p_, p_ + n)) return false;
            p_ += n;
        }
        if (!skipLayout()) return false;
        // <plist> as our files and Apple's tools write it; any other attributes go to the full reader.
        bool opened = false;
        // Both spellings are matched byte for byte. The test of opened matters because p_ has
        // moved after a match: without it "<plist><plist version="1.0">" would be swallowed as one
        // opening.
        for (const char* tag : {"<plist>", "<plist version=\"1.0\">"})
            if (!opened && startsWith(tag)) {
                p_ += std::strlen(tag);
                opened = true;
            }
        if (!opened) return false;
        if (!skipLayout()) return false;
        DataValue value;
        // The root value has depth 1, and there is exactly one. An empty <plist></plist> fails in
        // openTag(), a second value fails at the closing tag below.
        if (!element(1, &value)) return false;
        if (!skipLayout() || !closing("plist") || !skipLayout() || p_ != end_) return false;
        *out = std::move(value);
        return true;
    }

private:
    enum class Tag { DICT, ARRAY, STRING, KEY, INTEGER, REAL, TRUE, FALSE, DATE, DATA, OTHER };

    // CR does not count as space, so a document with CR LF line ends stops at the next thing
    // expected.
    static bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n'; }
    /// Well-formed UTF-8 of characters XML allows, without CR (line ends the full reader folds).
    static bool isText(const char* from, const char* to) {
        return firstNonXmlText(std::string_view(from, size_t(to - from))) == std::string_view::npos &&
               !std::memchr(from, '\r', size_t(to - from));
    }
    void skipSpace() {
        while (p_ < end_ && isSpace(*p_)) ++p_;
    }
    /// Layout between elements: whitespace and comments (authors annotate the data files). A
    /// comment the XML rules frown on ("--" or a NUL inside) is left to the full reader.
    bool skipLayout() {
        while (true) {
            skipSpace();
            if (!startsWith("<!--")) return true;
            const char* body = p_ + 4;
            const char* close = search(body, end_, "--");
            // The first "--" has to be the end of the comment. In "<!-- a -- b -->" the byte after
            // it is a space, not ">", so the reader gives up.
            if (!close || size_t(end_ - close) < 3 || close[2] != '>') return false;
            if (!isText(body, close)) return false;
            p_ = close + 3;
        }
    }
    bool startsWith(const char* s) const {
        size_t n = std::strlen(s);
        // The length is compared first, so memcmp() never reads beyond the buffer.
        return size_t(end_ - p_) >= n && std::memcmp(p_, s, n) == 0;
    }
    static const char* search(const char* from, const char* to, const char* s) {
        size_t n = std::strlen(s);
        for (const char* q = from; q + n <= to; ++q)
            if (std::memcmp(q, s, n) == 0) return q;
        return nullptr;
    }
    const char* find(const char* s) const { return search(p_, end_, s); }

    /// An opening tag at p_: its kind, and whether it closes itself ("<true/>").
    bool openTag(Tag* tag, bool* empty) {
        if (p_ >= end_ || *p_ != '<') return false;
        // The name is the run of lower-case letters after "<". For a closing tag it is empty, and
        // the checks below then refuse it.
        const char* name = ++p_;
        while (p_ < end_ && *p_ >= 'a' && *p_ <= 'z') ++p_;
        const size_t n = size_t(p_ - name);
        *empty = false;
        if (p_ < end_ && *p_ == '/') {
            *empty = true;
            ++p_;
        }
        if (p_ >= end_ || *p_ != '>') return false;  // attributes, odd names, comments, CDATA
        ++p_;
        static const struct {
            const char* name;
            Tag tag;
        } kTags[] = {{"dict", Tag::DICT}, {"array", Tag::ARRAY},     {"string", Tag::STRING},
                     {"key", Tag::KEY},   {"integer", Tag::INTEGER}, {"real", Tag::REAL},
                     {"true", Tag::TRUE}, {"false", Tag::FALSE},     {"date", Tag::DATE},
                     {"data", Tag::DATA}};
        *tag = Tag::OTHER;
        // Length and bytes must both match: name points into the document without a terminator,
        // and "dat" must not pass for "data".
        for (const auto& t : kTags)
            if (std::strlen(t.name) == n && std::memcmp(t.name, name, n) == 0) *tag = t.tag;
        return *tag != Tag::OTHER;
    }

    // Moves p_ only on a full match, so dict() and array() can try it first and read a child when
    // it fails. The 3 counts "</" and ">": "</dict>" takes 4 + 3 = 7 bytes.
    bool closing(const char* name) {
        const size_t n = std::strlen(name);
        if (size_t(end_ - p_) < n + 3 || p_[0] != '<' || p_[1] != '/' || std::memcmp(p_ + 2, name, n) != 0 ||
            p_[n + 2] != '>')
            return false;
        p_ += n + 3;
        return true;
    }

    /// Character data up to the next '<', with references decoded.
    bool text(std::string* out) {
        out->clear();
        // The first byte not yet copied. Plain bytes are only stepped over and are appended in one
        // go at a reference or at the end: "a&amp;b" goes out as "a", "&" and "b".
        const char* run = p_;
        while (p_ < end_ && *p_ != '<') {
            const auto c = static_cast<unsigned char>(*p_);
            if (c >= 0x80) {
                // Only well-formed UTF-8 of characters XML allows; the full reader says where not.
                char32_t cp = 0;
                const size_t n = utf8Sequence(p_, end_, &cp);
                if (n == 0 || !isXmlChar(cp)) return false;
                p_ += n;
                continue;
            }
            // NUL and other control characters are faults; CR line ends are folded.
            if (c < 0x20 && c != '\t' && c != '\n') return false;
            // Two bytes of this run must come before the ">", so the look-back never leaves the
            // text. A bracket written as a reference does not count: "]&#93;>" is accepted.
            if (c == '>' && p_ - run >= 2 && p_[-1] == ']' && p_[-2] == ']') return false;  // "]]>"
            if (c != '&') {
                ++p_;
                continue;
            }
            out->append(run, p_);
            if (!reference(out)) return false;
            run = p_;
        }
        out->append(run, p_);
        // Text that runs to the end of the buffer has no closing tag and fails.
        return p_ < end_;
    }

    bool reference(std::string* out) {
        static const struct {
            const char* name;
            char c;
        } kNamed[] = {{"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}};
        for (const auto& named : kNamed) {
            if (startsWith(named.name)) {
                out->push_back(named.c);
                p_ += std::strlen(named.name);
                return true;
            }
        }
        if (!startsWith("&#")) return false;
        const char* q = p_ + 2;
        // Only a lower-case "x" marks hexadecimal, as XML has it: "&#x41;" and "&#65;" both give
        // "A".
        const bool hex = q < end_ && *q == 'x';
        if (hex) ++q;
        uint32_t code = 0;
        std::from_chars_result r = std::from_chars(q, end_, code, hex ? 16 : 10);
        // The conversion stops at the first byte that is no digit, which must be the semicolon.
        // "&#;" has no digits and "&#99999999999;" does not fit 32 bits; both fail here.
        if (r.ec != std::errc() || r.ptr == q || r.ptr >= end_ || *r.ptr != ';') return false;
        if (code > 0x10FFFF || !isXmlChar(code)) return false;
        p_ = r.ptr + 1;
        appendUtf8(*out, code);
        return true;
    }

    /// The text of a scalar element and its closing tag.
    bool scalar(const char* name, bool empty, std::string* out) {
        // "<string/>" reads as an empty text. Clearing is needed because dict() passes the same
        // string for one key after another.
        if (empty) {
            out->clear();
            return true;
        }
        return text(out) && closing(name);
    }

    static void trim(std::string* s) {
        // The half-open range b to e shrinks from both sides: "  7\n" gives b = 2, e = 3 and
        // leaves "7". Text of spaces alone ends with b == e and becomes empty.
        size_t b = 0, e = s->size();
        while (b < e && isSpace((*s)[b])) ++b;
        while (e > b && isSpace((*s)[e - 1])) --e;
        *s = s->substr(b, e - b);
    }

    bool element(int depth, DataValue* out) {
        // Bounds the recursion through dict() and array(), and so the stack used: depth 256 is
        // read, 257 is refused.
        if (depth > Plist::kMaxDepth) return false;
        Tag tag;
        bool empty;
        if (!openTag(&tag, &empty)) return false;
        switch (tag) {
            case Tag::DICT:
                return dict(depth, empty, out);
            case Tag::ARRAY:
                return array(depth, empty, out);
            case Tag::STRING: {
                std::string s;
                if (!scalar("string", empty, &s)) return false;
                *out = DataValue(std::move(s));
                return true;
            }
            case Tag::DATE:
            case Tag::DATA: {
                std::string s;
                if (!scalar(tag == Tag::DATE ? "date" : "data", empty, &s)) return false;
                // Dates and data lose the space around them; a string keeps its own.
                trim(&s);
                *out = DataValue(std::move(s));
                return true;
            }
            case Tag::TRUE:
            case Tag::FALSE:
                // Only the self-closing form is taken here; "<true></true>" goes to the full
                // reader.
                if (!empty) return false;
                *out = DataValue(tag == Tag::TRUE);
                return true;
            case Tag::INTEGER:
                return integer(empty, out);
            case Tag::REAL:
                return real(empty, out);
            default:
                return false;
        }
    }

    bool integer(bool empty, DataValue* out) {
        if (empty || !text(&scratch_) || !closing("integer")) return false;
        trim(&scratch_);
        // Plain decimal numbers only; hex, a plus sign and every fault go to the full reader.
        const char* b = scratch_.data();
        const char* e = b + scratch_.size();
        if (b == e || *b == '+' || (e - b > 1 && b[0] == '0' && (b[1] == 'x' || b[1] == 'X'))) return false;
        int64_t value = 0;
        std::from_chars_result r = std::from_chars(b, e, value);
        // The whole text must be used up, so "12a" fails, as does 9223372036854775808, one more
        // than 64 signed bits hold.
        if (r.ec != std::errc() || r.ptr != e) return false;
        *out = DataValue(value);
        return true;
    }

    bool real(bool empty, DataValue* out) {
        if (empty || !text(&scratch_) || !closing("real")) return false;
        trim(&scratch_);
        const char* b = scratch_.data();
        const char* e = b + scratch_.size();
        if (b == e) return false;
        // The characters are checked first because from_chars() would also take "inf" and "nan". A
        // plus sign passes only after the first character, as in "1e+5".
        for (const char* q = b; q < e; ++q)
            if (!((*q >= '0' && *q <= '9') || *q == '.' || *q == 'e' || *q == 'E' || *q == '-' ||
                  (*q == '+' && q > b)))
                return false;
        double value = 0;
        std::from_chars_result r = std::from_chars(b, e, value, std::chars_format::general);
        if (r.ec != std::errc() || r.ptr != e) return false;
        *out = DataValue(value);
        return true;
    }

    bool dict(int depth, bool empty, DataValue* out) {
        DataMap map;
        if (!empty) {
            // Reused for each entry. Its content may have been moved into the map, which does no
            // harm since scalar() clears it before reading.
            std::string key;
            while (true) {
                if (!skipLayout()) return false;
                // The closing tag is tried before each key, so "<dict></dict>" gives an empty map.
                // A key without a value fails in element(), which finds the closing tag instead.
                if (closing("dict")) break;
                Tag tag;
                bool emptyKey;
                if (!openTag(&tag, &emptyKey) || tag != Tag::KEY || !scalar("key", emptyKey, &key))
                    return false;
                if (!skipLayout()) return false;
                DataValue value;
                if (!element(depth + 1, &value)) return false;
                // The key's text moves into the map unless the key is there already (the last
                // value of a repeated key wins, as with the full reader).
                auto placed = map.try_emplace(std::move(key), std::move(value));
                // try_emplace() leaves its arguments alone when the key exists, so value is still
                // whole and can be moved here.
                if (!placed.second) placed.first->second = std::move(value);
            }
        }
        *out = DataValue(std::move(map));
        return true;
    }

    bool array(int depth, bool empty, DataValue* out) {
        DataList list;
        if (!empty) {
            while (true) {
                if (!skipLayout()) return false;
                // As in dict(), the end is tried before each element, so an array may be empty.
                if (closing("array")) break;
                DataValue value;
                if (!element(depth + 1, &value)) return false;
                list.push_back(std::move(value));
            }
        }
        *out = DataValue(std::move(list));
        return true;
    }

    // Never passes end_; the methods rely on this when they subtract the two to get the bytes
    // left.
    const char* p_;
    const char* end_;
    // Number text for integer() and real(), kept between calls to reuse its memory. Neither calls
    // another element reader while using it, so nested values cannot overwrite it.
    std::string scratch_;
};

}  // namespace

bool PlistFastReader::read(const char* data, size_t size, DataValue* out) {
    // A null pointer is refused before the constructor does arithmetic on it. An empty buffer
    // needs no test: it fails at the <plist> tag.
    if (!data) return false;
    return Scanner(data, size).document(out);
}

}  // namespace engine
