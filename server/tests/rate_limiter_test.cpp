// RateLimiter: bursts, refill over time, separate keys and bounded memory.
#include "rate_limiter.h"

#include <gtest/gtest.h>

namespace backend {
namespace {

using std::chrono::milliseconds;

TEST(RateLimiter, BurstThenRefillPerKey) {
    RateLimiter limiter({2.0, 3.0});
    const auto t0 = RateLimiter::Clock::time_point{} + std::chrono::hours(1);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(limiter.allow("a", t0)) << i;
    EXPECT_FALSE(limiter.allow("a", t0));
    EXPECT_TRUE(limiter.allow("b", t0));  // another key has its own bucket
    EXPECT_FALSE(limiter.allow("a", t0 + milliseconds(400)));
    EXPECT_TRUE(limiter.allow("a", t0 + milliseconds(500)));  // 2 per second: one token after 0.5 s
    EXPECT_FALSE(limiter.allow("a", t0 + milliseconds(500)));
    // A long pause refills to the burst size, not beyond.
    const auto later = t0 + std::chrono::seconds(60);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(limiter.allow("a", later)) << i;
    EXPECT_FALSE(limiter.allow("a", later));
}

TEST(RateLimiter, OffWhenRateIsZeroAndBoundedUnderManyKeys) {
    RateLimiter off({0, 0});
    for (int i = 0; i < 1000; ++i) ASSERT_TRUE(off.allow("x"));

    RateLimiter small({1.0, 1.0}, 10);
    const auto t0 = RateLimiter::Clock::time_point{} + std::chrono::hours(1);
    for (int i = 0; i < 100; ++i) EXPECT_TRUE(small.allow("key" + std::to_string(i), t0));
    // Pruning must not hand a drained recent key a fresh bucket while it is still tracked.
    EXPECT_FALSE(small.allow("key99", t0));
}

}  // namespace
}  // namespace backend
