// DataValue: how each kind reads as every scalar kind, equality, and assignment from inside itself.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/files/DataValue.h"

using engine::DataList;
using engine::DataMap;
using engine::DataValue;

namespace {

// One value with the answer each scalar reader must give, so a row fixes all four conversions at
// once.
struct Reading {
    const char* label;
    DataValue value;
    bool asBool;
    int asInt;
    double asDouble;
    std::string asString;
};

}  // namespace

TEST(DataValue, ReadsEveryKindAsEveryScalar) {
    // 2 to the power 40, or 1099511627776: it fits in 64 bits but not in an int.
    const int64_t big = int64_t(1) << 40;
    // Numbers are cut toward zero, so -2.9 gives -2, and stop at the largest int when too big.
    // Text gives the number it starts with: "12abc" is 12, "yes" is 0. Truth does not follow that
    // number, as "yes" is true and "0" false. Lists and maps read as false, zero and empty even
    // when they hold something.
    const Reading cases[] = {
        {"null", DataValue(), false, 0, 0.0, ""},
        {"true", DataValue(true), true, 1, 1.0, "true"},
        {"false", DataValue(false), false, 0, 0.0, "false"},
        {"int", DataValue(42), true, 42, 42.0, "42"},
        {"negative int", DataValue(-7), true, -7, -7.0, "-7"},
        {"int64 beyond int saturates", DataValue(big), true, std::numeric_limits<int>::max(), double(big),
         "1099511627776"},
        {"double truncates", DataValue(2.9), true, 2, 2.9, "2.9"},
        {"negative double truncates", DataValue(-2.9), true, -2, -2.9, "-2.9"},
        {"huge double saturates", DataValue(1e300), true, std::numeric_limits<int>::max(), 1e300, "1e+300"},
        {"float prints shortest", DataValue(0.1f), true, 0, double(0.1f), "0.1"},
        {"numeric string", DataValue("12abc"), true, 12, 12.0, "12abc"},
        {"string with blanks and sign", DataValue("  -7"), true, -7, -7.0, "  -7"},
        {"string yes", DataValue("yes"), true, 0, 0.0, "yes"},
        {"string zero", DataValue("0"), false, 0, 0.0, "0"},
        {"string of digits stays text", DataValue("007"), true, 7, 7.0, "007"},
        {"overlong digits saturate", DataValue("99999999999999999999"), true, std::numeric_limits<int>::max(),
         1e20, "99999999999999999999"},
        {"list", DataValue(DataList{1, 2}), false, 0, 0.0, ""},
        {"map", DataValue(DataMap{{"a", 1}}), false, 0, 0.0, ""},
    };
    for (const Reading& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(c.value.asBool(), c.asBool);
        EXPECT_EQ(c.value.asInt(), c.asInt);
        EXPECT_DOUBLE_EQ(c.value.asDouble(), c.asDouble);
        EXPECT_EQ(c.value.asString(), c.asString);
    }
    // Kept out of the table because NaN equals nothing, itself included, so the double comparison
    // there would fail.
    EXPECT_EQ(DataValue(std::nan("")).asInt(), 0);
}

TEST(DataValue, AbsentKeysAndOtherKindsReadEmpty) {
    DataMap map{{"list", DataList{1}}, {"n", 5}};
    EXPECT_TRUE(engine::lookup(map, "missing").isNull());
    EXPECT_EQ(engine::lookup(map, "missing").asInt(), 0);
    EXPECT_TRUE(engine::lookup(map, "n").asList().empty());
    EXPECT_TRUE(engine::lookup(map, "list").asMap().empty());
    // The asMap() read just above has not emptied the list.
    EXPECT_EQ(engine::lookup(map, "list").asList().size(), 1u);

    // The mutable accessors turn another kind into an empty container.
    DataValue v(5);
    // The 5 is lost: v becomes an empty map before the key goes in.
    v.asMap()["k"] = "x";
    EXPECT_EQ(v.getType(), DataValue::Type::MAP);
    EXPECT_EQ(engine::lookup(v.asMap(), "k").asString(), "x");
}

TEST(DataValue, EqualityComparesKindAndContents) {
    EXPECT_EQ(DataValue(), DataValue());
    EXPECT_EQ(DataValue("007"), DataValue(std::string("007")));
    EXPECT_NE(DataValue("7"), DataValue(7));
    EXPECT_NE(DataValue(1), DataValue(1.0));
    EXPECT_NE(DataValue(1), DataValue(true));
    EXPECT_EQ(DataValue(0.1f), DataValue(double(0.1f)));
    // A float matches the double it was written as, at float precision.
    EXPECT_EQ(DataValue(0.1f), DataValue(0.1));
    // These lie 0.0000001 apart, which is more than a float's rounding at this size.
    EXPECT_NE(DataValue(0.1), DataValue(0.1000001));
    DataValue nested(DataMap{{"a", DataList{1, "two", DataMap{{"b", false}}}}});
    DataValue same = nested;
    EXPECT_EQ(nested, same);
    // Changes the innermost map of the copy; the original must keep its false, so copies share
    // nothing.
    same.asMap()["a"].asList()[2].asMap()["b"] = true;
    EXPECT_NE(nested, same);
}

TEST(DataValue, AssignsFromAValueItContains) {
    DataValue v(DataList{DataMap{{"k", DataList{"deep"}}}});
    // The source lives inside v, so it must be taken out before v's old content is destroyed.
    v = v.asList()[0];
    ASSERT_EQ(v.getType(), DataValue::Type::MAP);
    // The same by move: the list is held by the very map it replaces.
    v = std::move(v.asMap()["k"]);
    ASSERT_EQ(v.getType(), DataValue::Type::LIST);
    EXPECT_EQ(v.asList()[0].asString(), "deep");

    DataValue moved(DataMap{{"x", 1}});
    DataValue target = std::move(moved);
    EXPECT_TRUE(moved.isNull());  // NOLINT: a moved-from value is defined to be null
    EXPECT_EQ(engine::lookup(target.asMap(), "x").asInt(), 1);
}
