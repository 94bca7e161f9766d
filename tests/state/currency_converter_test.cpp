// Display text of amounts: suffix thresholds, rounding, negative, huge and non-finite values.
#include "state/currency_converter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

namespace {

// Compares the text made from an amount with a fixed expected string, mostly through tables of
// value and text that one helper walks. The tables cover the two outcomes that are easy to break:
// which suffix or power is chosen, and how the remaining digits round. The last test also changes
// the notation setting that the one-argument formatter reads. That setting is shared by the whole
// process, so it has to be put back to the suffix notation for tests that run afterwards.
struct Case {
    double value;
    const char* expected;
};

// A mismatch does not stop the loop, so one run reports each wrong row. The value goes into the
// message because the rows all fail at the same source line.
void ExpectAll(const Case* begin, const Case* end) {
    for (const Case* c = begin; c != end; ++c)
        EXPECT_EQ(CurrencyConverter::CurrencyToString(c->value), c->expected) << "value " << c->value;
}

}  // namespace

TEST(CurrencyConverter, SuffixTableInOrder) {
    const std::array<std::string, 7> expected = {"", "k", "M", "G", "T", "P", "E"};
    EXPECT_EQ(CurrencyConverter::suffix, expected);
}

// A suffix starts exactly at its power of 1000: 999 stays plain and 1000 becomes 1k. At most three
// decimals are shown and trailing zeros are dropped, so 1500 gives 1.5k and 2147483647 gives
// 2.147G.
TEST(CurrencyConverter, SuffixPerThreshold) {
    const Case cases[] = {
        {0, "0"},         {999, "999"},
        {1000, "1k"},     {1500, "1.5k"},
        {1234, "1.234k"}, {999999, "999.999k"},
        {1e6, "1M"},      {5600000, "5.6M"},
        {1e9, "1G"},      {2147483647.0, "2.147G"},
        {1e12, "1T"},     {1e15, "1P"},
        {1e18, "1E"},     {static_cast<double>(std::numeric_limits<int64_t>::max()), "9.223E"},
    };
    ExpectAll(std::begin(cases), std::end(cases));
}

// Halves move away from zero on both sides: 0.0005 becomes 0.001 and -1.2345 becomes -1.235, while
// 0.0004 falls to 0.
TEST(CurrencyConverter, RoundsFifteenDigitsThenHalfAwayFromZero) {
    const Case cases[] = {
        {1234567, "1.235M"},
        // 1234.5 / 1000 is 1.23449999... as a double; the 15-digit value 1.2345 rounds up.
        {1234.5, "1.235k"},
        {12.3456, "12.346"},
        {0.0005, "0.001"},
        {0.0004, "0"},
        {-1.2345, "-1.235"},
        {-0.0005, "-0.001"},
    };
    ExpectAll(std::begin(cases), std::end(cases));
}

// 999999.6 is below a million, so it is divided once to 999.9996 and then rounds to 1000. The k
// stays; the rounded result is not turned into 1M.
TEST(CurrencyConverter, SuffixChosenBeforeRounding) {
    const Case cases[] = {
        {999999.6, "1000k"},
        {999.9996, "1000"},
        // Largest double below 10^21: still divided six times, so never exponent form.
        {std::nextafter(1e21, 0.0), "1000E"},
    };
    ExpectAll(std::begin(cases), std::end(cases));
}

TEST(CurrencyConverter, NegativeValuesNeverDivided) {
    const Case cases[] = {
        {-5000, "-5000"},
        {-1, "-1"},
        {static_cast<double>(std::numeric_limits<int32_t>::min()), "-2147483648"},
        // Fifteen significant digits, the rest shown as zeros.
        {static_cast<double>(std::numeric_limits<int64_t>::min()), "-9223372036854780000"},
        // A negative amount that rounds to zero shows no sign.
        {-0.0004, "0"},
        {-0.0, "0"},
    };
    ExpectAll(std::begin(cases), std::end(cases));
}

// E serves amounts from 10^18 up to just below 10^21. From there the mantissa has two decimals,
// and the exponent has a sign and at least three digits.
TEST(CurrencyConverter, ExponentFormFromTenToTheTwentyOne) {
    const Case cases[] = {
        {1e21, "1.00e+021"},       {1.5e21, "1.50e+021"},
        {1.23456e25, "1.23e+025"}, {1.235e21, "1.24e+021"},  // half away from zero on the 15-digit value
        {9.995e21, "1.00e+022"},                             // rounding carries into the exponent
        {1e100, "1.00e+100"},      {std::numeric_limits<double>::max(), "1.80e+308"},
    };
    ExpectAll(std::begin(cases), std::end(cases));
}

// The sign of a NaN is dropped, while that of an infinity is kept.
TEST(CurrencyConverter, NonFiniteValuesUseInvariantSymbols) {
    const Case cases[] = {
        {std::numeric_limits<double>::quiet_NaN(), "NaN"},
        {-std::numeric_limits<double>::quiet_NaN(), "NaN"},
        {std::numeric_limits<double>::infinity(), "Infinity"},
        {-std::numeric_limits<double>::infinity(), "-Infinity"},
    };
    ExpectAll(std::begin(cases), std::end(cases));
}

TEST(CurrencyConverter, PowerOfTenNotations) {
    using N = CurrencyConverter::Notation;
    // Both notations keep up to four significant digits, but the engineering exponent is a
    // multiple of three. So 12345 reads 1.235e4 or 12.35e3, and 1e100 becomes 10e99.
    const struct {
        double value;
        const char* scientific;
        const char* engineering;
    } cases[] = {
        // Below 1000 and negative amounts read as in the suffix notation.
        {0, "0", "0"},
        {999.5, "999.5", "999.5"},
        {-5000, "-5000", "-5000"},
        {1000, "1e3", "1e3"},
        {1234, "1.234e3", "1.234e3"},
        {12345, "1.235e4", "12.35e3"},
        {123456, "1.235e5", "123.5e3"},
        {999999, "1e6", "1e6"},  // rounding carries into the next power
        {5600000, "5.6e6", "5.6e6"},
        {2147483647.0, "2.147e9", "2.147e9"},
        {1.5e21, "1.5e21", "1.5e21"},
        {1e100, "1e100", "10e99"},
        {std::numeric_limits<double>::infinity(), "Infinity", "Infinity"},
        {std::nan(""), "NaN", "NaN"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CurrencyConverter::CurrencyToString(c.value, N::Scientific), c.scientific) << c.value;
        EXPECT_EQ(CurrencyConverter::CurrencyToString(c.value, N::Engineering), c.engineering) << c.value;
    }
}

TEST(CurrencyConverter, ChosenNotationAppliesToTheOneArgumentFormatter) {
    using N = CurrencyConverter::Notation;
    for (N n : {N::Suffix, N::Scientific, N::Engineering}) {
        N parsed = N::Suffix;
        ASSERT_TRUE(CurrencyConverter::ParseNotation(CurrencyConverter::NotationName(n), parsed));
        EXPECT_EQ(parsed, n);
    }
    // A refused name must leave the output as it was; a parser that reset it to Suffix would be
    // caught here.
    N untouched = N::Engineering;
    EXPECT_FALSE(CurrencyConverter::ParseNotation("roman", untouched));
    EXPECT_EQ(untouched, N::Engineering);

    CurrencyConverter::notation = N::Scientific;
    EXPECT_EQ(CurrencyConverter::CurrencyToString(12345), "1.235e4");
    // Put back because the setting outlives this test and the suffix tests rely on it.
    CurrencyConverter::notation = N::Suffix;
    EXPECT_EQ(CurrencyConverter::CurrencyToString(12345), "12.345k");
}
