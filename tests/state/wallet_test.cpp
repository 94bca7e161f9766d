// Currency sums: ordinary sums, and the top and bottom of the int range.
#include "state/wallet.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

TEST(Wallet, AddStopsAtTheEndsOfTheRangeInsteadOfWrapping) {
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
    const struct {
        int32_t balance;
        int64_t amount;
        int32_t expected;
    } cases[] = {
        {100, 25, 125},        {100, -30, 70},
        {kMax - 10, 10, kMax}, {kMax - 10, 11, kMax},
        {kMax, 5000, kMax},    {kMax, std::numeric_limits<int64_t>::max(), kMax},
        {kMin + 1, -2, kMin},  {0, std::numeric_limits<int64_t>::min(), kMin},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.balance) + " + " + std::to_string(c.amount));
        EXPECT_EQ(Wallet::Add(c.balance, c.amount), c.expected);
    }
}

TEST(Wallet, LongSumsAndIntAmountsStopAtTheEndsOfTheirRange) {
    constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
    constexpr int64_t kMin = std::numeric_limits<int64_t>::min();
    const struct {
        int64_t balance, amount, expected;
    } cases[] = {
        {5, 7, 12}, {5, -7, -2}, {kMax - 1, 1, kMax}, {kMax, 2, kMax}, {kMin + 1, -2, kMin}, {kMax, kMin, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.balance) + " + " + std::to_string(c.amount));
        EXPECT_EQ(Wallet::AddLong(c.balance, c.amount), c.expected);
    }
    EXPECT_EQ(Wallet::Clamp(int64_t{1} << 40), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(Wallet::Clamp(-(int64_t{1} << 40)), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(Wallet::Clamp(-12), -12);
}
