// A strict scanner of XML 1.0 markup.
#include "engine/files/XmlSyntax.h"

#include <charconv>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "engine/base/Utf8.h"

namespace engine {

namespace {

// Checks that a buffer is well-formed XML markup and reports the first fault with its offset,
// without building a tree. document() walks the prologue, the root element and what trails it with
// one cursor, p_; the methods it calls move that cursor past what they accept, or record the fault
// through fail() and return false. The free functions at the end measure a reference, an XML
// declaration or a DOCTYPE and return its length, with 0 for a refusal. They keep no state, so the
// fast property-list reader can share them and both agree on the prologue.
bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}
bool isNameStart(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == ':';
}
// Digits, "-" and "." may continue a name but not start one. Only ASCII counts, so any other byte
// ends the name.
bool isNameChar(char c) {
    return isNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.';
}
bool startsWith(const char* p, const char* end, const char* s) {
    const size_t n = std::strlen(s);
    return size_t(end - p) >= n && std::memcmp(p, s, n) == 0;
}
const char* skipSpace(const char* p, const char* end) {
    while (p < end && isSpace(*p)) ++p;
    return p;
}
/// The end of the Name at `p`, or `p` when there is none.
const char* name(const char* p, const char* end) {
    if (p >= end || !isNameStart(*p)) return p;
    while (p < end && isNameChar(*p)) ++p;
    return p;
}
/// After S? '=' S? and a quoted value whose characters pass `allowed`; null when malformed.
template <class Allowed>
const char* equalsQuoted(const char* p, const char* end, Allowed allowed, std::string_view* value = nullptr) {
    p = skipSpace(p, end);
    if (p >= end || *p != '=') return nullptr;
    p = skipSpace(p + 1, end);
    if (p >= end || (*p != '"' && *p != '\'')) return nullptr;
    const char quote = *p++;
    const char* start = p;
    // The callback gets a pointer rather than a character, so that it can look ahead, as
    // startTag() does to check a whole reference.
    while (p < end && *p != quote) {
        if (!allowed(p)) return nullptr;
        ++p;
    }
    if (p >= end) return nullptr;
    // The view leaves out the quotes and points into the document, so it lives only as long as the
    // buffer.
    if (value) *value = std::string_view(start, size_t(p - start));
    return p + 1;
}

bool isPubidChar(char c) {
    return c == ' ' || c == '\r' || c == '\n' || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
           (c >= '0' && c <= '9') || std::strchr("-'()+,./:=?;!*#@$_%", c) != nullptr;
}

/// A quoted literal after at least one space, its characters passing `allowed`; null when not.
template <class Allowed>
const char* spaceQuoted(const char* p, const char* end, Allowed allowed) {
    // The space is required: in a DOCTYPE, SYSTEM"x" is malformed. The second literal after PUBLIC
    // needs its own space too.
    if (p >= end || !isSpace(*p)) return nullptr;
    p = skipSpace(p, end);
    if (p >= end || (*p != '"' && *p != '\'')) return nullptr;
    const char quote = *p++;
    while (p < end && *p != quote) {
        if (!allowed(*p, quote)) return nullptr;
        ++p;
    }
    return p < end ? p + 1 : nullptr;
}

class Scanner {
public:
    Scanner(const char* data, size_t size, XmlSyntaxError* error)
        : begin_(data), p_(data), end_(data + size), error_(error) {}

    bool document() {
        // The byte after "<?xml" decides: "<?xml-stylesheet" is an ordinary instruction and is
        // left to misc().
        if (startsWith(p_, end_, "<?xml") && (p_ + 5 == end_ || isSpace(p_[5]) || p_[5] == '?')) {
            const size_t n = xmlDeclarationLength(p_, end_);
            if (n == 0)
                return fail(p_, namesAnEncoding()
                                    ? "a declaration of an encoding other than UTF-8, the one the game reads"
                                    : "a malformed XML declaration");
            p_ += n;
        }
        if (!misc()) return false;
        if (startsWith(p_, end_, "<!DOCTYPE")) {
            const size_t n = doctypeLength(p_, end_);
            if (n == 0)
                return fail(p_, declaresSomething() ? "a DOCTYPE with declarations" : "a malformed DOCTYPE");
            p_ += n;
            if (!misc()) return false;
        }
        if (p_ == end_) return fail(p_, "no root element");
        // A "<" as the very last byte is paired with a space, which starts no name, so nothing is
        // read beyond the buffer.
        if (*p_ != '<' || !isNameStart(p_ + 1 < end_ ? p_[1] : ' '))
            return fail(p_, startsWith(p_, end_, "<!") ? "a declaration outside the DOCTYPE"
                                                       : "text outside the root element");
        if (!element()) return false;
        if (!misc()) return false;
        // misc() has taken trailing space, comments and instructions, so anything left is a fault;
        // the next bytes only choose the message.
        if (p_ != end_)
            return fail(p_, *p_ == '<' && p_ + 1 < end_ && isNameStart(p_[1])
                                ? "a second root element"
                                : "text outside the root element");
        return true;
    }

private:
    // Returns false so that callers can report and leave in one statement. The offset counts bytes
    // from the start of the buffer, and error may be null when only the verdict matters.
    bool fail(const char* at, const std::string& message) {
        if (error_) {
            error_->offset = size_t(at - begin_);
            error_->message = message;
        }
        return false;
    }

    // Only chooses the message once the declaration has been refused. With encoding="ISO-8859-1"
    // it is true; a declaration that lacks its version but names UTF-8 gives false and is reported
    // as malformed.
    bool namesAnEncoding() const {
        const char* close = p_;
        while (close + 1 < end_ && !(close[0] == '?' && close[1] == '>')) ++close;
        const std::string_view declaration(p_, size_t(close - p_));
        const size_t at = declaration.find("encoding");
        return at != std::string_view::npos && declaration.find("UTF-8", at) == std::string_view::npos &&
               declaration.find("utf-8", at) == std::string_view::npos;
    }

    // Only chooses the message: a "[" before the first ">" opens an internal subset, which
    // doctypeLength() refuses.
    bool declaresSomething() const {
        for (const char* q = p_; q < end_ && *q != '>'; ++q)
            if (*q == '[') return true;
        return false;
    }

    /// Comments, processing instructions and space between the parts of the document.
    bool misc() {
        while (true) {
            p_ = skipSpace(p_, end_);
            if (startsWith(p_, end_, "<!--")) {
                if (!comment()) return false;
            } else if (startsWith(p_, end_, "<?")) {
                if (!instruction()) return false;
            } else {
                return true;
            }
        }
    }

    bool comment() {
        const char* at = p_;
        // The search starts behind "<!--", so the dashes of the opening cannot serve as the end:
        // "<!-->" is not a complete comment.
        const char* q = p_ + 4;
        while (q + 1 < end_ && !(q[0] == '-' && q[1] == '-')) ++q;
        if (q + 1 >= end_) return fail(at, "a comment without its end");
        // The first "--" must be followed by ">". In "<!-- a -- b -->" the fault is placed at the
        // inner dashes, not at the start of the comment.
        if (q + 2 >= end_ || q[2] != '>') return fail(q, "\"--\" inside a comment");
        p_ = q + 3;
        return true;
    }

    bool instruction() {
        const char* at = p_;
        const char* target = p_ + 2;
        const char* after = name(target, end_);
        if (after == target) return fail(at, "a processing instruction without a name");
        // Setting bit 0x20 folds ASCII capitals, so "XML" and "Xml" are refused as well. Longer
        // names that merely begin with xml pass.
        if (after - target == 3 && (target[0] | 0x20) == 'x' && (target[1] | 0x20) == 'm' &&
            (target[2] | 0x20) == 'l')
            return fail(at, "an XML declaration that is not at the start");
        if (!startsWith(after, end_, "?>") && (after >= end_ || !isSpace(*after)))
            return fail(at, "a malformed processing instruction");
        // Starts right behind the name, so "<?a?>" finds its end at once.
        for (const char* q = after; q + 1 < end_; ++q)
            if (q[0] == '?' && q[1] == '>') {
                p_ = q + 2;
                return true;
            }
        return fail(at, "a processing instruction without its end");
    }

    /// The root element and everything in it, without recursion: a deep document must not
    /// exhaust the stack (how deep values may go is the property-list reader's rule).
    bool element() {
        // The names of the elements still open, innermost last. They are views into the document,
        // so nothing is copied per tag.
        std::vector<std::string_view> open;
        // The body runs before the test because the stack starts empty. document() has made sure
        // that p_ is at a start tag, so the first round either pushes the root or, for "<a/>",
        // finishes with it.
        do {
            if (*p_ != '<') {
                if (*p_ == '&') {
                    const size_t n = referenceLength(p_, end_);
                    if (n == 0)
                        return fail(p_,
                                    startsWith(p_, end_, "&#")
                                        ? "a character reference that is malformed or names a character "
                                          "XML does not allow"
                                        : "an entity reference other than &amp; &lt; &gt; &quot; &apos; or "
                                          "&#...;");
                    p_ += n;
                } else if (startsWith(p_, end_, "]]>")) {
                    return fail(p_, "\"]]>\" in text");
                } else {
                    ++p_;
                }
            } else if (startsWith(p_, end_, "</")) {
                const char* at = p_;
                const char* after = name(p_ + 2, end_);
                const std::string_view closed(p_ + 2, size_t(after - p_ - 2));
                // Space is allowed between the name and ">", so "</dict >" is a sound end tag, but
                // not between "</" and the name.
                const char* q = skipSpace(after, end_);
                if (closed.empty() || q >= end_ || *q != '>') return fail(at, "a malformed end tag");
                // open is never empty here: the first round reads a start tag, and the loop ends
                // as soon as the last element closes.
                if (closed != open.back())
                    return fail(at,
                                "</" + std::string(closed) + "> closes <" + std::string(open.back()) + ">");
                open.pop_back();
                p_ = q + 1;
            } else if (startsWith(p_, end_, "<!--")) {
                if (!comment()) return false;
            } else if (startsWith(p_, end_, "<![CDATA[")) {
                // Everything up to the first "]]>" is skipped unread, so "<" and "&" inside are
                // plain text. The 9 is the length of "<![CDATA[".
                const char* q = p_ + 9;
                while (q + 2 < end_ && !(q[0] == ']' && q[1] == ']' && q[2] == '>')) ++q;
                if (q + 2 >= end_) return fail(p_, "a CDATA section without its end");
                p_ = q + 3;
            } else if (startsWith(p_, end_, "<?")) {
                if (!instruction()) return false;
            } else {
                std::string_view tag;
                bool empty = false;
                if (!startTag(&tag, &empty)) return false;
                if (!empty) open.push_back(tag);
            }
        } while (!open.empty() && p_ < end_);
        // The input ended inside an element, so the fault is placed at the end of the document and
        // names the innermost open one.
        if (!open.empty()) return fail(end_, "<" + std::string(open.back()) + "> is not closed");
        return true;
    }

    // Reads one start tag with its attributes. On success p_ is behind the ">", and empty becomes
    // true for "/>"; the caller must set it to false beforehand, since it is not written
    // otherwise.
    bool startTag(std::string_view* tag, bool* empty) {
        const char* at = p_;
        const char* after = name(p_ + 1, end_);
        if (after == p_ + 1) return fail(at, "a \"<\" that starts no markup");
        *tag = std::string_view(p_ + 1, size_t(after - p_ - 1));
        // The names seen so far in this tag, searched one by one to refuse a repeated attribute.
        std::vector<std::string_view> attributes;
        const char* q = after;
        while (true) {
            const char* spaced = skipSpace(q, end_);
            if (startsWith(spaced, end_, "/>")) {
                *empty = true;
                p_ = spaced + 2;
                return true;
            }
            if (spaced < end_ && *spaced == '>') {
                p_ = spaced + 1;
                return true;
            }
            const char* attributeEnd = name(spaced, end_);
            // spaced == q means no space came before the attribute, so a="1"b="2" is refused at b.
            // The other test catches a byte that starts no name, and the end of the input.
            if (spaced == q || attributeEnd == spaced)
                return fail(at, "a malformed tag <" + std::string(*tag) + ">");
            const std::string_view attribute(spaced, size_t(attributeEnd - spaced));
            for (const std::string_view& seen : attributes)
                if (seen == attribute)
                    return fail(at, "the attribute " + std::string(attribute) + " twice in <" +
                                        std::string(*tag) + ">");
            attributes.push_back(attribute);
            bool referencesSound = true;
            // Values may hold ">" but not "<", and each "&" must begin a sound reference. A
            // refusal makes equalsQuoted() return null, which ends the tag as malformed.
            q = equalsQuoted(attributeEnd, end_, [&](const char* c) {
                if (*c == '<') return false;
                if (*c == '&' && referenceLength(c, end_) == 0) referencesSound = false;
                return referencesSound;
            });
            if (!q) return fail(at, "a malformed attribute in <" + std::string(*tag) + ">");
        }
    }

    const char* begin_;
    const char* p_;
    const char* end_;
    XmlSyntaxError* error_;
};

}  // namespace

// Length in bytes of the reference at p, from "&" through ";", or 0 when there is none that is
// sound. "&#x41;" gives 6; "&#65" without its semicolon gives 0.
size_t referenceLength(const char* p, const char* end) {
    static const char* const named[] = {"&amp;", "&lt;", "&gt;", "&quot;", "&apos;"};
    for (const char* entity : named)
        if (startsWith(p, end, entity)) return std::strlen(entity);
    if (!startsWith(p, end, "&#")) return 0;
    const char* q = p + 2;
    const bool hex = q < end && *q == 'x';
    if (hex) ++q;
    uint32_t code = 0;
    const std::from_chars_result r = std::from_chars(q, end, code, hex ? 16 : 10);
    // A sign or a second "x" is no digit; from_chars takes neither here.
    if (r.ec != std::errc() || r.ptr == q || *q == '-' || *q == '+' || r.ptr >= end || *r.ptr != ';')
        return 0;
    // Only characters an XML document may hold: no NUL, no control characters but tab and line
    // ends, no surrogate halves (not UTF-8 on their own).
    if (!isXmlChar(code)) return 0;
    return size_t(r.ptr + 1 - p);
}

size_t xmlDeclarationLength(const char* p, const char* end) {
    // '<?xml' VersionInfo EncodingDecl? SDDecl? S? '?>'
    if (!startsWith(p, end, "<?xml")) return 0;
    const char* q = p + 5;
    // Takes one attribute by name if it comes next with an accepted value. q moves only on
    // success, so after a refusal the following call looks at the same place.
    auto attribute = [&](const char* wanted, auto valueOk) {
        const char* spaced = skipSpace(q, end);
        if (spaced == q || !startsWith(spaced, end, wanted)) return false;
        std::string_view value;
        const char* after = equalsQuoted(
            spaced + std::strlen(wanted), end, [](const char*) { return true; }, &value);
        if (!after || !valueOk(value)) return false;
        q = after;
        return true;
    };
    // Takes "1." followed by digits alone: "1.0" and "1.1" pass, "1." and "2.0" do not.
    auto version = [](std::string_view v) {
        return v.size() > 2 && v.substr(0, 2) == "1." &&
               v.find_first_not_of("0123456789", 2) == std::string_view::npos;
    };
    auto encoding = [](std::string_view v) {
        // The encoding is UTF-8, spelt in any case: the one the game reads.
        if (v.size() != 5) return false;
        const char* utf8 = "utf-8";
        // Only capitals get bit 0x20, so "U" (0x55) becomes "u" (0x75). Setting it on every byte
        // would let a CR (0x0D) pass for "-" (0x2D).
        for (size_t i = 0; i < 5; ++i)
            if ((v[i] | (v[i] >= 'A' && v[i] <= 'Z' ? 0x20 : 0)) != utf8[i]) return false;
        return true;
    };
    auto standalone = [](std::string_view v) { return v == "yes" || v == "no"; };
    if (!attribute("version", version)) return 0;
    // Both results are ignored because both attributes are optional. A refused one stays unread,
    // so the test for "?>" fails on it and the result is 0. The order of the calls is the order
    // XML demands.
    attribute("encoding", encoding);
    attribute("standalone", standalone);
    q = skipSpace(q, end);
    return startsWith(q, end, "?>") ? size_t(q + 2 - p) : 0;
}

size_t doctypeLength(const char* p, const char* end) {
    // '<!DOCTYPE' S Name (S ExternalID)? S? '>', without an internal subset.
    if (!startsWith(p, end, "<!DOCTYPE")) return 0;
    const char* q = p + 9;
    if (q >= end || !isSpace(*q)) return 0;
    q = skipSpace(q, end);
    const char* after = name(q, end);
    if (after == q) return 0;
    q = after;
    // q stays behind the name for now, so that spaced != q tells whether space separates the name
    // from SYSTEM or PUBLIC.
    const char* spaced = skipSpace(q, end);
    auto system = [](char c, char quote) { return c != quote; };
    auto pubid = [](char c, char quote) { return c != quote && isPubidChar(c); };
    if (spaced != q && startsWith(spaced, end, "SYSTEM")) {
        q = spaceQuoted(spaced + 6, end, system);
    } else if (spaced != q && startsWith(spaced, end, "PUBLIC")) {
        // A public identifier must be followed by a system one. The first may hold only the
        // limited set of isPubidChar(), the second anything but its own quote.
        q = spaceQuoted(spaced + 6, end, pubid);
        if (q) q = spaceQuoted(q, end, system);
    }
    // Null comes from a literal that was missing or malformed. Without SYSTEM or PUBLIC, q is
    // still behind the name and passes.
    if (!q) return 0;
    q = skipSpace(q, end);
    // Anything but ">" gives 0, including the "[" of an internal subset. "<!DOCTYPE plist>" gives
    // 16.
    return q < end && *q == '>' ? size_t(q + 1 - p) : 0;
}

// True when the markup is sound; error is written only on failure. It judges markup alone: which
// elements make a property list and how deep they nest is not checked here.
bool checkXmlSyntax(const char* data, size_t size, XmlSyntaxError* error) {
    return Scanner(data, size, error).document();
}

}  // namespace engine
