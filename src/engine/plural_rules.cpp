// CLDR cardinal plural rules for the game's languages.
#include "engine/plural_rules.h"

#include <array>

namespace engine {
namespace {

// The CLDR operands the rules need: the integer digits (leading zeros dropped) and whether
// visible fraction digits follow.
struct Operands {
    std::string integer;
    bool fraction = false;

    // True for "01" and "-1" too, since parse drops leading zeros and the sign. It ignores
    // `fraction`, which the caller must test first.
    bool IsOne() const { return integer == "1"; }
    // Reads only the last two digits, so a count of any length cannot overflow. That is exact only
    // when m divides 100, as 10 and 100 do.
    int Mod(int m) const {
        int v = 0;
        const std::size_t from = integer.size() > 2 ? integer.size() - 2 : 0;
        for (std::size_t i = from; i < integer.size(); ++i) v = v * 10 + (integer[i] - '0');
        return v % m;
    }
};

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Decimal digits with '.' or ',' as separator and an optional metric suffix, as the game shows
// counts and amounts.
std::optional<Operands> parse(std::string_view s) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) s.remove_prefix(1);
    // U+2212 takes three bytes in UTF-8.
    if (s.starts_with("\u2212")) s.remove_prefix(3);  // a typographic minus
    std::string whole, frac;
    std::size_t i = 0;
    while (i < s.size() && isDigit(s[i])) whole += s[i++];
    if (i < s.size() && (s[i] == '.' || s[i] == ',')) {
        ++i;
        while (i < s.size() && isDigit(s[i])) frac += s[i++];
    }
    // Digits on one side of the separator are enough: ".5" and "5." both pass.
    if (whole.empty() && frac.empty()) return std::nullopt;
    static constexpr std::string_view kSuffixes = "kMGTPE";
    std::size_t shift = 0;
    if (i < s.size()) {
        const auto at = kSuffixes.find(s[i]);
        // The suffix must be the last character, so "12kg" and "5 k" are no numbers here.
        if (at == std::string_view::npos || i + 1 != s.size()) return std::nullopt;
        // The place in kSuffixes gives the power of ten: k is at 0 and shifts by 3, M is at 1 and
        // shifts by 6.
        shift = 3 * (at + 1);
    }
    Operands o;
    // "1.5k" is 1500: the suffix moves fraction digits into the integer.
    o.integer = whole + frac.substr(0, std::min(frac.size(), shift));
    // Zeros fill what the fraction could not supply: "1.5k" has "15" so far and gets two more,
    // giving "1500".
    if (frac.size() < shift) o.integer.append(shift - frac.size(), '0');
    // Digits beyond the shift stay visible, as in "1.2345k". Zeros count too, so "1.0" is a
    // fraction.
    o.fraction = frac.size() > shift;
    const auto first = o.integer.find_first_not_of('0');
    // "0.5k" arrives as "0500" and becomes "500"; a run of zeros keeps a single one, so `integer`
    // is never empty.
    o.integer = first == std::string::npos ? "0" : o.integer.substr(first);
    return o;
}

bool isPolish(const std::string& language) {
    return language == "pl" || language.starts_with("pl-") || language.starts_with("pl_");
}

}  // namespace

const char* PluralRules::Name(PluralCategory category) {
    switch (category) {
        case PluralCategory::One:
            return "one";
        case PluralCategory::Few:
            return "few";
        case PluralCategory::Many:
            return "many";
        case PluralCategory::Other:
            break;
    }
    return "other";
}

std::optional<PluralCategory> PluralRules::FromName(std::string_view name) {
    // Compares against Name, so both directions share one spelling; the match is case-sensitive.
    for (auto c : {PluralCategory::One, PluralCategory::Few, PluralCategory::Many, PluralCategory::Other})
        if (name == Name(c)) return c;
    return std::nullopt;
}

std::vector<PluralCategory> PluralRules::Categories(const std::string& language) {
    if (isPolish(language))
        return {PluralCategory::One, PluralCategory::Few, PluralCategory::Many, PluralCategory::Other};
    return {PluralCategory::One, PluralCategory::Other};
}

PluralCategory PluralRules::Category(const std::string& language, std::string_view count) {
    const auto o = parse(count);
    if (!o) return PluralCategory::Other;
    // Must come before IsOne, because "1.5" has the integer part "1".
    if (o->fraction) return PluralCategory::Other;
    if (o->IsOne()) return PluralCategory::One;
    if (!isPolish(language)) return PluralCategory::Other;
    const int mod10 = o->Mod(10), mod100 = o->Mod(100);
    // 22 and 104 are Few, but 12 and 112 end in 12 and fall through to Many, as do 0, 5 and 21.
    if (mod10 >= 2 && mod10 <= 4 && !(mod100 >= 12 && mod100 <= 14)) return PluralCategory::Few;
    return PluralCategory::Many;
}

}  // namespace engine
