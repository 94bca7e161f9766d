// Random ranges: integers exclude the upper end, floats include both ends.
#include "engine/random.h"

#include <gtest/gtest.h>

#include <set>

// Draws from the engine's static generator, seeded at the top of each test so that the large
// samples repeat from run to run.
TEST(Random, IntegerRangeExcludesUpperEndAndCollapsesWhenEmpty) {
    engine::Random::Seed(7);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) seen.insert(engine::Random::Range(0, 4));
    EXPECT_EQ(seen, (std::set<int>{0, 1, 2, 3}));
    // An empty or reversed range gives its first argument: 9 to 3 is 9, not 3.
    EXPECT_EQ(engine::Random::Range(5, 5), 5);
    EXPECT_EQ(engine::Random::Range(9, 3), 9);
}

TEST(Random, FloatRangeStaysInsideBothEndsAndSeedsRepeat) {
    engine::Random::Seed(11);
    float lo = 10, hi = -10;
    for (int i = 0; i < 20000; ++i) {
        const float v = engine::Random::Range(-1.f, 1.f);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    EXPECT_GE(lo, -1.f);
    EXPECT_LE(hi, 1.f);
    // The sample must also come within 0.01 of both ends.
    EXPECT_LT(lo, -0.99f);
    EXPECT_GT(hi, 0.99f);
    engine::Random::Seed(3);
    const int a = engine::Random::Range(0, 1000000);
    engine::Random::Seed(3);
    EXPECT_EQ(engine::Random::Range(0, 1000000), a);
}
