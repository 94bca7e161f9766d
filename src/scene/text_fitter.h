// Fitting a text into a box: it shrinks down to a floor size, and then breaks into lines only
// between words. A word is never broken.
//
// The text is cut into pieces that never break: a word; a word made only of symbols (an arrow, a
// dash, a bullet) goes with the word before it, or at the start of a line with the word after it;
// a no-break space (U+00A0) joins what it stands between. A newline always breaks.
//
// For a box W wide, in this order:
//  1. the text at its own size on the lines its newlines make, when every line fits W;
//  2. else those lines shrunk to fit W, down to the floor (a label that wraps shrinks this way
//     only a little, kOneLineShare, so paragraphs keep one size and wrap instead);
//  3. else (a label that wraps) broken between pieces at its own size, shrunk only as far as its
//     widest piece needs, never below the floor; a label that does not wrap stays on its lines at
//     the floor size.
// A piece wider than W at the floor overflows its box. The height is what the lines need: boxes
// are as tall as their measured text, and text in a box made shorter stays centred on it.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace scene {

struct TextLine {
    std::size_t begin = 0, end = 0;  // bytes of the text, without the spaces around the line
    float width = 0;                 // at the fitted size
};

struct TextFit {
    float size = 0;  // font size, in the units of the measure
    std::vector<TextLine> lines;
    float width = 0, height = 0;
    bool overflow = false;  // a piece does not fit even at the floor size
};

class TextFitter {
  public:
    // The smallest a text shrinks to, as a share of its own size.
    static constexpr float kFloorShare = 0.8f;
    // A label that wraps stays on its lines by shrinking no smaller than this share of its size.
    static constexpr float kOneLineShare = 0.95f;

    // Width of a piece of text at the text's own size.
    using Width = std::function<float(std::string_view)>;

    // Cuts `text` into its pieces and measures each once; `lineHeight` is a share of the size.
    TextFitter(std::string text, float size, float lineHeight, const Width& width);

    // `maxWidth` 0 is unbounded.
    TextFit Fit(float maxWidth, bool wrap) const;
    // The narrowest box the text fits at the floor size: its widest piece (or line, without wrapping).
    float MinWidth(bool wrap) const;
    const std::string& text() const { return text_; }

  private:
    struct Piece {
        std::size_t begin = 0, end = 0;
        float width = 0;  // at the own size
        float gap = 0;    // the spaces before it, at the own size
    };
    struct HardLine {
        std::size_t begin = 0;
        std::vector<Piece> pieces;
        float width = 0;
    };

    std::vector<TextLine> Lines(float size, float maxWidth, bool wrap) const;

    std::string text_;
    float size_ = 0, lineHeight_ = 1;
    std::vector<HardLine> hard_;
    float widestLine_ = 0, widestPiece_ = 0;
};

}  // namespace scene
