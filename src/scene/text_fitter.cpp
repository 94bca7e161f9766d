// Text fitting: pieces that never break, shrinking to the floor, breaking between pieces.
#include "scene/text_fitter.h"

#include <algorithm>
#include <limits>

namespace scene {
namespace {

// Layout sizes come out of sums and differences of floats; this much is still a fit.
constexpr float kTolerance = 0.01f;

// The code point at `i` (advancing it); a stray byte reads as itself.
char32_t next(std::string_view s, std::size_t& i) {
    // The high bits of the first UTF-8 byte give the length: 110 means two bytes, 1110 three,
    // 11110 four. A continuation byte in first place, or a sequence cut off by the end of the
    // text, is taken as one byte, so the index moves forward on each call and stays within the
    // text.
    const auto c = static_cast<unsigned char>(s[i]);
    const int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
    if (len == 1 || i + static_cast<std::size_t>(len) > s.size()) {
        ++i;
        return c;
    }
    // The mask keeps the payload bits of the first byte, and each following byte adds six. For E2
    // 86 92 the length is 3: E2 & 0F gives 2, then 0x86, then 0x2192, the right arrow.
    char32_t cp = c & (0x7F >> len);
    for (std::size_t k = 1; k < static_cast<std::size_t>(len); ++k)
        cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    i += static_cast<std::size_t>(len);
    return cp;
}

// Letters and digits of any script; punctuation, arrows, shapes, dingbats and emoji are not.
bool isWordCharacter(char32_t c) {
    if (c < 0x80) return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    if (c <= 0xBF || c == 0xD7 || c == 0xF7) return false;
    if (c >= 0x2000 && c <= 0x2BFF) return false;
    if (c >= 0x3000 && c <= 0x303F) return false;
    // Variation selectors count as symbols, so an emoji followed by one is still symbolic as a
    // whole.
    if (c >= 0xFE00 && c <= 0xFE0F) return false;
    return c < 0x1F000;
}

// One letter or digit is enough to make a word: "+5" is a word, while "+" and "/" are symbolic.
bool isSymbolic(std::string_view word) {
    for (std::size_t i = 0; i < word.size();)
        if (isWordCharacter(next(word, i))) return false;
    return true;
}

}  // namespace

// Splits the text into pieces and measures them once at the full size; Lines and Fit then only
// scale these widths. A symbolic word joins the piece before it, or the one after it at the start
// of a line. "Attack + 5 → 7" becomes "Attack +", "5 →" and "7", so a line cannot begin with a
// lone arrow.
TextFitter::TextFitter(std::string text, float size, float lineHeight, const Width& width)
    : text_(std::move(text)), size_(size), lineHeight_(lineHeight) {
    const std::string_view all(text_);
    const float space = width(" ");
    std::size_t lineBegin = 0;
    // The comparison includes the end, so an empty text gives one empty line and "a\n" gives two.
    while (lineBegin <= all.size()) {
        const std::size_t lineEnd = std::min(all.find('\n', lineBegin), all.size());
        HardLine line;
        line.begin = lineBegin;
        // Leading symbols wait for the word after them.
        std::size_t pending = std::string::npos;
        float pendingGap = 0;
        std::size_t i = lineBegin, wordEnd = lineBegin;
        while (i < lineEnd) {
            std::size_t spaces = 0;
            for (; i < lineEnd && all[i] == ' '; ++i) ++spaces;
            // Spaces at the end of a line belong to no piece and add no width.
            if (i >= lineEnd) break;
            const std::size_t wordBegin = i;
            while (i < lineEnd && all[i] != ' ') ++i;
            wordEnd = i;
            const float gap = static_cast<float>(spaces) * space;
            if (isSymbolic(all.substr(wordBegin, wordEnd - wordBegin))) {
                if (!line.pieces.empty()) {
                    // Moving the end also takes in the spaces between, which is why widths are
                    // measured only after the pieces are complete.
                    line.pieces.back().end = wordEnd;
                } else if (pending == std::string::npos) {
                    pending = wordBegin;
                    pendingGap = gap;
                }
                continue;
            }
            Piece p;
            p.begin = pending == std::string::npos ? wordBegin : pending;
            p.gap = pending == std::string::npos ? gap : pendingGap;
            p.end = wordEnd;
            pending = std::string::npos;
            line.pieces.push_back(p);
        }
        // A line of symbols alone has no word to join, so it becomes one piece.
        if (pending != std::string::npos) line.pieces.push_back({pending, wordEnd, 0, pendingGap});
        for (std::size_t k = 0; k < line.pieces.size(); ++k) {
            Piece& p = line.pieces[k];
            p.width = width(all.substr(p.begin, p.end - p.begin));
            // The gap before the first piece is left out, so leading spaces do not widen the line.
            line.width += p.width + (k > 0 ? p.gap : 0.f);
            widestPiece_ = std::max(widestPiece_, p.width);
        }
        widestLine_ = std::max(widestLine_, line.width);
        hard_.push_back(std::move(line));
        lineBegin = lineEnd + 1;
    }
}

// Fills lines greedily with byte ranges of the text. Widths are taken to grow in proportion to the
// font size: measured at 20 and asked for at 15, they are multiplied by 0.75. At a break the gap
// between the pieces is dropped.
std::vector<TextLine> TextFitter::Lines(float size, float maxWidth, bool wrap) const {
    const float k = size_ > 0 ? size / size_ : 1.f;
    std::vector<TextLine> out;
    for (const HardLine& line : hard_) {
        if (line.pieces.empty()) {
            // An empty line is kept with zero width, so it still counts in the height.
            out.push_back({line.begin, line.begin, 0});
            continue;
        }
        TextLine cur{line.pieces[0].begin, line.pieces[0].end, line.pieces[0].width * k};
        for (std::size_t i = 1; i < line.pieces.size(); ++i) {
            const Piece& p = line.pieces[i];
            const float grown = cur.width + (p.gap + p.width) * k;
            if (!wrap || grown <= maxWidth + kTolerance) {
                cur.end = p.end;
                cur.width = grown;
            } else {
                out.push_back(cur);
                cur = {p.begin, p.end, p.width * k};
            }
        }
        out.push_back(cur);
    }
    return out;
}

// Tries the mildest change first: full size, then shrinking the unbroken lines, then breaking them
// if wrap allows it. At size 20, a widest line of 200 in a width of 180 needs size 18, a share of
// 0.9; that is accepted if it reaches kOneLineShare with wrap, or kFloorShare without. A width of
// zero or less means no limit.
TextFit TextFitter::Fit(float maxWidth, bool wrap) const {
    const float w = maxWidth > 0 ? maxWidth : std::numeric_limits<float>::infinity();
    const float floor = size_ * kFloorShare;
    TextFit fit;
    bool wrapping = false;
    if (widestLine_ <= w + kTolerance) {
        fit.size = size_;
    } else if (size_ * w / widestLine_ >= (wrap ? size_ * kOneLineShare : floor)) {
        // Wrapping stays off here, so rounding in the scaled widths cannot break a line that was
        // just sized to fit.
        fit.size = size_ * w / widestLine_;
    } else if (!wrap) {
        fit.size = floor;
        fit.overflow = true;
    } else {
        wrapping = true;
        // Breaking cannot help a single piece that is too wide, so the size drops until the widest
        // one fits, but not below the floor. With size 20, width 100 and a piece of 125 the result
        // is 16, if the floor allows it.
        fit.size = widestPiece_ > w ? std::max(floor, size_ * w / widestPiece_) : size_;
        fit.overflow = widestPiece_ * kFloorShare > w + kTolerance;
    }
    fit.lines = Lines(fit.size, w, wrapping);
    for (const TextLine& line : fit.lines) fit.width = std::max(fit.width, line.width);
    fit.height = static_cast<float>(fit.lines.size()) * fit.size * lineHeight_;
    return fit;
}

// The narrowest width Fit can handle without overflow: at the floor size, the widest piece must
// fit when lines may break, and the widest whole line when they may not.
float TextFitter::MinWidth(bool wrap) const {
    return (wrap ? widestPiece_ : widestLine_) * kFloorShare;
}

}  // namespace scene
