// Text rules: length and character checks for every name, key and value a client sends.
#include "text_rules.h"

#include <cstdint>
#include <optional>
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

// Letters of the scripts players write names in; punctuation, symbols, format
// and control characters stay out so names cannot carry quotes or direction marks.
bool is_name_letter(char32_t c) {
    if (is_ascii_alnum(c)) return true;
    if (c < 0xC0) return false;                    // ASCII and Latin-1 punctuation
    if (c == 0xD7 || c == 0xF7) return false;      // multiplication and division signs
    if (c >= 0x2000 && c <= 0x2BFF) return false;  // punctuation, symbols, arrows
    if (c >= 0x3000 && c <= 0x303F) return false;  // CJK punctuation
    if (c >= 0xD800 && c <= 0xF8FF) return false;  // surrogates, private use
    if (c >= 0xFE00 && c <= 0xFE0F) return false;  // variation selectors
    if (c >= 0xFE30 && c <= 0xFE4F) return false;  // CJK compatibility forms
    if (c >= 0xFF00 && c <= 0xFF0F) return false;  // full-width punctuation
    if (c >= 0xFFF0) return false;                 // specials, supplementary planes
    return true;
}

bool is_valid_name(const std::string& text, std::size_t min, std::size_t max) {
    auto cps = decode_utf8(text);
    if (!cps || cps->size() < min || cps->size() > max) return false;
    if (cps->front() == U' ' || cps->back() == U' ') return false;
    char32_t previous = 0;
    for (char32_t c : *cps) {
        const bool ok = is_name_letter(c) || c == U' ' || c == U'_' || c == U'-' || c == U'.';
        if (!ok || (c == U' ' && previous == U' ')) return false;
        previous = c;
    }
    return true;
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

}  // namespace backend
