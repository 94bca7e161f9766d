// Text fitting: words are never broken, text shrinks no smaller than the floor, and a symbol stays
// with its word.
#include "scene/text_fitter.h"

#include <gtest/gtest.h>

namespace {

// Every code point is one size wide: at size 10, "Kula" is 40 units.
constexpr float kSize = 10.f;

float fixedWidth(std::string_view s) {
    float n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n * kSize;
}

std::vector<std::string> lineTexts(const scene::TextFitter& fitter, const scene::TextFit& fit) {
    std::vector<std::string> out;
    for (const auto& l : fit.lines) out.push_back(fitter.text().substr(l.begin, l.end - l.begin));
    return out;
}

}  // namespace

TEST(TextFitter, ShrinksToTheFloorThenBreaksOnlyBetweenWordsKeepingSymbolsWithTheirWord) {
    struct Case {
        const char* text;
        float width;
        bool wrap;
        float size;
        std::vector<std::string> lines;
        bool overflow;
    };
    const std::string level = "Poziom ukończony! Dalej ▶";  // 25 code points
    const Case cases[] = {
        {"Kula", 100, true, 10, {"Kula"}, false},
        // A word too wide for its box shrinks whole.
        {"Statystyki", 90, true, 9, {"Statystyki"}, false},
        // ... but not below the floor: there it overflows, still whole.
        {"Umiejętności", 60, true, 8, {"Umiejętności"}, true},
        // A line a little too wide shrinks a little rather than wrap.
        {level.c_str(), 240, true, 9.6f, {level}, false},
        // Further, it wraps at its own size, the arrow with the word before it.
        {level.c_str(), 180, true, 10, {"Poziom ukończony!", "Dalej ▶"}, false},
        // Even at the floor, too narrow for a word: words whole, the arrow not alone.
        {level.c_str(), 75, true, 8, {"Poziom", "ukończony!", "Dalej ▶"}, true},
        // A symbol that starts a line goes with the word after it.
        {"▶ Dalej teraz", 80, true, 10, {"▶ Dalej", "teraz"}, false},
        // A no-break space joins its words.
        {"Go on\u00A0now", 65, true, 10, {"Go", "on\u00A0now"}, false},
        {"Level\nup", 100, true, 10, {"Level", "up"}, false},
        // Spaces around a line are not part of it.
        {"  Go   on  ", 100, true, 10, {"Go   on"}, false},
        // A label that does not wrap shrinks down to the floor, then overflows on its line.
        {level.c_str(), 220, false, 8.8f, {level}, false},
        {level.c_str(), 150, false, 8, {level}, true},
    };
    for (const auto& c : cases) {
        const scene::TextFitter fitter(c.text, kSize, 1.f, fixedWidth);
        const scene::TextFit fit = fitter.Fit(c.width, c.wrap);
        EXPECT_FLOAT_EQ(fit.size, c.size) << c.text << " in " << c.width;
        EXPECT_EQ(lineTexts(fitter, fit), c.lines) << c.text << " in " << c.width;
        EXPECT_EQ(fit.overflow, c.overflow) << c.text << " in " << c.width;
        EXPECT_FLOAT_EQ(fit.height, static_cast<float>(c.lines.size()) * c.size) << c.text;
    }
}

TEST(TextFitter, LineWidthsAndTheNarrowestBoxAreMeasuredWithoutTheOuterSpaces) {
    const scene::TextFitter fitter("Poziom ukończony! Dalej ▶", kSize, 1.2f, fixedWidth);
    const scene::TextFit fit = fitter.Fit(180, true);
    ASSERT_EQ(fit.lines.size(), 2u);
    EXPECT_FLOAT_EQ(fit.lines[0].width, 170);
    EXPECT_FLOAT_EQ(fit.lines[1].width, 70);
    EXPECT_FLOAT_EQ(fit.width, 170);
    EXPECT_FLOAT_EQ(fit.height, 2 * 12.f);
    EXPECT_FLOAT_EQ(fitter.MinWidth(true), 100 * scene::TextFitter::kFloorShare) << "its widest word";
    EXPECT_FLOAT_EQ(fitter.MinWidth(false), 250 * scene::TextFitter::kFloorShare) << "its whole line";
    const scene::TextFit unbounded = fitter.Fit(0, true);
    EXPECT_EQ(unbounded.lines.size(), 1u);
    EXPECT_FLOAT_EQ(unbounded.width, 250);
}
