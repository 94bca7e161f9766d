// Currency sums and payments: ordinary sums, payments refused, the top and bottom of the ranges.
#include "state/wallet.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

// Checks the currency arithmetic in Wallet at ordinary values and at the ends of the 32-bit and
// 64-bit ranges. Sums and products stop at the nearest end instead of wrapping. Payments either
// take the price and return true, or return false and leave the balance as it was.
TEST(Wallet, AddStopsAtTheEndsOfTheRangeInsteadOfWrapping) {
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
    // The amount is 64 bits wide while the balance has 32. The largest balance plus the largest
    // amount would overflow even a 64-bit sum, so widening alone is not enough to pass.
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
    // In the last row the signs differ, so nothing overflows and the exact sum, -1, is expected.
    const struct {
        int64_t balance, amount, expected;
    } cases[] = {
        {5, 7, 12}, {5, -7, -2}, {kMax - 1, 1, kMax}, {kMax, 2, kMax}, {kMin + 1, -2, kMin}, {kMax, kMin, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.balance) + " + " + std::to_string(c.amount));
        EXPECT_EQ(Wallet::AddLong(c.balance, c.amount), c.expected);
    }
    EXPECT_EQ(Wallet::MulLong(3, 7), 21);
    EXPECT_EQ(Wallet::MulLong(kMax, 2), kMax);
    EXPECT_EQ(Wallet::MulLong(kMin, 2), kMin);
    // The true product is 2^63, one more than the largest value, so the result stops at the top.
    EXPECT_EQ(Wallet::MulLong(kMin, -1), kMax);
    // The low 32 bits of 2^40 are all zero, so a plain cast would give 0 here instead of the
    // limit.
    EXPECT_EQ(Wallet::Clamp(int64_t{1} << 40), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(Wallet::Clamp(-(int64_t{1} << 40)), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(Wallet::Clamp(-12), -12);
}

TEST(Wallet, SpendPaysOnlyWhatTheBalanceHolds) {
    // A price equal to the balance is paid and leaves 0; one more is refused. 2^40 cut to 32 bits
    // would be 0 and look payable from a balance of 5.
    const struct {
        int32_t balance;
        int64_t price;
        bool paid;
        int32_t left;
    } cases[] = {
        {100, 30, true, 70},
        {100, 100, true, 0},
        {100, 101, false, 100},
        {0, 1, false, 0},
        {5, int64_t{1} << 40, false, 5},
        {std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::max(), true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.balance) + " - " + std::to_string(c.price));
        // Spend changes the balance it is given, so it gets a copy of the row's value.
        int32_t balance = c.balance;
        EXPECT_EQ(Wallet::Spend(balance, c.price), c.paid);
        EXPECT_EQ(balance, c.left);
    }

    int64_t exp = 500;
    EXPECT_FALSE(Wallet::Spend(exp, 501));
    EXPECT_EQ(exp, 500);
    EXPECT_TRUE(Wallet::Spend(exp, 500));
    EXPECT_EQ(exp, 0);
    // The 1 left over shows the sum is done in integers; a double cannot tell these two numbers
    // apart.
    exp = std::numeric_limits<int64_t>::max();
    EXPECT_TRUE(Wallet::Spend(exp, std::numeric_limits<int64_t>::max() - 1));
    EXPECT_EQ(exp, 1);
}

TEST(Wallet, AFractionalPriceMustBeThereWholeAndIsPaidTruncated) {
    // 10.5 from 10 is refused although its whole part would fit; from 11 it takes 10 and leaves 1.
    // NaN compares false with everything, so it must not slip through the balance check.
    const struct {
        int32_t balance;
        double price;
        bool paid;
        int32_t left;
    } cases[] = {
        {10, 10.5, false, 10}, {11, 10.5, true, 1},
        {10, 10.0, true, 0},   {10, std::numeric_limits<double>::quiet_NaN(), false, 10},
        {10, 1e15, false, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.balance) + " - " + std::to_string(c.price));
        int32_t balance = c.balance;
        EXPECT_EQ(Wallet::SpendTruncated(balance, c.price), c.paid);
        EXPECT_EQ(balance, c.left);
    }
}
