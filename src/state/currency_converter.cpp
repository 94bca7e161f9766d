// Number formatting of amounts with metric suffixes.
#include "state/currency_converter.h"

#include <charconv>
#include <cmath>
#include <cstddef>
#include <system_error>

// Splits a double once into decimal digits and a scale, rounds those digits and lays them out as
// text. CurrencyToString picks the route: the suffix notation divides by 1000 until a suffix fits
// and uses FormatFixed, or FormatExponent when the suffixes run out; the other notations use
// FormatPowerOfTen from 1000 up. NaN and the infinities must be answered before a formatter runs,
// since ToDecimal expects digits and an exponent.
const std::array<std::string, 7> CurrencyConverter::suffix = {"", "k", "M", "G", "T", "P", "E"};

namespace {

// Invariant-culture symbols.
constexpr const char* kNaN = "NaN";
constexpr const char* kPositiveInfinity = "Infinity";
constexpr const char* kNegativeInfinity = "-Infinity";

// Amounts are shown from at most 15 significant digits, so the binary noise of a division
// (1234.5 / 1000 = 1.23449999...) never decides a rounding.
constexpr int kSignificantDigits = 15;

// A finite double as decimal digits: value = ±0.d[0]d[1]...d[count-1] × 10^scale.
struct Decimal {
    char d[kSignificantDigits + 1];
    int count = 0;
    // 1234.5 is held as digits 12345 with scale 4, and 0.05 as digit 5 with scale -1; zero has no
    // digits.
    int scale = 0;
    bool negative = false;
};

void StripTrailingZeros(Decimal& n) {
    while (n.count > 0 && n.d[n.count - 1] == '0') --n.count;
}

Decimal ToDecimal(double v) {
    Decimal n;
    n.negative = std::signbit(v);
    if (v == 0.0) return n;
    // to_chars is locale-independent and correctly rounded: "d.ddddddddddddddde±x".
    char text[40];
    const auto res = std::to_chars(text, text + sizeof text, std::fabs(v), std::chars_format::scientific,
                                   kSignificantDigits - 1);
    const char* p = text;
    for (; p < res.ptr && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9') n.d[n.count++] = *p;
    int exponent = 0;
    // from_chars accepts a minus sign but no plus, so a plus is stepped over.
    if (p < res.ptr) std::from_chars(p[1] == '+' ? p + 2 : p + 1, res.ptr, exponent);
    // The text has one digit before the point and Decimal has none, hence one more: 1.2345e+03
    // gives scale 4.
    n.scale = exponent + 1;
    StripTrailingZeros(n);
    return n;
}

// Keeps the first `keep` digits, rounding the rest half away from zero.
void RoundToDigits(Decimal& n, int keep) {
    if (keep >= n.count) return;
    // Even the first dropped place lies above the leading digit, so the value is too small to
    // round up to anything but zero.
    if (keep < 0) {
        n.count = 0;
        return;
    }
    const bool up = n.d[keep] >= '5';
    n.count = keep;
    if (up) {
        int i = keep - 1;
        while (i >= 0 && n.d[i] == '9') --i;
        // Every kept digit was a nine, or none was kept: 999.9996 to six digits becomes digit 1
        // with scale 4, which is 1000.
        if (i < 0) {
            n.d[0] = '1';
            n.count = 1;
            ++n.scale;
        } else {
            ++n.d[i];
            // The nines after this digit turned into zeros, so they are cut off rather than
            // rewritten.
            n.count = i + 1;
        }
    }
    StripTrailingZeros(n);
}

// Supplies the zeros that Decimal doesn't store, both after its last digit (1000 is just "1") and
// before its first (0.05).
char DigitAt(const Decimal& n, int position) {
    return position >= 0 && position < n.count ? n.d[position] : '0';
}

// Custom pattern "0.###".
std::string FormatFixed(double v) {
    Decimal n = ToDecimal(v);
    // The scale counts the integer digits, so this keeps three decimals whatever the size of the
    // value.
    RoundToDigits(n, n.scale + 3);
    std::string out;
    if (n.count == 0) {
        out = "0";  // a negative amount that rounds to zero shows no sign
        return out;
    }
    const int integerDigits = n.scale > 0 ? n.scale : 1;
    // For 0.05 this is 1 - (-1) = 2, and the loop below reads positions -1 and 0, giving "05".
    const int fractionDigits = n.count > n.scale ? n.count - n.scale : 0;
    out.reserve(static_cast<std::size_t>(integerDigits + fractionDigits + 4));
    if (n.negative) out.push_back('-');
    if (n.scale <= 0) {
        out.push_back('0');
    } else {
        for (int i = 0; i < n.scale; ++i) out.push_back(DigitAt(n, i));
    }
    if (fractionDigits > 0) {
        out.push_back('.');
        for (int i = 0; i < fractionDigits; ++i) out.push_back(DigitAt(n, n.scale + i));
    }
    return out;
}

// Custom pattern "0.00e+000".
std::string FormatExponent(double v) {
    Decimal n = ToDecimal(v);
    RoundToDigits(n, 3);
    const int exponent = n.count == 0 ? 0 : n.scale - 1;
    char text[16];
    char* p = text;
    if (n.negative && n.count > 0) *p++ = '-';
    *p++ = DigitAt(n, 0);
    *p++ = '.';
    *p++ = DigitAt(n, 1);
    *p++ = DigitAt(n, 2);
    *p++ = 'e';
    *p++ = exponent < 0 ? '-' : '+';
    const int magnitude = exponent < 0 ? -exponent : exponent;
    if (magnitude < 100) *p++ = '0';
    if (magnitude < 10) *p++ = '0';
    p = std::to_chars(p, text + sizeof text, magnitude).ptr;
    return std::string(text, p);
}

// Four significant digits and a power of ten; `step` 3 keeps the exponent a multiple of three.
std::string FormatPowerOfTen(double v, int step) {
    Decimal n = ToDecimal(v);
    // Rounding comes before the exponent is taken, because a carry can raise it: 999999.6 becomes
    // 1e6.
    RoundToDigits(n, 4);
    const int exponent = n.scale - 1;
    // The double remainder stays in 0..step-1 for negative exponents too. With 12345 and step 3,
    // exponent 4 gives shown 3 and two integer digits: "12.35e3".
    const int shown = exponent - ((exponent % step) + step) % step;
    const int integerDigits = exponent - shown + 1;
    std::string out;
    for (int i = 0; i < integerDigits; ++i) out.push_back(DigitAt(n, i));
    if (n.count > integerDigits) {
        out.push_back('.');
        for (int i = integerDigits; i < n.count; ++i) out.push_back(n.d[i]);
    }
    out.push_back('e');
    out += std::to_string(shown);
    return out;
}

}  // namespace

const char* CurrencyConverter::NotationName(Notation n) {
    switch (n) {
        case Notation::Scientific:
            return "scientific";
        case Notation::Engineering:
            return "engineering";
        case Notation::Suffix:
            break;
    }
    return "suffix";
}

// An unknown name returns false and leaves `out` as it was.
bool CurrencyConverter::ParseNotation(const std::string& name, Notation& out) {
    for (Notation n : {Notation::Suffix, Notation::Scientific, Notation::Engineering})
        if (name == NotationName(n)) {
            out = n;
            return true;
        }
    return false;
}

std::string CurrencyConverter::CurrencyToString(double valueToConvert) {
    return CurrencyToString(valueToConvert, notation);
}

std::string CurrencyConverter::CurrencyToString(double valueToConvert, Notation chosen) {
    if (std::isnan(valueToConvert)) return kNaN;
    if (chosen != Notation::Suffix && valueToConvert >= 1000.0) {
        if (std::isinf(valueToConvert)) return kPositiveInfinity;
        return FormatPowerOfTen(valueToConvert, chosen == Notation::Engineering ? 3 : 1);
    }
    double v = valueToConvert;
    // Negative amounts never enter the loop, so -5000 is shown in full without a suffix.
    std::size_t i = 0;
    // The suffix is chosen on the unrounded value: 999 999.6 shows as "1000k", not "1M".
    while (v >= 1000.0) {
        v /= 1000.0;
        ++i;
        if (i == suffix.size()) {
            if (std::isinf(valueToConvert)) return kPositiveInfinity;
            // Formats the original amount, as v has already been divided by 1000 seven times.
            return FormatExponent(valueToConvert);
        }
    }
    if (std::isinf(v)) return kNegativeInfinity;
    std::string out = FormatFixed(v);
    out += suffix[i];
    return out;
}
