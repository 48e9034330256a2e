// DataValue: the variant behind every data file and save file.
#include "engine/files/DataValue.h"

#include <locale.h>
#include <stdlib.h>

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>

namespace engine {

namespace {

// Implements a tagged union: type_ says which member of u_ is live, and the constructors, clear
// and takeFrom keep the two in step. Copies are deep, because lists and maps are owned through
// pointers, while moves go through takeFrom and leave the source null. The scalar readers switch
// on the tag and convert, reading strings with the two lenient parsers below. For a value of
// another kind, the const container readers lend these shared empties, whereas the mutable ones
// replace the value.
const DataList kEmptyList;
const DataMap kEmptyMap;
const std::string kEmptyString;

template <class Int>
Int clampToInt(double d) {
    if (std::isnan(d)) return 0;
    // The largest int64_t, 2^63 - 1, has no exact double and rounds up to 2^63. Comparing with >=
    // therefore also catches 2^63 itself, whose cast would be undefined.
    if (d >= static_cast<double>(std::numeric_limits<Int>::max())) return std::numeric_limits<Int>::max();
    if (d <= static_cast<double>(std::numeric_limits<Int>::min())) return std::numeric_limits<Int>::min();
    return static_cast<Int>(d);
}

// atoi-like: leading blanks, an optional sign, decimal digits; stops at anything else and
// saturates instead of overflowing (atoi's overflow is undefined).
int64_t parseLeadingInt(const std::string& s) {
    size_t i = 0;
    while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
    int64_t value = 0;
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) {
        int digit = s[i] - '0';
        // Tested before multiplying: for digit 8 the limit is 922337203685477579, so a value of
        // 922337203685477580 saturates, while digit 7 still fits and gives the maximum. With a
        // minus sign, the digits of the minimum also end here and yield exactly that minimum.
        if (value > (std::numeric_limits<int64_t>::max() - digit) / 10) {
            return negative ? std::numeric_limits<int64_t>::min() : std::numeric_limits<int64_t>::max();
        }
        value = value * 10 + digit;
    }
    return negative ? -value : value;
}

double parseLeadingDouble(const std::string& s) {
    // Always the C locale's decimal point, whatever the player's numeric locale says.
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    const char* begin = s.c_str();
    char* end = nullptr;
    // strtod also takes exponents, hexadecimal, "inf" and "nan", so "1e3" reads as 1000 here but
    // as 1 in parseLeadingInt.
    double d = strtod_l(begin, &end, cLocale);
    return end == begin ? 0.0 : d;
}

}  // namespace

const DataValue DataValue::Null;

DataValue::DataValue() = default;
DataValue::DataValue(bool v) : type_(Type::BOOLEAN) {
    u_.b = v;
}
DataValue::DataValue(int v) : type_(Type::INTEGER) {
    u_.i = v;
}
DataValue::DataValue(int64_t v) : type_(Type::INTEGER) {
    u_.i = v;
}
DataValue::DataValue(float v) : type_(Type::FLOAT) {
    // Widened to the same member a DOUBLE uses; only the tag remembers the float precision, which
    // asString and operator== depend on.
    u_.d = v;
}
DataValue::DataValue(double v) : type_(Type::DOUBLE) {
    u_.d = v;
}
DataValue::DataValue(const char* v) : type_(Type::STRING) {
    // Built in place because the payload starts out with its integer live, so there is no string
    // yet to assign to. A null pointer gives an empty string, not a null value.
    new (&u_.s) std::string(v ? v : "");
}
DataValue::DataValue(const std::string& v) : type_(Type::STRING) {
    new (&u_.s) std::string(v);
}
DataValue::DataValue(std::string&& v) : type_(Type::STRING) {
    new (&u_.s) std::string(std::move(v));
}
DataValue::DataValue(const DataList& v) : type_(Type::LIST) {
    u_.list = new DataList(v);
}
DataValue::DataValue(DataList&& v) : type_(Type::LIST) {
    u_.list = new DataList(std::move(v));
}
DataValue::DataValue(const DataMap& v) : type_(Type::MAP) {
    u_.map = new DataMap(v);
}
DataValue::DataValue(DataMap&& v) : type_(Type::MAP) {
    u_.map = new DataMap(std::move(v));
}

DataValue::DataValue(const DataValue& o) : type_(o.type_) {
    switch (o.type_) {
        case Type::STRING:
            new (&u_.s) std::string(o.u_.s);
            break;
        case Type::LIST:
            // Copies the elements through this same constructor, so nested containers are
            // duplicated at every level and the two values share nothing.
            u_.list = new DataList(*o.u_.list);
            break;
        case Type::MAP:
            u_.map = new DataMap(*o.u_.map);
            break;
        default:
            // The other kinds are plain bytes, so copying the whole payload serves whichever
            // member is live.
            std::memcpy(static_cast<void*>(&u_), &o.u_, sizeof u_);
            break;
    }
}

DataValue::DataValue(DataValue&& o) noexcept {
    takeFrom(o);
}

void DataValue::takeFrom(DataValue& o) noexcept {
    type_ = o.type_;
    if (o.type_ == Type::STRING) {
        // A string may point into its own inline buffer, so it must be moved by its constructor,
        // not bytewise. The emptied source is destroyed here because its tag becomes NONE below
        // and its own clear() will then skip it.
        new (&u_.s) std::string(std::move(o.u_.s));
        o.u_.s.~basic_string();
    } else {
        // For a list or map this hands over the pointer; resetting the source's tag below keeps it
        // from being deleted twice.
        std::memcpy(static_cast<void*>(&u_), &o.u_, sizeof u_);
    }
    o.type_ = Type::NONE;
    o.u_.i = 0;
}

DataValue& DataValue::operator=(const DataValue& o) {
    if (this != &o) {
        // Copy first: `o` may live inside this value's own list or map.
        DataValue copy(o);
        clear();
        takeFrom(copy);
    }
    return *this;
}

DataValue& DataValue::operator=(DataValue&& o) noexcept {
    if (this != &o) {
        // Take `o` out before dropping the old contents, which may hold it.
        DataValue taken(std::move(o));
        clear();
        takeFrom(taken);
    }
    return *this;
}

DataValue::~DataValue() {
    clear();
}

// Payload's destructor does nothing, so the live member has to be destroyed here according to the
// tag. Resetting the tag afterwards makes a second call, such as the destructor's, harmless.
void DataValue::clear() {
    switch (type_) {
        case Type::STRING:
            u_.s.~basic_string();
            break;
        case Type::LIST:
            delete u_.list;
            break;
        case Type::MAP:
            delete u_.map;
            break;
        default:
            break;
    }
    type_ = Type::NONE;
    u_.i = 0;
}

bool DataValue::asBool() const {
    switch (type_) {
        case Type::BOOLEAN:
            return u_.b;
        case Type::INTEGER:
            return u_.i != 0;
        case Type::FLOAT:
        case Type::DOUBLE:
            return u_.d != 0.0;
        case Type::STRING: {
            const std::string& s = u_.s;
            // Only these spellings count as words; other strings are judged by their leading
            // number, so "0.5" is true while "no" and "tRUE" are false.
            if (s == "true" || s == "yes" || s == "TRUE" || s == "YES" || s == "True" || s == "Yes")
                return true;
            return parseLeadingDouble(s) != 0.0;
        }
        default:
            return false;
    }
}

int DataValue::asInt() const {
    int64_t v = asInt64();
    // Saturates instead of wrapping: 3000000000 reads as 2147483647.
    if (v > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (v < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

int64_t DataValue::asInt64() const {
    switch (type_) {
        case Type::BOOLEAN:
            return u_.b ? 1 : 0;
        case Type::INTEGER:
            return u_.i;
        case Type::FLOAT:
        case Type::DOUBLE:
            return clampToInt<int64_t>(u_.d);
        case Type::STRING:
            return parseLeadingInt(u_.s);
        default:
            return 0;
    }
}

float DataValue::asFloat() const {
    return static_cast<float>(asDouble());
}

double DataValue::asDouble() const {
    switch (type_) {
        case Type::BOOLEAN:
            return u_.b ? 1.0 : 0.0;
        case Type::INTEGER:
            return static_cast<double>(u_.i);
        case Type::FLOAT:
        case Type::DOUBLE:
            return u_.d;
        case Type::STRING:
            return parseLeadingDouble(u_.s);
        default:
            return 0.0;
    }
}

std::string DataValue::asString() const {
    switch (type_) {
        case Type::BOOLEAN:
            return u_.b ? "true" : "false";
        case Type::INTEGER:
            return std::to_string(u_.i);
        case Type::FLOAT:
        case Type::DOUBLE: {
            // The shortest text that reads back as the same number.
            char buffer[64];
            double d = u_.d;
            // A FLOAT is narrowed back before printing, so 0.1f gives "0.1" and not the longer
            // digits of its widened double. to_chars writes no terminator, hence the string is cut
            // at r.ptr.
            std::to_chars_result r =
                type_ == Type::FLOAT ? std::to_chars(buffer, buffer + sizeof buffer, static_cast<float>(d))
                                     : std::to_chars(buffer, buffer + sizeof buffer, d);
            return std::string(buffer, r.ptr);
        }
        case Type::STRING:
            return u_.s;
        default:
            return kEmptyString;
    }
}

const DataList& DataValue::asList() const {
    return type_ == Type::LIST ? *u_.list : kEmptyList;
}
const DataMap& DataValue::asMap() const {
    return type_ == Type::MAP ? *u_.map : kEmptyMap;
}

// Overload resolution picks this version for any non-const value, so even a mere read through it
// discards a string, number or map. Check getType() first, or read through a const reference,
// where the old contents matter.
DataList& DataValue::asList() {
    if (type_ != Type::LIST) {
        clear();
        type_ = Type::LIST;
        u_.list = new DataList();
    }
    return *u_.list;
}

DataMap& DataValue::asMap() {
    if (type_ != Type::MAP) {
        clear();
        type_ = Type::MAP;
        u_.map = new DataMap();
    }
    return *u_.map;
}

bool DataValue::operator==(const DataValue& o) const {
    bool bothReal = (type_ == Type::FLOAT || type_ == Type::DOUBLE) &&
                    (o.type_ == Type::FLOAT || o.type_ == Type::DOUBLE);
    if (bothReal) {
        // A float is only as exact as a float: compare at its precision.
        if (type_ == Type::FLOAT || o.type_ == Type::FLOAT) {
            // 0.1f equals the double 0.1 this way, though their stored doubles differ. Equality is
            // thus not transitive: two slightly different doubles can both equal one float.
            return static_cast<float>(u_.d) == static_cast<float>(o.u_.d);
        }
        return u_.d == o.u_.d;
    }
    // Integers are not matched with reals: 1 and 1.0 are unequal.
    if (type_ != o.type_) return false;
    switch (type_) {
        case Type::NONE:
            return true;
        case Type::BOOLEAN:
            return u_.b == o.u_.b;
        case Type::INTEGER:
            return u_.i == o.u_.i;
        case Type::STRING:
            return u_.s == o.u_.s;
        case Type::LIST:
            return *u_.list == *o.u_.list;
        case Type::MAP:
            return *u_.map == *o.u_.map;
        default:
            return false;
    }
}

// Searches with find, so a missing key is not inserted. The reference points into the map and
// lasts only as long as that entry does.
const DataValue& lookup(const DataMap& map, const std::string& key) {
    auto it = map.find(key);
    return it == map.end() ? DataValue::Null : it->second;
}

}  // namespace engine
