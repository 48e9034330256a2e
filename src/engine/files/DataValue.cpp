// DataValue: the variant behind every data file and save file.
#include "engine/files/DataValue.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace engine {

namespace {

const DataList kEmptyList;
const DataMap kEmptyMap;
const std::string kEmptyString;

template <class Int>
Int clampToInt(double d) {
    if (std::isnan(d)) return 0;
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
        if (value > (std::numeric_limits<int64_t>::max() - digit) / 10) {
            return negative ? std::numeric_limits<int64_t>::min() : std::numeric_limits<int64_t>::max();
        }
        value = value * 10 + digit;
    }
    return negative ? -value : value;
}

double parseLeadingDouble(const std::string& s) {
    // strtod honours the C locale's decimal point, which the game never changes.
    const char* begin = s.c_str();
    char* end = nullptr;
    double d = std::strtod(begin, &end);
    return end == begin ? 0.0 : d;
}

}  // namespace

const DataValue DataValue::Null;

DataValue::DataValue() = default;
DataValue::DataValue(bool v) : type_(Type::BOOLEAN) {
    scalar_.b = v;
}
DataValue::DataValue(int v) : type_(Type::INTEGER) {
    scalar_.i = v;
}
DataValue::DataValue(int64_t v) : type_(Type::INTEGER) {
    scalar_.i = v;
}
DataValue::DataValue(float v) : type_(Type::FLOAT) {
    scalar_.d = v;
}
DataValue::DataValue(double v) : type_(Type::DOUBLE) {
    scalar_.d = v;
}
DataValue::DataValue(const char* v)
    : type_(Type::STRING), string_(std::make_unique<std::string>(v ? v : "")) {}
DataValue::DataValue(const std::string& v) : type_(Type::STRING), string_(std::make_unique<std::string>(v)) {}
DataValue::DataValue(std::string&& v)
    : type_(Type::STRING), string_(std::make_unique<std::string>(std::move(v))) {}
DataValue::DataValue(const DataList& v) : type_(Type::LIST), list_(std::make_unique<DataList>(v)) {}
DataValue::DataValue(DataList&& v) : type_(Type::LIST), list_(std::make_unique<DataList>(std::move(v))) {}
DataValue::DataValue(const DataMap& v) : type_(Type::MAP), map_(std::make_unique<DataMap>(v)) {}
DataValue::DataValue(DataMap&& v) : type_(Type::MAP), map_(std::make_unique<DataMap>(std::move(v))) {}

DataValue::DataValue(const DataValue& o) : type_(o.type_), scalar_(o.scalar_) {
    if (o.string_) string_ = std::make_unique<std::string>(*o.string_);
    if (o.list_) list_ = std::make_unique<DataList>(*o.list_);
    if (o.map_) map_ = std::make_unique<DataMap>(*o.map_);
}

DataValue::DataValue(DataValue&& o) noexcept
    : type_(o.type_),
      scalar_(o.scalar_),
      string_(std::move(o.string_)),
      list_(std::move(o.list_)),
      map_(std::move(o.map_)) {
    o.type_ = Type::NONE;
    o.scalar_ = {};
}

DataValue& DataValue::operator=(const DataValue& o) {
    if (this != &o) {
        // Copy first: `o` may live inside this value's own list or map.
        DataValue copy(o);
        *this = std::move(copy);
    }
    return *this;
}

DataValue& DataValue::operator=(DataValue&& o) noexcept {
    if (this != &o) {
        // Keep the old contents alive until the move is done, for the same reason as above.
        DataValue old;
        old.type_ = type_;
        old.string_ = std::move(string_);
        old.list_ = std::move(list_);
        old.map_ = std::move(map_);
        type_ = o.type_;
        scalar_ = o.scalar_;
        string_ = std::move(o.string_);
        list_ = std::move(o.list_);
        map_ = std::move(o.map_);
        o.type_ = Type::NONE;
        o.scalar_ = {};
    }
    return *this;
}

DataValue::~DataValue() = default;

void DataValue::clear() {
    type_ = Type::NONE;
    scalar_ = {};
    string_.reset();
    list_.reset();
    map_.reset();
}

bool DataValue::asBool() const {
    switch (type_) {
        case Type::BOOLEAN:
            return scalar_.b;
        case Type::INTEGER:
            return scalar_.i != 0;
        case Type::FLOAT:
        case Type::DOUBLE:
            return scalar_.d != 0.0;
        case Type::STRING: {
            const std::string& s = *string_;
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
    if (v > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (v < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

int64_t DataValue::asInt64() const {
    switch (type_) {
        case Type::BOOLEAN:
            return scalar_.b ? 1 : 0;
        case Type::INTEGER:
            return scalar_.i;
        case Type::FLOAT:
        case Type::DOUBLE:
            return clampToInt<int64_t>(scalar_.d);
        case Type::STRING:
            return parseLeadingInt(*string_);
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
            return scalar_.b ? 1.0 : 0.0;
        case Type::INTEGER:
            return static_cast<double>(scalar_.i);
        case Type::FLOAT:
        case Type::DOUBLE:
            return scalar_.d;
        case Type::STRING:
            return parseLeadingDouble(*string_);
        default:
            return 0.0;
    }
}

std::string DataValue::asString() const {
    switch (type_) {
        case Type::BOOLEAN:
            return scalar_.b ? "true" : "false";
        case Type::INTEGER:
            return std::to_string(scalar_.i);
        case Type::FLOAT:
        case Type::DOUBLE: {
            // The shortest text that reads back as the same number.
            char buffer[64];
            double d = scalar_.d;
            std::to_chars_result r =
                type_ == Type::FLOAT ? std::to_chars(buffer, buffer + sizeof buffer, static_cast<float>(d))
                                     : std::to_chars(buffer, buffer + sizeof buffer, d);
            return std::string(buffer, r.ptr);
        }
        case Type::STRING:
            return *string_;
        default:
            return kEmptyString;
    }
}

const DataList& DataValue::asList() const {
    return type_ == Type::LIST ? *list_ : kEmptyList;
}
const DataMap& DataValue::asMap() const {
    return type_ == Type::MAP ? *map_ : kEmptyMap;
}

DataList& DataValue::asList() {
    if (type_ != Type::LIST) {
        clear();
        type_ = Type::LIST;
        list_ = std::make_unique<DataList>();
    }
    return *list_;
}

DataMap& DataValue::asMap() {
    if (type_ != Type::MAP) {
        clear();
        type_ = Type::MAP;
        map_ = std::make_unique<DataMap>();
    }
    return *map_;
}

bool DataValue::operator==(const DataValue& o) const {
    bool bothReal = (type_ == Type::FLOAT || type_ == Type::DOUBLE) &&
                    (o.type_ == Type::FLOAT || o.type_ == Type::DOUBLE);
    if (bothReal) {
        // A float is only as exact as a float: compare at its precision.
        if (type_ == Type::FLOAT || o.type_ == Type::FLOAT) {
            return static_cast<float>(scalar_.d) == static_cast<float>(o.scalar_.d);
        }
        return scalar_.d == o.scalar_.d;
    }
    if (type_ != o.type_) return false;
    switch (type_) {
        case Type::NONE:
            return true;
        case Type::BOOLEAN:
            return scalar_.b == o.scalar_.b;
        case Type::INTEGER:
            return scalar_.i == o.scalar_.i;
        case Type::STRING:
            return *string_ == *o.string_;
        case Type::LIST:
            return *list_ == *o.list_;
        case Type::MAP:
            return *map_ == *o.map_;
        default:
            return false;
    }
}

const DataValue& lookup(const DataMap& map, const std::string& key) {
    auto it = map.find(key);
    return it == map.end() ? DataValue::Null : it->second;
}

}  // namespace engine
