// Sums of the 32-bit currencies (gold, silver, wisdom, dust) that stop at the top instead of wrapping.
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

  private:
    static constexpr int64_t kMin = std::numeric_limits<int32_t>::min();
    static constexpr int64_t kMax = std::numeric_limits<int32_t>::max();
};
