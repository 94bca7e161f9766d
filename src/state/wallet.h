// Sums of the saved currencies and counters that stop at the ends of their range instead of
// wrapping: gold, silver, wisdom and dust (int); experience and level points (long).
#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>

class Wallet {
  public:
    // balance + amount, held within the int range: a rich hero's next sale must not make them poor.
    static int32_t Add(int32_t balance, int64_t amount) {
        const int64_t sum = static_cast<int64_t>(balance) + std::clamp<int64_t>(amount, kMin, kMax);
        return static_cast<int32_t>(std::clamp<int64_t>(sum, kMin, kMax));
    }
    // balance + amount, held within the long range (experience, level and location points).
    static int64_t AddLong(int64_t balance, int64_t amount) {
        int64_t sum = 0;
        if (!__builtin_add_overflow(balance, amount, &sum)) return sum;
        return amount > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
    }
    // Takes `price` from `balance` when it is there in full; false (and nothing taken) otherwise,
    // and for a negative price, which would be a gift.
    static bool Pay(int32_t& balance, int64_t price) {
        if (price < 0 || balance < price) return false;
        balance = static_cast<int32_t>(balance - price);
        return true;
    }
    // A sum worked out in long, held within the int range (an amount shown or kept as an int).
    static int32_t Clamp(int64_t amount) {
        return static_cast<int32_t>(std::clamp<int64_t>(amount, kMin, kMax));
    }

  private:
    static constexpr int64_t kMin = std::numeric_limits<int32_t>::min();
    static constexpr int64_t kMax = std::numeric_limits<int32_t>::max();
};
