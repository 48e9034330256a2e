// Stored values as JSON.
#include "engine/files/DataValueJson.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/files/Plist.h"

namespace engine {

namespace {

/// `where` is kept up only when someone asks for it.
nlohmann::json convert(const DataValue& value, const NonFiniteReal& onNonFinite, const std::string& where) {
    switch (value.getType()) {
        case DataValue::Type::NONE:
            return nullptr;
        case DataValue::Type::BOOLEAN:
            return value.asBool();
        case DataValue::Type::INTEGER:
            return value.asInt64();
        case DataValue::Type::FLOAT:
        case DataValue::Type::DOUBLE: {
            // A FLOAT goes out at double precision, so 0.1f is written as 0.10000000149011612.
            const double d = value.asDouble();
            if (std::isfinite(d)) return d;
            if (onNonFinite) onNonFinite(value, where);
            return nullptr;
        }
        case DataValue::Type::STRING:
            return value.asString();
        case DataValue::Type::LIST: {
            // Made an array explicitly, since a default json value is null and an empty list would
            // come out as that; the map case does the same with object().
            nlohmann::json out = nlohmann::json::array();
            const DataList& list = value.asList();
            for (size_t i = 0; i < list.size(); ++i)
                out.push_back(
                    convert(list[i], onNonFinite, onNonFinite ? where + "[" + std::to_string(i) + "]" : ""));
            return out;
        }
        case DataValue::Type::MAP: {
            nlohmann::json out = nlohmann::json::object();
            for (const auto& [key, item] : value.asMap())
                out[key] = convert(item, onNonFinite, onNonFinite ? where + "." + key : "");
            return out;
        }
    }
    return nullptr;
}

/// Builds the values straight from the parser's events, which see what a parsed document hides:
/// the spelling of a number too big for 64 bits, and the depth of every value.
class ValueBuilder : public nlohmann::json_sax<nlohmann::json> {
public:
    // Keeps a reference, so the text must outlive the builder; parse_error counts its line breaks.
    explicit ValueBuilder(const std::string& text) : text_(text) {}

    bool null() override { return fail("the null at " + where() + " has no property-list form"); }
    bool boolean(bool value) override { return put(DataValue(value)); }
    bool number_integer(number_integer_t value) override { return put(DataValue(int64_t(value))); }
    bool number_unsigned(number_unsigned_t value) override {
        // 9223372036854775807 is the last value accepted; one more would turn negative in the
        // int64_t cast.
        if (value > uint64_t(INT64_MAX)) return fail("the integer at " + where() + " does not fit 64 bits");
        return put(DataValue(int64_t(value)));
    }
    bool number_float(number_float_t value, const string_t& spelling) override {
        // The parser reads a whole number beyond 64 bits, of either sign, as a real.
        if (spelling.find_first_of(".eE") == string_t::npos)
            return fail("the integer at " + where() + " does not fit 64 bits");
        return put(DataValue(double(value)));
    }
    bool string(string_t& value) override { return put(DataValue(std::move(value))); }
    bool binary(binary_t&) override { return fail("binary values have no property-list form"); }
    bool start_object(std::size_t) override { return open(DataValue(DataMap{})); }
    bool key(string_t& key) override {
        // The key waits in the innermost open map until its value is complete; put() files the
        // value under it and where() names it in messages.
        open_.back().key = std::move(key);
        return true;
    }
    bool end_object() override { return close(); }
    bool start_array(std::size_t) override { return open(DataValue(DataList{})); }
    bool end_array() override { return close(); }
    bool parse_error(std::size_t position, const std::string&,
                     const nlohmann::detail::exception& e) override {
        // The library's message, less its "[json.exception...]" tag, with the line where it has none.
        std::string message = e.what();
        if (message.rfind("[json.exception.", 0) == 0) message = message.substr(message.find("] ") + 2);
        if (message.find("line ") == std::string::npos) {
            const size_t end = std::min(position, text_.size());
            message = "line " +
                      std::to_string(1 + std::count(text_.begin(), text_.begin() + long(end), '\n')) + ": " +
                      message;
        }
        return fail(message);
    }

    DataValue& result() { return root_; }
    const std::string& error() const { return error_; }

private:
    // A container still being filled. `where` is its own path, and `key` is the latest key read
    // inside it, which stays empty for a list.
    struct Open {
        DataValue value;
        std::string where, key;
    };

    std::string where() const {
        if (open_.empty()) return "$";
        const Open& top = open_.back();
        if (top.value.getType() == DataValue::Type::MAP) return top.where + "." + top.key;
        // Elements are appended only once complete, so the list's size is the index of the one
        // being read: the null in [1, 2, null] is at "$[2]".
        return top.where + "[" + std::to_string(top.value.asList().size()) + "]";
    }
    // Returns true, with the error recorded, when the value about to be placed would lie too deep.
    // Its depth is the number of open containers plus one.
    bool deeper() {
        // The property-list reader counts the root value as depth 1 and refuses what lies deeper
        // than kMaxDepth, scalars included.
        if (int(open_.size()) + 1 <= Plist::kMaxDepth) return false;
        fail("nesting deeper than " + std::to_string(Plist::kMaxDepth) + " levels");
        return true;
    }
    // Stores a finished value as the root, in the open map or at the end of the open list. A key
    // that occurs twice in an object keeps its last value.
    bool put(DataValue value) {
        if (deeper()) return false;
        if (open_.empty()) {
            root_ = std::move(value);
        } else if (open_.back().value.getType() == DataValue::Type::MAP) {
            open_.back().value.asMap()[open_.back().key] = std::move(value);
        } else {
            open_.back().value.asList().push_back(std::move(value));
        }
        return true;
    }
    bool open(DataValue container) {
        if (deeper()) return false;
        // Taken before the push, because afterwards where() would describe a child of the new
        // container instead of the container itself.
        std::string at = where();
        open_.push_back(Open{std::move(container), std::move(at), ""});
        return true;
    }
    // Pops the container before put() stores it, so that it lands in its parent and is measured at
    // the same depth as when it was opened.
    bool close() {
        DataValue done = std::move(open_.back().value);
        open_.pop_back();
        return put(std::move(done));
    }
    // The false it returns travels back through the event handler and stops the parser. Only the
    // first reason is kept.
    bool fail(const std::string& message) {
        if (error_.empty()) error_ = message;
        return false;
    }

    const std::string& text_;
    std::vector<Open> open_;
    DataValue root_;
    std::string error_;
};

}  // namespace

bool fromJson(const std::string& text, DataValue* out, std::string* error) {
    ValueBuilder builder(text);
    bool ok = false;
    try {
        // The builder's handlers run inside this call, and text left over after the JSON value
        // also counts as an error.
        ok = nlohmann::json::sax_parse(text, &builder);
    } catch (const std::exception& e) {  // out of memory: every other fault comes as parse_error
        if (error) *error = e.what();
        return false;
    }
    // Text is checked only after a complete parse, on the finished value, so a syntax error is
    // reported ahead of an unwritable character.
    std::string problem = ok ? Plist::findUnwritableText(builder.result()) : builder.error();
    // `out` is assigned only here, so a failed read leaves the caller's value as it was.
    if (ok && problem.empty()) {
        *out = std::move(builder.result());
        return true;
    }
    if (error) *error = problem.empty() ? "not JSON" : problem;
    return false;
}

nlohmann::json toJson(const DataValue& value, const NonFiniteReal& onNonFinite) {
    // "$" is the root from which convert() builds its paths; they are extended only when a
    // callback is there to receive them.
    return convert(value, onNonFinite, "$");
}

}  // namespace engine
