// A second, strict reader of our property lists for the differential fuzz target: expat, a
// conforming XML 1.0 parser, for the XML, and the value rules of engine/files/Plist.h on top.
// Where the project's reader and this one disagree on whether a document is sound, or on its
// values, one of them is wrong.
//
// It takes the same liberties and keeps the same limits as the project's reader, on purpose: a run
// of NUL bytes at the end of the document (a file system may leave one after a crash) is
// ignored, a bare value may stand as the root, date and data are read as text; the encoding is
// UTF-8, names of markup are ASCII, a DOCTYPE declares nothing, and only the five predefined
// entities exist.
#pragma once

#include <expat.h>
#include <locale.h>
#include <stdlib.h>

#include <cctype>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "engine/files/DataValue.h"
#include "engine/files/Plist.h"

namespace fuzz {

class StrictPlistReader {
public:
    /// True with the document's value in `out`, false for anything the format does not allow.
    static bool read(const char* data, size_t size, engine::DataValue* out) {
        const auto* u = reinterpret_cast<const unsigned char*>(data);
        if (size >= 2 &&
            ((u[0] == 0xFE && u[1] == 0xFF) || (u[0] == 0xFF && u[1] == 0xFE) || u[0] == 0 || u[1] == 0))
            return false;
        while (size > 0 && data[size - 1] == '\0') --size;
        StrictPlistReader reader;
        XML_Parser parser = XML_ParserCreate("UTF-8");
        XML_SetUserData(parser, &reader);
        XML_SetElementHandler(parser, &StrictPlistReader::start, &StrictPlistReader::end);
        XML_SetCharacterDataHandler(parser, &StrictPlistReader::characters);
        XML_SetStartDoctypeDeclHandler(parser, &StrictPlistReader::doctype);
        XML_SetSkippedEntityHandler(parser, &StrictPlistReader::skipped);
        XML_SetEntityDeclHandler(parser, &StrictPlistReader::entity);
        XML_SetXmlDeclHandler(parser, &StrictPlistReader::declaration);
        XML_SetProcessingInstructionHandler(parser, &StrictPlistReader::instruction);
        const bool parsed = XML_Parse(parser, data, int(size), 1) == XML_STATUS_OK;
        XML_ParserFree(parser);
        if (!parsed || reader.failed_ || !reader.done_) return false;
        *out = std::move(reader.root_);
        return true;
    }

private:
    struct Open {
        std::string name;
        engine::DataValue value;  // a dict or an array
        std::string text;         // a scalar's text
        std::string key;          // a dict's key waiting for its value
        bool haveKey = false;
        bool isPlist = false;
        int values = 0;  // values in <plist>
    };

    static bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
    static std::string trimmed(const std::string& s) {
        size_t b = 0, e = s.size();
        while (b < e && isSpace(s[b])) ++b;
        while (e > b && isSpace(s[e - 1])) --e;
        return s.substr(b, e - b);
    }
    static bool blank(const std::string& s) { return trimmed(s).empty(); }

    static bool isScalar(const std::string& n) {
        return n == "string" || n == "key" || n == "integer" || n == "real" || n == "true" || n == "false" ||
               n == "date" || n == "data";
    }

    static bool ascii(const char* name) {
        for (; *name; ++name)
            if (static_cast<unsigned char>(*name) >= 0x80) return false;
        return true;
    }
    static void XMLCALL start(void* self, const XML_Char* name, const XML_Char** attributes) {
        auto* r = static_cast<StrictPlistReader*>(self);
        for (const XML_Char** a = attributes; *a; a += 2)
            if (!ascii(*a)) r->failed_ = true;
        if (!ascii(name)) r->failed_ = true;
        r->onStart(name);
    }
    static void XMLCALL declaration(void* self, const XML_Char* version, const XML_Char* encoding, int) {
        auto* r = static_cast<StrictPlistReader*>(self);
        // expat takes any version; the standard's is "1." and digits.
        const std::string v = version ? version : "";
        if (version && (v.size() < 3 || v.compare(0, 2, "1.") != 0 ||
                        v.find_first_not_of("0123456789", 2) != std::string::npos))
            r->failed_ = true;
        if (!encoding) return;
        std::string e = encoding;
        for (char& c : e) c = char(std::tolower(static_cast<unsigned char>(c)));
        if (e != "utf-8") r->failed_ = true;
    }
    static void XMLCALL instruction(void* self, const XML_Char* target, const XML_Char*) {
        if (!ascii(target)) static_cast<StrictPlistReader*>(self)->failed_ = true;
    }
    static void XMLCALL end(void* self, const XML_Char*) { static_cast<StrictPlistReader*>(self)->onEnd(); }
    static void XMLCALL characters(void* self, const XML_Char* s, int n) {
        auto* r = static_cast<StrictPlistReader*>(self);
        if (!r->open_.empty()) r->open_.back().text.append(s, size_t(n));
    }
    static void XMLCALL doctype(void* self, const XML_Char* name, const XML_Char*, const XML_Char*,
                                int subset) {
        if (subset || !ascii(name)) static_cast<StrictPlistReader*>(self)->failed_ = true;
    }
    static void XMLCALL skipped(void* self, const XML_Char*, int) {
        static_cast<StrictPlistReader*>(self)->failed_ = true;
    }
    static void XMLCALL entity(void* self, const XML_Char*, int, const XML_Char*, int, const XML_Char*,
                               const XML_Char*, const XML_Char*, const XML_Char*) {
        static_cast<StrictPlistReader*>(self)->failed_ = true;
    }

    void onStart(const std::string& name) {
        if (failed_) return;
        if (!open_.empty()) {
            Open& parent = open_.back();
            if (isScalar(parent.name) || !blank(parent.text)) return fail();
            parent.text.clear();
            if (parent.isPlist && ++parent.values > 1) return fail();
            if (parent.value.getType() == engine::DataValue::Type::MAP) {
                if (name == "key" && parent.haveKey) return fail();
                if (name != "key" && !parent.haveKey) return fail();
            } else if (name == "key") {
                return fail();
            }
        } else if (done_ || name == "key") {
            return fail();
        }
        // Values count from 1 at the root (or the one value of <plist>), like the project's reader.
        const int depth = int(open_.size()) + 1 - (!open_.empty() && open_.front().isPlist ? 1 : 0);
        if (name != "plist" && name != "key" && depth > engine::Plist::kMaxDepth) return fail();
        Open o;
        o.name = name;
        if (name == "plist" && open_.empty()) {
            o.isPlist = true;
        } else if (name == "dict") {
            o.value = engine::DataValue(engine::DataMap{});
        } else if (name == "array") {
            o.value = engine::DataValue(engine::DataList{});
        } else if (!isScalar(name)) {
            return fail();
        }
        open_.push_back(std::move(o));
    }

    void onEnd() {
        if (failed_) return;
        Open o = std::move(open_.back());
        open_.pop_back();
        engine::DataValue value;
        if (o.isPlist) {
            if (o.values != 1 || !blank(o.text)) return fail();
            done_ = true;
            return;
        }
        if (o.name == "dict" || o.name == "array") {
            if (!blank(o.text) || o.haveKey) return fail();
            value = std::move(o.value);
        } else if (o.name == "key") {
            Open& dict = open_.back();
            dict.key = o.text;
            dict.haveKey = true;
            return;
        } else if (!scalar(o, &value)) {
            return fail();
        }
        if (open_.empty()) {
            root_ = std::move(value);
            done_ = true;
            return;
        }
        Open& parent = open_.back();
        if (parent.isPlist) {
            root_ = std::move(value);
        } else if (parent.value.getType() == engine::DataValue::Type::MAP) {
            parent.value.asMap()[parent.key] = std::move(value);
            parent.haveKey = false;
        } else {
            parent.value.asList().push_back(std::move(value));
        }
    }

    static bool scalar(const Open& o, engine::DataValue* out) {
        if (o.name == "string") {
            *out = engine::DataValue(o.text);
            return true;
        }
        if (o.name == "date" || o.name == "data") {
            *out = engine::DataValue(trimmed(o.text));
            return true;
        }
        if (o.name == "true" || o.name == "false") {
            *out = engine::DataValue(o.name == "true");
            return blank(o.text);
        }
        const std::string text = trimmed(o.text);
        const char* p = text.c_str();
        const char* e = p + text.size();
        bool negative = false;
        if (p < e && (*p == '+' || *p == '-')) negative = *p++ == '-';
        if (p == e || *p == '+' || *p == '-') return false;
        if (o.name == "integer") {
            int base = 10;
            if (e - p > 2 && p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) base = 16, p += 2;
            uint64_t magnitude = 0;
            const auto r = std::from_chars(p, e, magnitude, base);
            if (r.ec != std::errc() || r.ptr != e) return false;
            const uint64_t limit = uint64_t(std::numeric_limits<int64_t>::max()) + (negative ? 1 : 0);
            if (magnitude > limit) return false;
            *out = engine::DataValue(negative ? int64_t(0 - magnitude) : int64_t(magnitude));
            return true;
        }
        double value = 0;
        const auto r = std::from_chars(p, e, value, std::chars_format::general);
        if (r.ec == std::errc::result_out_of_range) {
            static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
            value = strtod_l(p, nullptr, c);
        } else if (r.ec != std::errc() || r.ptr != e) {
            return false;
        }
        *out = engine::DataValue(negative ? -value : value);
        return true;
    }

    void fail() { failed_ = true; }

    std::vector<Open> open_;
    engine::DataValue root_;
    bool done_ = false, failed_ = false;
};

}  // namespace fuzz
