// The formulas' 32-bit rules: wrapping sums and products, truncation held at the ends of the range.
#include "engine/int_math.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

TEST(IntMath, SumsAndProductsWrapLikeThirtyTwoBitInts) {
    EXPECT_EQ(engine::WrappingSum(2, 3, 4), 9);
    EXPECT_EQ(engine::WrappingSum(INT32_MAX, 1), INT32_MIN);
    // Wrapping in the middle of a sum is undone by what follows, as with the game's ints.
    EXPECT_EQ(engine::WrappingSum(INT32_MAX, 5, -10), INT32_MAX - 5);
    EXPECT_EQ(engine::WrappingSub(INT32_MIN, 1), INT32_MAX);
    EXPECT_EQ(engine::WrappingMul(65536, 65536), 0);
    EXPECT_EQ(engine::WrappingMul(-7, 6), -42);
}

TEST(IntMath, TruncationStopsAtTheEndsOfTheRange) {
    constexpr float kInf = std::numeric_limits<float>::infinity();
    const struct {
        float x;
        int32_t as32;
        int64_t as64;
    } cases[] = {
        {2.9f, 2, 2},
        {-2.9f, -2, -2},
        {2147483648.0f, INT32_MAX, 2147483648LL},
        {-3e9f, INT32_MIN, -3000000000LL},
        {1e30f, INT32_MAX, INT64_MAX},
        {-kInf, INT32_MIN, INT64_MIN},
        {std::numeric_limits<float>::quiet_NaN(), 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        EXPECT_EQ(engine::TruncToInt32(c.x), c.as32);
        EXPECT_EQ(engine::TruncToInt64(c.x), c.as64);
    }
}
