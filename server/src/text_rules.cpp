// Text rules: length and character checks for every name, key and value a client sends.
#include "text_rules.h"

#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/uscript.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <vector>

namespace backend {
namespace {

bool is_ascii_alnum(char32_t c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

bool ascii_only(const std::string& text, std::size_t min, std::size_t max, std::string_view extra) {
    if (text.size() < min || text.size() > max) return false;
    for (char c : text) {
        if (!is_ascii_alnum(static_cast<unsigned char>(c)) && extra.find(c) == std::string_view::npos)
            return false;
    }
    return true;
}

// Strict UTF-8 decoding: rejects overlong forms, surrogates and values past U+10FFFF.
std::optional<std::vector<char32_t>> decode_utf8(const std::string& text) {
    std::vector<char32_t> out;
    std::size_t i = 0;
    while (i < text.size()) {
        const auto b0 = static_cast<unsigned char>(text[i]);
        int extra = 0;
        char32_t cp = 0;
        char32_t min = 0;
        if (b0 < 0x80) {
            cp = b0;
        } else if ((b0 & 0xE0) == 0xC0) {
            cp = b0 & 0x1F;
            extra = 1;
            min = 0x80;
        } else if ((b0 & 0xF0) == 0xE0) {
            cp = b0 & 0x0F;
            extra = 2;
            min = 0x800;
        } else if ((b0 & 0xF8) == 0xF0) {
            cp = b0 & 0x07;
            extra = 3;
            min = 0x10000;
        } else
            return std::nullopt;
        if (i + static_cast<std::size_t>(extra) >= text.size() && extra > 0) return std::nullopt;
        for (int k = 1; k <= extra; ++k) {
            const auto b = static_cast<unsigned char>(text[i + k]);
            if ((b & 0xC0) != 0x80) return std::nullopt;
            cp = (cp << 6) | (b & 0x3F);
        }
        if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return std::nullopt;
        out.push_back(cp);
        i += extra + 1;
    }
    return out;
}

// Fillers and look-alike blanks that Unicode files as letters (Hangul fillers)
// or that render as nothing; whatever their category, a name never holds them.
constexpr std::array<char32_t, 10> kBlankLookalikes = {
    0x115F, 0x1160, 0x3164, 0xFFA0,  // Hangul choseong, jungseong, compatibility and half-width fillers
    0x2800,                          // Braille pattern blank
    0x17B4, 0x17B5,                  // Khmer inherent vowels, invisible
    0x180E,                          // Mongolian vowel separator
    0x034F,                          // combining grapheme joiner
    0x3000,                          // ideographic space
};

// Letters of Latin, Greek and Cyrillic that look like a letter of another of
// the three. A name that mixes those scripts and holds one of these is refused,
// so that "Wayfarer" cannot be spelled with a Cyrillic "а".
constexpr std::u32string_view kConfusables =
    U"aceijopsxyABCEHIJKMNOPSTXYZ"  // Latin
    U"\u0430\u0432\u0435\u043A\u043C\u043D\u043E\u0440\u0441\u0442\u0443\u0445\u0455\u0456\u0458\u04BB"
    U"\u0501\u051B\u051D\u04CF\u04AF"  // Cyrillic small а в е к м н о р с т у х ѕ і ј һ ԁ ԛ ԝ ӏ ү
    U"\u0410\u0412\u0415\u041A\u041C\u041D\u041E\u0420\u0421\u0422\u0425\u0405\u0406\u0408\u04AE"
    U"\u04C0"  // Cyrillic capital А В Е К М Н О Р С Т Х Ѕ І Ј Ү Ӏ
    U"\u03B1\u03BF\u03C1\u03BD\u03B9\u03BA\u03C4\u03C5\u03C7"  // Greek small α ο ρ ν ι κ τ υ χ
    U"\u0391\u0392\u0395\u0396\u0397\u0399\u039A\u039C\u039D\u039F\u03A1\u03A4\u03A5\u03A7";  // capitals

bool is_blank_lookalike(char32_t c) {
    return std::find(kBlankLookalikes.begin(), kBlankLookalikes.end(), c) != kBlankLookalikes.end();
}

enum class NameChar { Letter, Mark, Separator, Refused };

// Letters (and the marks written on them) of the scripts players write names
// in; punctuation, symbols, blanks, format and control characters stay out so
// names cannot carry quotes, direction marks or invisible padding.
NameChar classify(char32_t c) {
    if (is_ascii_alnum(c)) return NameChar::Letter;
    if (c == U' ' || c == U'_' || c == U'-' || c == U'.') return NameChar::Separator;
    if (c < 0xC0) return NameChar::Refused;                    // ASCII and Latin-1 punctuation
    if (c == 0xD7 || c == 0xF7) return NameChar::Refused;      // multiplication and division signs
    if (c >= 0x2000 && c <= 0x2BFF) return NameChar::Refused;  // punctuation, symbols, arrows
    if (c >= 0x3000 && c <= 0x303F) return NameChar::Refused;  // CJK punctuation
    if (c >= 0xFFF0) return NameChar::Refused;                 // specials, supplementary planes
    if (is_blank_lookalike(c) ||
        u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_DEFAULT_IGNORABLE_CODE_POINT))
        return NameChar::Refused;
    switch (u_charType(static_cast<UChar32>(c))) {
        case U_UPPERCASE_LETTER:
        case U_LOWERCASE_LETTER:
        case U_TITLECASE_LETTER:
        case U_MODIFIER_LETTER:
        case U_OTHER_LETTER:
        case U_DECIMAL_DIGIT_NUMBER:
            return NameChar::Letter;
        case U_NON_SPACING_MARK:
        case U_COMBINING_SPACING_MARK:
            return NameChar::Mark;
        default:  // format (Cf), private use, unassigned, spaces, symbols, punctuation
            return NameChar::Refused;
    }
}

// Latin, Greek or Cyrillic as a bit, 0 for any other script.
unsigned lookalike_script(char32_t c) {
    UErrorCode status = U_ZERO_ERROR;
    switch (uscript_getScript(static_cast<UChar32>(c), &status)) {
        case USCRIPT_LATIN:
            return 1;
        case USCRIPT_GREEK:
            return 2;
        case USCRIPT_CYRILLIC:
            return 4;
        default:
            return 0;
    }
}

bool is_valid_name(const std::string& text, std::size_t min, std::size_t max) {
    auto cps = decode_utf8(text);
    if (!cps || cps->size() < min || cps->size() > max) return false;
    if (cps->front() == U' ' || cps->back() == U' ') return false;
    NameChar previous = NameChar::Separator;
    char32_t previous_char = 0;
    unsigned scripts = 0;
    bool confusable = false;
    for (char32_t c : *cps) {
        const NameChar kind = classify(c);
        if (kind == NameChar::Refused) return false;
        if (c == U' ' && previous_char == U' ') return false;
        // A mark belongs on a letter: none at the start or after a separator.
        if (kind == NameChar::Mark && previous == NameChar::Separator) return false;
        if (kind == NameChar::Letter) {
            scripts |= lookalike_script(c);
            confusable = confusable || kConfusables.find(c) != std::u32string_view::npos;
        }
        previous = kind;
        previous_char = c;
    }
    const bool mixed = (scripts & (scripts - 1)) != 0;  // two or more of the three
    return !(mixed && confusable);
}

}  // namespace

bool is_valid_device_id(const std::string& text) {
    return ascii_only(text, 8, 128, "._:-");
}

bool is_valid_display_name(const std::string& text) {
    return is_valid_name(text, 3, 25);
}

bool is_valid_group_name(const std::string& text) {
    return is_valid_name(text, 3, 40);
}

bool is_valid_data_key(const std::string& text) {
    return ascii_only(text, 1, 64, "_.-");
}

bool is_valid_data_value(const std::string& text) {
    if (text.size() > 1000) return false;
    auto cps = decode_utf8(text);
    if (!cps) return false;
    for (char32_t c : *cps) {
        if (c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0)) return false;
    }
    return true;
}

bool is_valid_statistic_name(const std::string& text) {
    if (!ascii_only(text, 1, 64, " _-")) return false;
    return text.front() != ' ' && text.back() != ' ';
}

bool is_valid_leaderboard_id(const std::string& text) {
    return ascii_only(text, 1, 128, "_.:-");
}

bool is_valid_identifier(const std::string& text) {
    return ascii_only(text, 1, 64, "-");
}

std::string group_name_key(const std::string& name) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* fold = icu::Normalizer2::getNFKCCasefoldInstance(status);
    if (U_FAILURE(status)) throw std::runtime_error("Unicode case folding is not available");
    icu::UnicodeString folded = fold->normalize(icu::UnicodeString::fromUTF8(name), status);
    if (U_FAILURE(status)) throw std::runtime_error("Unicode case folding failed");
    std::string key;
    folded.toUTF8String(key);
    return key;
}

}  // namespace backend
