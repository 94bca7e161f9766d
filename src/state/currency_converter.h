// Display text of large amounts with the metric suffixes k, M, G, T, P, E.
#pragma once

#include <array>
#include <string>

class CurrencyConverter {
  public:
    // Shows v / 1000^i with at most three decimals and suffix[i]; from 10^21 on, the value in
    // exponent form ("1.50e+021"). Invariant culture: a point as decimal separator.
    static std::string CurrencyToString(double valueToConvert);

    // Index i stands for a factor of 1000^i.
    static const std::array<std::string, 7> suffix;
};
