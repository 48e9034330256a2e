// The seedable random source: a seed repeats a run exactly, and ranges hold their bounds.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "engine/base/Random.h"

using namespace engine;

namespace {

// Draws from the one shared generator, whose state carries over between tests, so each test seeds
// it before drawing.
TEST(Random, SameSeedSameDraws) {
    Random& r = Random::getInstance();
    auto draw = [&](uint32_t seed) {
        r.seed(seed);
        std::vector<int> out;
        for (int i = 0; i < 20; ++i) out.push_back(r.nextInt(0, 1000));
        // Scaling by a million turns the float into an integer that keeps about six decimals, so
        // one vector compares all kinds of draws.
        out.push_back(int(r.nextFloat() * 1e6f));
        out.push_back(r.nextInt());
        return out;
    };
    const std::vector<int> first = draw(7), again = draw(7), other = draw(8);
    EXPECT_EQ(first, again);
    EXPECT_NE(first, other);
    // The last draw used seed 8.
    EXPECT_EQ(r.getSeed(), 8u);
}

TEST(Random, RangesHoldTheirBounds) {
    Random& r = Random::getInstance();
    r.seed(1);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        int v = r.nextInt(-2, 2);
        ASSERT_GE(v, -2);
        ASSERT_LE(v, 2);
        seen.insert(v);
        float f = r.nextFloat();
        ASSERT_GE(f, 0.0f);
        ASSERT_LT(f, 1.0f);
        ASSERT_GE(r.nextInt(), 0);
    }
    EXPECT_EQ(seen.size(), 5u) << "every value of a small range comes up";
    EXPECT_EQ(r.nextInt(5, 5), 5);
    // With the bounds reversed, the first one is returned.
    EXPECT_EQ(r.nextInt(9, 3), 9);
}

}  // namespace
