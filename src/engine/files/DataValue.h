// A variant value of the game's data files and save files: null, boolean, integer, float,
// double, string, list or map. Every value reads as any scalar kind; null reads as false, 0,
// 0.0 or "". A key that is absent from a map reads as null.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class DataValue;
using DataMap = std::unordered_map<std::string, DataValue>;
using DataList = std::vector<DataValue>;

class DataValue {
public:
    enum class Type { NONE, BOOLEAN, INTEGER, FLOAT, DOUBLE, STRING, LIST, MAP };

    DataValue();
    DataValue(bool v);                // NOLINT: implicit by design
    DataValue(int v);                 // NOLINT
    DataValue(int64_t v);             // NOLINT
    DataValue(float v);               // NOLINT
    DataValue(double v);              // NOLINT
    DataValue(const char* v);         // NOLINT
    DataValue(const std::string& v);  // NOLINT
    DataValue(std::string&& v);       // NOLINT
    DataValue(const DataList& v);     // NOLINT
    DataValue(DataList&& v);          // NOLINT
    DataValue(const DataMap& v);      // NOLINT
    DataValue(DataMap&& v);           // NOLINT
    DataValue(const DataValue& o);
    DataValue(DataValue&& o) noexcept;
    DataValue& operator=(const DataValue& o);
    DataValue& operator=(DataValue&& o) noexcept;
    ~DataValue();

    Type getType() const { return type_; }
    bool isNull() const { return type_ == Type::NONE; }

    /// Scalar conversions: numbers convert to each other (floats truncate to ints); strings are
    /// parsed like atoi/atof ("true"/"yes" and non-zero numbers are true); lists and maps read
    /// as false, 0 and "".
    bool asBool() const;
    int asInt() const;
    int64_t asInt64() const;
    float asFloat() const;
    double asDouble() const;
    std::string asString() const;
    /// The list or map itself; an empty one for any other kind.
    const DataList& asList() const;
    const DataMap& asMap() const;
    /// Mutable access; turns the value into an empty list or map when it is another kind.
    DataList& asList();
    DataMap& asMap();

    bool operator==(const DataValue& o) const;
    bool operator!=(const DataValue& o) const { return !(*this == o); }

    static const DataValue Null;

private:
    void clear();
    // Takes over o's contents and leaves o null; this value must be null beforehand.
    void takeFrom(DataValue& o) noexcept;

    // One word of payload: a string lives inline (most are short), containers behind a pointer.
    union Payload {
        Payload() : i(0) {}
        ~Payload() {}
        bool b;
        int64_t i;
        double d;
        std::string s;
        DataList* list;
        DataMap* map;
    };
    Type type_ = Type::NONE;
    Payload u_;
};

/// The value under `key`, or DataValue::Null when absent.
const DataValue& lookup(const DataMap& map, const std::string& key);

}  // namespace engine
