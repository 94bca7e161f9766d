// Display text of large amounts with the metric suffixes k, M, G, T, P, E.
#pragma once

#include <array>
#include <string>

class CurrencyConverter {
  public:
    // How large amounts are written: the metric suffixes (the default), or a power of ten, any
    // (scientific, 1.235e4) or a multiple of three (engineering, 12.35e3).
    enum class Notation { Suffix, Scientific, Engineering };
    // The player's choice for every number the game shows; set from the settings.
    static inline Notation notation = Notation::Suffix;

    // Shows v / 1000^i with at most three decimals and suffix[i]; from 10^21 on, the value in
    // exponent form ("1.50e+021"). Invariant culture: a point as decimal separator.
    // In the other notations: amounts below 1000 and negative ones as with suffixes, larger ones
    // with four significant digits (trailing zeros dropped) and "e" and the exponent.
    static std::string CurrencyToString(double valueToConvert);
    static std::string CurrencyToString(double valueToConvert, Notation notation);

    // The settings file's names of the notations ("suffix", "scientific", "engineering").
    static const char* NotationName(Notation n);
    static bool ParseNotation(const std::string& name, Notation& out);

    // Index i stands for a factor of 1000^i.
    static const std::array<std::string, 7> suffix;
};
