// The characters the game's text font covers; every translated text must stay inside them.
#pragma once

#include <cstdint>

namespace scene {

// Pairs of first and last code point, ended by 0: Latin-1 and Latin Extended-A (Polish
// letters), punctuation, arrows, geometric shapes and a few symbols.
inline constexpr std::uint16_t kGlyphRanges[] = {
    0x0020, 0x00FF, 0x0100, 0x017F, 0x2010, 0x2027, 0x2030, 0x203A, 0x2190, 0x2199,
    0x25A0, 0x25CF, 0x2605, 0x2606, 0x2694, 0x2694, 0x2713, 0x2715, 0,
};

inline bool CoveredByFont(char32_t c) {
    for (int i = 0; kGlyphRanges[i] != 0; i += 2)
        if (c >= kGlyphRanges[i] && c <= kGlyphRanges[i + 1]) return true;
    return false;
}

}  // namespace scene
