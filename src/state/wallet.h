// Sums and payments of the saved currencies and counters that stop at the ends of their range
// instead of wrapping: gold, silver, wisdom and dust (int); experience and level points (long).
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
    // amount x factor, held within the long range (a doubled reward).
    static int64_t MulLong(int64_t amount, int64_t factor) {
        int64_t product = 0;
        if (!__builtin_mul_overflow(amount, factor, &product)) return product;
        return (amount < 0) == (factor < 0) ? std::numeric_limits<int64_t>::max()
                                            : std::numeric_limits<int64_t>::min();
    }
    // Pays price out of balance when it holds that much; otherwise leaves it alone and says no.
    static bool Spend(int32_t& balance, int64_t price) {
        if (balance < price) return false;
        int64_t left = 0;
        if (__builtin_sub_overflow(int64_t{balance}, price, &left)) left = kMax64;
        balance = Clamp(left);
        return true;
    }
    static bool Spend(int64_t& balance, int64_t price) {
        if (balance < price) return false;
        // With balance >= price the difference is never negative; it can only pass the top.
        if (__builtin_sub_overflow(balance, price, &balance)) balance = kMax64;
        return true;
    }
    // A price with a fraction (a content table of doubles): the whole price must be there, the
    // part paid is the price truncated to a whole number.
    static bool SpendTruncated(int32_t& balance, double price) {
        if (!(price <= static_cast<double>(balance))) return false;
        return Spend(balance, static_cast<int64_t>(std::max(price, -static_cast<double>(kMax))));
    }
    // A sum worked out in long, held within the int range (an amount shown or kept as an int).
    static int32_t Clamp(int64_t amount) {
        return static_cast<int32_t>(std::clamp<int64_t>(amount, kMin, kMax));
    }

  private:
    static constexpr int64_t kMin = std::numeric_limits<int32_t>::min();
    static constexpr int64_t kMax = std::numeric_limits<int32_t>::max();
    static constexpr int64_t kMax64 = std::numeric_limits<int64_t>::max();
};
