// The 32-bit integer rules of the game's formulas: sums and products that wrap like its ints,
// and float-to-integer truncation that stops at the ends of the range instead of being undefined.
#pragma once

#include <cstdint>

namespace engine {

// a + b + ... in 32 bits, wrapping.
template <class... Ints>
constexpr int32_t WrappingSum(int32_t first, Ints... rest) {
    return static_cast<int32_t>((static_cast<uint32_t>(first) + ... + static_cast<uint32_t>(int32_t{rest})));
}
constexpr int32_t WrappingSub(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}
constexpr int32_t WrappingMul(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b));
}

// Truncation toward zero; beyond the range the nearest end, NaN 0 (a float near 2^31, such as
// P x k rounded up, has no defined conversion).
constexpr int32_t TruncToInt32(float x) {
    if (!(x == x)) return 0;
    if (x >= 2147483648.0f) return INT32_MAX;
    if (x <= -2147483648.0f) return INT32_MIN;
    return static_cast<int32_t>(x);
}
constexpr int64_t TruncToInt64(float x) {
    if (!(x == x)) return 0;
    if (x >= 9223372036854775808.0f) return INT64_MAX;
    if (x <= -9223372036854775808.0f) return INT64_MIN;
    return static_cast<int64_t>(x);
}

}  // namespace engine
