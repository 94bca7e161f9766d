// Layout pass: rectangles of the active scene nodes from their layout hints, and pointer picking.
//
// Units are layout units (the reference window is 540 x 960); the front end scales them to pixels.
// Rules per container kind:
//  - Vertical / Horizontal: children in a row along the main axis at their own size (width or
//    height when set, else the measured content); the space left over goes to children with
//    `grow`, by share; `justify` places the run (Stretch spreads the children apart); `align`
//    places each child across (Stretch fills unless the child sets its size, then starts).
//    A vertical run too long for its box takes the overflow from the children sized by their
//    content, in proportion. A horizontal run never gives a child less than its narrowest width
//    (its text at the floor size, words whole) while the row has room for that: a growing child
//    whose share is narrower takes it, and takes from siblings whose share is wider than their
//    content what it needs for its own; a row too long shrinks the children sized by their content
//    evenly between their own and their narrowest widths.
//  - Grid: `columns` equal cells per row; a row is as tall as its tallest child.
//  - Overlay: every child over the whole content box. Across, `align` as above; along the height,
//    a child without a height fills unless `justify` is Center or End; a child with a height sits
//    at the top, centre or bottom by `justify` (Stretch centres).
//  - Scroll: a vertical run of unlimited height, moved by the scroll offset and clipped.
// Text is fitted by TextFitter: shrunk down to a floor size, then broken only between words.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "scene/text_fitter.h"

namespace engine {
class Label;
class Node;
enum class FontRole;
}  // namespace engine

namespace scene {

struct Rect {
    float x = 0, y = 0, w = 0, h = 0;
    bool Contains(float px, float py) const { return px >= x && py >= y && px < x + w && py < y + h; }
    Rect Intersect(const Rect& o) const;
    bool Empty() const { return w <= 0 || h <= 0; }
    bool operator==(const Rect&) const = default;
};

struct LayoutBox {
    const engine::Node* node = nullptr;
    Rect rect;  // where the node sits
    Rect clip;  // the visible part allowed by scrolling parents
    int depth = 0;
};

class LayoutPass {
  public:
    struct Size {
        float w = 0, h = 0;
    };
    // Width of a text in layout units at the font size of a label role.
    using TextWidth = std::function<float(std::string_view text, engine::FontRole role)>;
    // Size of a label's text at `maxWidth` layout units, taken as it stands (a seam for tests).
    using TextMeasure = std::function<Size(const engine::Label&, float maxWidth)>;

    // Content size of a leaf with a picture but no size of its own.
    static constexpr float kDefaultIconSize = 32.f;
    static constexpr float kDefaultInputHeight = 40.f;
    static constexpr float kDefaultToggleWidth = 52.f, kDefaultToggleHeight = 30.f;
    static constexpr float kDefaultSliderHeight = 24.f;

    // Font size in layout units of each label role; the renderer draws text at these sizes.
    static float FontSize(engine::FontRole role);

    // Lines of text are this many font sizes apart unless the pass is told otherwise.
    static constexpr float kDefaultLineHeight = 1.2f;
    // A measured text gets this much more width than its glyphs, for rounding to pixels.
    static constexpr float kTextSlack = 1.f;

    // Without a width, a character is estimated at 0.55 em (fine for tests and headless use).
    explicit LayoutPass(TextWidth width = {}, float lineHeight = kDefaultLineHeight);
    // Labels take the size `measure` gives them, without fitting.
    explicit LayoutPass(TextMeasure measure);
    // The rough width: 0.55 em per character.
    static float EstimateWidth(std::string_view text, engine::FontRole role);

    // How a text of a role fits a width (0 for unbounded); what the renderer draws.
    TextFit Fit(const std::string& text, engine::FontRole role, bool wrap, float maxWidth) const;
    TextFit FitLabel(const engine::Label& label, float maxWidth) const;
    // Forgets measured texts, e.g. when the font is built again at another scale.
    void ClearTextCache() { fitters_.clear(); }

    // Lays out the active tree under `root` over (0, 0, width, height); the root is the window,
    // so each of its children covers it all (as in an overlay, by the root's align and justify).
    // Boxes are in draw order
    // (parents before children, earlier siblings first); the root is the first box.
    // With `columnWidth` narrower than the window, the canvases take a column of that width in its
    // middle (a landscape window keeps the portrait layout); the root box stays the whole window.
    const std::vector<LayoutBox>& Run(const engine::Node& root, float width, float height,
                                      float columnWidth = 0);
    const std::vector<LayoutBox>& boxes() const { return boxes_; }
    const LayoutBox* Find(const engine::Node* node) const;

    // The topmost node under the point that takes pointer input (button, toggle, slider, text
    // input) and is not under a group that takes no input. A popup takes all input: nothing drawn
    // before it can be picked. Null when nothing is hit.
    const LayoutBox* Pick(float x, float y) const;
    // The innermost scroll list under the point (not behind a popup), or null.
    const LayoutBox* ScrollAt(float x, float y) const;

    // Scroll offsets survive between runs; they are clamped to the content at each run.
    void ScrollBy(const engine::Node* scroll, float dy);
    float scrollOffset(const engine::Node* scroll) const;
    // Height of a scroll list's content at the last run.
    float contentHeight(const engine::Node* scroll) const;

  private:
    struct CachedFitter {
        TextFitter fitter;
        unsigned run = 0;
    };

    const TextFitter& Fitter(const std::string& text, engine::FontRole role) const;
    Size MeasureLabel(const engine::Label& label, float availWidth) const;
    // The narrowest the node can be with its text at the floor size and its words whole.
    float MinWidth(const engine::Node& node) const;
    // Widths of a horizontal run's children in `space` (the row without its gaps), their content
    // measured at `measureWidth`.
    std::vector<float> RowWidths(const std::vector<const engine::Node*>& kids, float space,
                                 float measureWidth) const;
    Size Measure(const engine::Node& node, float availWidth) const;
    Size MeasureContent(const engine::Node& node, float availWidth) const;
    void Arrange(const engine::Node& node, const Rect& rect, const Rect& clip, int depth);
    void ArrangeRun(const engine::Node& node, const Rect& content, const Rect& clip, int depth,
                    bool vertical);
    void ArrangeGrid(const engine::Node& node, const Rect& content, const Rect& clip, int depth);
    void ArrangeOverlay(const engine::Node& node, const Rect& content, const Rect& clip, int depth);
    void ArrangeScroll(const engine::Node& node, const Rect& content, const Rect& clip, int depth);

    TextWidth width_;
    float lineHeight_ = kDefaultLineHeight;
    TextMeasure measure_;
    mutable std::unordered_map<std::string, CachedFitter> fitters_;
    unsigned run_ = 0;
    std::vector<LayoutBox> boxes_;
    std::unordered_map<const engine::Node*, std::size_t> index_;
    std::unordered_map<const engine::Node*, float> scroll_;
    std::unordered_map<const engine::Node*, float> content_;
};

}  // namespace scene
