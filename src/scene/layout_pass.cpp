// Layout pass: measuring, arranging, picking and scrolling.
#include "scene/layout_pass.h"

#include <algorithm>
#include <cmath>

#include "engine/button.h"
#include "engine/group.h"
#include "engine/image.h"
#include "engine/label.h"
#include "engine/node.h"
#include "engine/slider.h"
#include "engine/text_input.h"
#include "engine/toggle.h"

namespace scene {
namespace {

using engine::Layout;
using Kind = engine::Layout::Kind;
using Align = engine::Layout::Align;

// Counts characters in UTF-8 by skipping continuation bytes, whose top two bits are 10. A two-byte
// letter such as "é" counts once, so the estimated width does not grow with the encoding.
std::size_t codePoints(std::string_view s) {
    std::size_t n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

// The children that take part in their parent's run. Measuring and arranging both use this list,
// so they agree on the number of gaps. Floating children are left out because they take no space;
// Arrange places them afterwards.
std::vector<const engine::Node*> activeChildren(const engine::Node& node) {
    std::vector<const engine::Node*> out;
    out.reserve(node.children().size());
    for (const auto& c : node.children())
        if (c->activeSelf() && !c->destroyed() && !c->layout.floating) out.push_back(c.get());
    return out;
}

// A disabled control does not count, so Pick goes past it to whatever was drawn before it, unless
// the node is a popup or a floating sheet.
bool takesPointer(const engine::Node& n) {
    for (const auto& c : n.components()) {
        if (!c->enabled()) continue;
        if (dynamic_cast<const engine::Button*>(c.get()) || dynamic_cast<const engine::Toggle*>(c.get()) ||
            dynamic_cast<const engine::Slider*>(c.get()) || dynamic_cast<const engine::TextInput*>(c.get()))
            return true;
    }
    return false;
}

// Offset of a child of size `size` placed in `space` by `align`.
float placeIn(Align align, float space, float size) {
    // Stretch gives offset 0 like Start. Callers that want a stretched child centred, such as
    // ArrangeOverlay, work that out themselves.
    switch (align) {
        case Align::Center:
            return (space - size) / 2.f;
        case Align::End:
            return space - size;
        case Align::Start:
        case Align::Stretch:
            break;
    }
    return 0.f;
}

}  // namespace

// Body leaves the switch for the shared return, so a role value outside the listed ones also gets
// 17.
float LayoutPass::FontSize(engine::FontRole role) {
    switch (role) {
        case engine::FontRole::Title:
            return 24.f;
        case engine::FontRole::Number:
            return 18.f;
        case engine::FontRole::Small:
            return 14.f;
        case engine::FontRole::Large:
            return 32.f;
        case engine::FontRole::Body:
            break;
    }
    return 17.f;
}

// Rectangles that do not meet give a zero size, never a negative one: {0,0,10,10} with {20,0,5,5}
// gives {20,0,0,5}. Contains is false for every point of such a result, which picking relies on
// for nodes scrolled out of view.
Rect Rect::Intersect(const Rect& o) const {
    const float x0 = std::max(x, o.x), y0 = std::max(y, o.y);
    const float x1 = std::min(x + w, o.x + o.w), y1 = std::min(y + h, o.y + o.h);
    return {x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
}

LayoutPass::LayoutPass(TextWidth width, float lineHeight)
    : width_(std::move(width)), lineHeight_(lineHeight) {
    // Calling an empty std::function throws, so the estimate stands in when no width is given.
    if (!width_) width_ = &LayoutPass::EstimateWidth;
}

// Delegates with no width, so width_ holds the estimate and Fit still works. Only MeasureLabel and
// MinWidth look at measure_.
LayoutPass::LayoutPass(TextMeasure measure) : LayoutPass() {
    measure_ = std::move(measure);
}

float LayoutPass::EstimateWidth(std::string_view text, engine::FontRole role) {
    // Four characters in the Title role come to 4 * 24 * 0.55 = 52.8 units.
    return static_cast<float>(codePoints(text)) * FontSize(role) * 0.55f;
}

// Finds or builds the fitter for a text in a role. The role is the first character of the key, so
// the same text in two roles has two entries. The reference stays valid while other entries are
// added, but not after the entry is dropped by Run or ClearTextCache.
const TextFitter& LayoutPass::Fitter(const std::string& text, engine::FontRole role) const {
    std::string key(1, static_cast<char>('0' + static_cast<int>(role)));
    key += text;
    auto it = fitters_.find(key);
    if (it == fitters_.end()) {
        const TextWidth& width = width_;
        TextFitter fitter(text, FontSize(role), lineHeight_,
                          [&width, role](std::string_view piece) { return width(piece, role); });
        it = fitters_.emplace(std::move(key), CachedFitter{std::move(fitter), run_}).first;
    }
    // Stamped on every use, also on a cache hit; without this Run would drop texts that are still
    // on screen.
    it->second.run = run_;
    return it->second.fitter;
}

TextFit LayoutPass::Fit(const std::string& text, engine::FontRole role, bool wrap, float maxWidth) const {
    return Fitter(text, role).Fit(maxWidth, wrap);
}

TextFit LayoutPass::FitLabel(const engine::Label& label, float maxWidth) const {
    return Fit(label.text(), label.font, label.wrap, maxWidth);
}

// The slack is added only to a text that has width, so an empty label stays 0 wide.
LayoutPass::Size LayoutPass::MeasureLabel(const engine::Label& label, float availWidth) const {
    if (measure_) return measure_(label, availWidth);
    const TextFit fit = FitLabel(label, availWidth);
    return {fit.width > 0 ? fit.width + kTextSlack : 0.f, fit.height};
}

// Rebuilds the boxes, their index and the content heights from nothing, but leaves scroll_ alone.
// The pointers that Find, Pick and ScrollAt return point into boxes_, so they must not be kept
// across a call.
const std::vector<LayoutBox>& LayoutPass::Run(const engine::Node& root, float width, float height,
                                              float columnWidth) {
    boxes_.clear();
    index_.clear();
    content_.clear();
    // Texts not measured in the last run are forgotten.
    std::erase_if(fitters_, [this](const auto& entry) { return entry.second.run != run_; });
    // Must follow the erase above: entries stamped during the last run still equal run_ there.
    // Raising the number first would empty the whole cache on each run.
    ++run_;
    const Rect all{0, 0, width, height};
    if (!root.activeSelf()) return boxes_;
    // The root is the window: each top-level canvas covers all of it, whatever its own kind.
    index_[&root] = 0;
    boxes_.push_back({&root, all, all, 0});
    // A 1600 wide window with a column of 540 gives x = (1600 - 540) / 2 = 530.
    const Rect column = columnWidth > 0 && columnWidth < width
                            ? Rect{(width - columnWidth) / 2, 0, columnWidth, height}
                            : all;
    // The canvases are placed in the column but clipped to the whole window. The root does not go
    // through Arrange, so its own padding is not applied.
    ArrangeOverlay(root, column, all, 1);
    return boxes_;
}

// Null for a node that got no box in the last run, for instance an inactive one.
const LayoutBox* LayoutPass::Find(const engine::Node* node) const {
    auto it = index_.find(node);
    return it == index_.end() ? nullptr : &boxes_[it->second];
}

const LayoutBox* LayoutPass::Pick(float x, float y) const {
    // Boxes are in draw order, so walking backwards meets the topmost node first, and children
    // before their parents.
    for (auto it = boxes_.rbegin(); it != boxes_.rend(); ++it) {
        const engine::Node& n = *it->node;
        const bool inside = it->rect.Intersect(it->clip).Contains(x, y);
        if (inside && takesPointer(n) && engine::ReceivesInput(n)) return &*it;
        // Tested after the hit test, so a popup's own controls, which come earlier in this
        // backward walk, can still be picked. A popup ends the search wherever the point is; a
        // floating sheet ends it only where it covers the point and receives input.
        if (n.layout.popup || (n.layout.floating && inside && engine::ReceivesInput(n))) return nullptr;
    }
    return nullptr;
}

// The same backward walk as Pick. A list nested in another is drawn later and so found first. The
// scroll test comes before the barrier test, so a popup or sheet that is itself a scroll list can
// be returned.
const LayoutBox* LayoutPass::ScrollAt(float x, float y) const {
    for (auto it = boxes_.rbegin(); it != boxes_.rend(); ++it) {
        const engine::Node& n = *it->node;
        if (n.layout.kind == Kind::Scroll && it->rect.Intersect(it->clip).Contains(x, y) &&
            engine::ReceivesInput(n))
            return &*it;
        if (n.layout.popup ||
            (n.layout.floating && it->rect.Intersect(it->clip).Contains(x, y) && engine::ReceivesInput(n)))
            return nullptr;
    }
    return nullptr;
}

// Changes only the stored offset; the boxes move at the next Run. The limit comes from the last
// run: content 900 in a box 600 high with padding 10 gives 900 - (600 - 20) = 320. A list without
// a box has limit 0, so its offset goes back to the top.
void LayoutPass::ScrollBy(const engine::Node* scroll, float dy) {
    float& off = scroll_[scroll];
    off += dy;
    float maxOff = 0;
    if (const LayoutBox* b = Find(scroll)) {
        const float pad = scroll->layout.padding * 2.f;
        maxOff = std::max(0.f, contentHeight(scroll) - (b->rect.h - pad));
    }
    off = std::clamp(off, 0.f, maxOff);
}

float LayoutPass::scrollOffset(const engine::Node* scroll) const {
    auto it = scroll_.find(scroll);
    return it == scroll_.end() ? 0.f : it->second;
}

float LayoutPass::contentHeight(const engine::Node* scroll) const {
    auto it = content_.find(scroll);
    return it == content_.end() ? 0.f : it->second;
}

// Size of a node including its padding. A width or height hint of zero or less means unset. A set
// width also replaces the available width, so with width 200 and no height the text is wrapped at
// 200 before its height is taken.
LayoutPass::Size LayoutPass::Measure(const engine::Node& node, float availWidth) const {
    const Layout& l = node.layout;
    Size s{l.width, l.height};
    if (s.w > 0 && s.h > 0) return s;
    const Size c = MeasureContent(node, s.w > 0 ? s.w : availWidth);
    if (s.w <= 0) s.w = c.w;
    if (s.h <= 0) s.h = c.h;
    return s;
}

// Works out the node's own content and its children's run separately, then takes the larger of the
// two in each direction and adds the padding.
LayoutPass::Size LayoutPass::MeasureContent(const engine::Node& node, float availWidth) const {
    const Layout& l = node.layout;
    const float pad = l.padding * 2.f;
    const float inner = std::max(0.f, availWidth - pad);
    Size own{0, 0};
    if (auto* label = node.Get<engine::Label>()) own = MeasureLabel(*label, inner);
    // An input, a childless toggle or a slider replaces the label's size. A picture sets the size
    // only when the label gave no width. A toggle with children is sized by them instead.
    if (node.Get<engine::TextInput>())
        own = {inner, kDefaultInputHeight};
    else if (node.Get<engine::Toggle>() && node.children().empty())
        own = {kDefaultToggleWidth, kDefaultToggleHeight};
    else if (node.Get<engine::Slider>())
        own = {inner, kDefaultSliderHeight};
    else if (auto* img = node.Get<engine::Image>(); img && !img->picture.empty() && own.w == 0)
        own = {kDefaultIconSize, kDefaultIconSize};

    const auto kids = activeChildren(node);
    Size run{0, 0};
    // Also guards the gap count: size() - 1 is unsigned and would wrap round for an empty list.
    if (!kids.empty()) {
        const float gaps = l.spacing * static_cast<float>(kids.size() - 1);
        switch (l.kind) {
            case Kind::Vertical:
            case Kind::Scroll:
                for (auto* k : kids) {
                    const Size s = Measure(*k, inner);
                    run.w = std::max(run.w, s.w);
                    run.h += s.h;
                }
                run.h += gaps;
                break;
            case Kind::Horizontal:
                // Each child is measured at the full inner width, not at a share of it, so this is
                // the width the row would like. RowWidths settles the real widths when the row is
                // arranged.
                for (auto* k : kids) {
                    const Size s = Measure(*k, inner);
                    run.w += s.w;
                    run.h = std::max(run.h, s.h);
                }
                run.w += gaps;
                break;
            case Kind::Grid: {
                const int cols = std::max(1, l.columns);
                // With 320 inside, 3 columns and spacing 10, a cell is (320 - 20) / 3 = 100 wide.
                const float cell = std::max(
                    0.f, (inner - l.spacing * static_cast<float>(cols - 1)) / static_cast<float>(cols));
                float rowH = 0;
                int rows = 0;
                for (std::size_t i = 0; i < kids.size(); ++i) {
                    rowH = std::max(rowH, Measure(*kids[i], cell).h);
                    // A row ends at its last column or at the last child, so an unfilled last row
                    // still adds its height: 4 children in 3 columns make 2 rows and one gap.
                    if (static_cast<int>(i % static_cast<std::size_t>(cols)) == cols - 1 ||
                        i + 1 == kids.size()) {
                        run.h += rowH;
                        rowH = 0;
                        ++rows;
                    }
                }
                run.h += l.spacing * static_cast<float>(std::max(0, rows - 1));
                // A grid asks for all the width it is offered, whatever its children need.
                run.w = inner;
                break;
            }
            case Kind::Overlay:
                for (auto* k : kids) {
                    const Size s = Measure(*k, inner);
                    run.w = std::max(run.w, s.w);
                    run.h = std::max(run.h, s.h);
                }
                break;
        }
    }
    return {std::max(own.w, run.w) + pad, std::max(own.h, run.h) + pad};
}

// Follows the tree like MeasureContent, but asks for the least width. A set width is returned as
// it is, since it already includes the padding. Text inputs and sliders add nothing of their own,
// so a crowded row may squeeze them. With measure_ set, labels count as 0 because no fitter is
// used.
float LayoutPass::MinWidth(const engine::Node& node) const {
    const Layout& l = node.layout;
    if (l.width > 0) return l.width;
    float own = 0;
    if (auto* label = node.Get<engine::Label>()) {
        if (!measure_) own = Fitter(label->text(), label->font).MinWidth(label->wrap);
    } else if (node.Get<engine::Toggle>() && node.children().empty()) {
        own = kDefaultToggleWidth;
    } else if (auto* img = node.Get<engine::Image>(); img && !img->picture.empty()) {
        own = kDefaultIconSize;
    }
    const auto kids = activeChildren(node);
    float run = 0;
    if (!kids.empty()) {
        const float gaps = l.spacing * static_cast<float>(kids.size() - 1);
        switch (l.kind) {
            case Kind::Horizontal:
                for (auto* k : kids) run += MinWidth(*k);
                run += gaps;
                break;
            case Kind::Grid: {
                const int cols = std::max(1, l.columns);
                for (auto* k : kids) run = std::max(run, MinWidth(*k));
                // Cells are equal, so the widest child sets them all: 40 in 3 columns with spacing
                // 10 needs 3 * 40 + 2 * 10 = 140.
                run = run * static_cast<float>(cols) + l.spacing * static_cast<float>(cols - 1);
                break;
            }
            case Kind::Vertical:
            case Kind::Overlay:
            case Kind::Scroll:
                for (auto* k : kids) run = std::max(run, MinWidth(*k));
                break;
        }
    }
    return std::max(own, run) + l.padding * 2.f;
}

// Set widths are taken off the space first and never change. The rest is settled in one of two
// ways: when the content does not fit, children shrink towards their least widths; otherwise
// content children get what they want and growing ones share what is left.
std::vector<float> LayoutPass::RowWidths(const std::vector<const engine::Node*>& kids, float space,
                                         float measureWidth) const {
    const std::size_t n = kids.size();
    std::vector<float> w(n, 0.f), pref(n, 0.f), least(n, 0.f);
    std::vector<bool> fixed(n), grows(n);
    float left = space;
    for (std::size_t i = 0; i < n; ++i) {
        const Layout& kl = kids[i]->layout;
        fixed[i] = kl.width > 0;
        grows[i] = !fixed[i] && kl.grow > 0;
        if (fixed[i]) {
            w[i] = kl.width;
            left -= w[i];
            continue;
        }
        pref[i] = Measure(*kids[i], measureWidth).w;
        // Capped at the preferred width, so shrinking towards it can never make a child wider.
        least[i] = std::min(MinWidth(*kids[i]), pref[i]);
    }
    float contentPref = 0, contentLeast = 0, growLeast = 0;
    for (std::size_t i = 0; i < n; ++i) {
        if (fixed[i]) continue;
        if (grows[i]) {
            growLeast += least[i];
        } else {
            contentPref += pref[i];
            contentLeast += least[i];
        }
    }
    // Growing children enter this test with their least widths only, because they are content to
    // give up the rest.
    if (contentPref + growLeast > left) {
        // Too long a row: the growing children keep their narrowest widths, and the children sized
        // by their content shrink evenly towards theirs; below that, everything shrinks alike.
        const float allLeast = contentLeast + growLeast;
        const float spare = contentPref - contentLeast;
        if (allLeast <= left) {
            // One fraction for all content children: with 110 left, preferred 80 and 60 and least
            // 40 and 40, t = (110 - 80) / 60 = 0.5, giving 60 and 50.
            const float t = spare > 0 ? (left - allLeast) / spare : 0.f;
            for (std::size_t i = 0; i < n; ++i)
                if (!fixed[i]) w[i] = grows[i] ? least[i] : least[i] + t * (pref[i] - least[i]);
        } else {
            // Even the least widths do not fit, so they are scaled: 60 left for two of 40 gives k
            // = 0.75 and 30 each. When set widths alone overrun the row, left is negative and the
            // others get 0.
            const float k = allLeast > 0 ? std::max(0.f, left) / allLeast : 0.f;
            for (std::size_t i = 0; i < n; ++i)
                if (!fixed[i]) w[i] = least[i] * k;
        }
        return w;
    }
    float room = left - contentPref;
    for (std::size_t i = 0; i < n; ++i)
        if (!fixed[i] && !grows[i]) w[i] = pref[i];
    // Shares by `grow`, but never narrower than a child's narrowest width.
    std::vector<bool> settled(n, false);
    // Each pass shares the free room again without the children already held at their least width.
    // With room 300, equal grow and least widths 150, 50 and 50, the first pass offers 100 each
    // and holds the first child at 150; the second gives the others 75. A repeat needs a newly
    // settled child, so the loop ends.
    for (bool again = true; again;) {
        again = false;
        float shares = 0, free = room;
        for (std::size_t i = 0; i < n; ++i) {
            if (!grows[i]) continue;
            if (settled[i])
                free -= w[i];
            else
                shares += kids[i]->layout.grow;
        }
        // No unsettled growing child is left, and the division below would be by zero.
        if (shares <= 0) break;
        for (std::size_t i = 0; i < n; ++i) {
            if (!grows[i] || settled[i]) continue;
            w[i] = free * kids[i]->layout.grow / shares;
            if (w[i] < least[i]) {
                w[i] = least[i];
                settled[i] = again = true;
            }
        }
    }
    // A growing child whose share is narrower than its content takes what its siblings' shares
    // have beyond theirs.
    float want = 0, spare = 0;
    for (std::size_t i = 0; i < n; ++i) {
        if (!grows[i]) continue;
        want += std::max(0.f, pref[i] - w[i]);
        spare += std::max(0.f, w[i] - pref[i]);
    }
    // As much is given as taken, so the row's total stays the same. Shares of 100 and 100 with
    // preferred widths 130 and 60 give want 30, spare 40 and moved 30, ending at 130 and 70.
    // Nobody is pushed past its preferred width in either direction. When moved is above 0,
    // neither divisor is 0.
    const float moved = std::min(want, spare);
    if (moved > 0)
        for (std::size_t i = 0; i < n; ++i) {
            if (!grows[i]) continue;
            if (w[i] < pref[i])
                w[i] += (pref[i] - w[i]) * moved / want;
            else
                w[i] -= (w[i] - pref[i]) * moved / spare;
        }
    return w;
}

// Stores the node's box before going into its children, which is what puts boxes_ in draw order.
// The index is taken before the push, so it is the position of the new box.
void LayoutPass::Arrange(const engine::Node& node, const Rect& rect, const Rect& clip, int depth) {
    index_[&node] = boxes_.size();
    boxes_.push_back({&node, rect, clip, depth});
    const Layout& l = node.layout;
    const Rect content{rect.x + l.padding, rect.y + l.padding, std::max(0.f, rect.w - 2 * l.padding),
                       std::max(0.f, rect.h - 2 * l.padding)};
    switch (l.kind) {
        case Kind::Vertical:
            ArrangeRun(node, content, clip, depth + 1, true);
            break;
        case Kind::Horizontal:
            ArrangeRun(node, content, clip, depth + 1, false);
            break;
        case Kind::Grid:
            ArrangeGrid(node, content, clip, depth + 1);
            break;
        case Kind::Overlay:
            ArrangeOverlay(node, content, clip, depth + 1);
            break;
        case Kind::Scroll:
            ArrangeScroll(node, content, clip, depth + 1);
            break;
    }
    // Sheets last, so they cover the run; a sheet slid aside is cut at the parent's edges.
    for (const auto& c : node.children()) {
        const engine::Node& k = *c;
        if (!k.layout.floating || !k.activeSelf() || k.destroyed()) continue;
        // A sheet covers the parent's full rectangle, padding included, not the content box. Its
        // offset moves it sideways only.
        Arrange(k, {rect.x + k.layout.offsetX, rect.y, rect.w, rect.h}, clip.Intersect(rect), depth + 1);
    }
}

// Sizes the children along the main axis, places the run by `justify`, then sizes and places each
// child across. Vertical and horizontal runs share the placing, but get their main sizes in
// different ways.
void LayoutPass::ArrangeRun(const engine::Node& node, const Rect& content, const Rect& clip, int depth,
                            bool vertical) {
    const Layout& l = node.layout;
    const auto kids = activeChildren(node);
    if (kids.empty()) return;
    const float mainSpace = vertical ? content.h : content.w;
    const float crossSpace = vertical ? content.w : content.h;

    std::vector<float> mainSize(kids.size());
    float used = l.spacing * static_cast<float>(kids.size() - 1);
    float growTotal = 0;
    if (!vertical) {
        // Settles growing and shrinking for a row completely. The loop below therefore runs only
        // for vertical runs, and growTotal stays 0 for rows.
        mainSize = RowWidths(kids, std::max(0.f, mainSpace - used), content.w);
        for (float w : mainSize) used += w;
    }
    for (std::size_t i = 0; vertical && i < kids.size(); ++i) {
        const Layout& kl = kids[i]->layout;
        const float fixed = vertical ? kl.height : kl.width;
        // A growing child starts at 0 and its content is not measured; its height comes only from
        // the space left over.
        if (fixed > 0)
            mainSize[i] = fixed;
        else if (kl.grow > 0)
            mainSize[i] = 0;
        else {
            const Size s = Measure(*kids[i], vertical ? crossSpace : content.w);
            mainSize[i] = vertical ? s.h : s.w;
        }
        if (kl.grow > 0 && fixed <= 0) growTotal += kl.grow;
        used += mainSize[i];
    }
    // RowWidths has already dealt with an overfull row, so only a vertical run can go on to the
    // shrinking step with a negative rest.
    float left = vertical ? mainSpace - used : std::max(0.f, mainSpace - used);
    if (growTotal > 0 && left > 0) {
        // With 300 left and grow values 1 and 2, the children get 100 and 200.
        for (std::size_t i = 0; i < kids.size(); ++i) {
            const Layout& kl = kids[i]->layout;
            if (kl.grow > 0 && (vertical ? kl.height : kl.width) <= 0)
                mainSize[i] += left * kl.grow / growTotal;
        }
        left = 0;
    }
    if (left < 0) {
        // Too long a run: the children sized by their content give up the overflow, by size.
        float flexible = 0;
        for (std::size_t i = 0; i < kids.size(); ++i)
            if ((vertical ? kids[i]->layout.height : kids[i]->layout.width) <= 0) flexible += mainSize[i];
        if (flexible > 0) {
            // In a height of 300 with a set height of 100, content of 150 and 100 and no spacing,
            // left is -50 and keep is 200 / 250 = 0.8, giving 120 and 80. If set heights and gaps
            // alone overrun the box, keep is 0.
            const float keep = std::max(0.f, (flexible + left) / flexible);
            for (std::size_t i = 0; i < kids.size(); ++i)
                if ((vertical ? kids[i]->layout.height : kids[i]->layout.width) <= 0) mainSize[i] *= keep;
        }
        left = 0;
    }
    float pos = 0, gap = l.spacing;
    if (left > 0) {
        // Stretch widens the gaps and needs at least two children; a single one stays at the
        // start. For the other values the run is placed as a point of size 0 in the rest: 40 left
        // with Center starts it at 20.
        if (l.justify == Align::Stretch && kids.size() > 1)
            gap += left / static_cast<float>(kids.size() - 1);
        else
            pos = placeIn(l.justify, left, 0.f);
    }
    for (std::size_t i = 0; i < kids.size(); ++i) {
        const Layout& kl = kids[i]->layout;
        const float fixedCross = vertical ? kl.width : kl.height;
        float cross;
        if (fixedCross > 0)
            cross = std::min(fixedCross, crossSpace);
        else if (l.align == Align::Stretch)
            cross = crossSpace;
        else {
            // In a row the height is measured at the child's final width, since text that wraps in
            // a narrower space is taller.
            const Size s = Measure(*kids[i], vertical ? crossSpace : mainSize[i]);
            cross = std::min(vertical ? s.w : s.h, crossSpace);
        }
        const float crossPos = placeIn(l.align, crossSpace, cross);
        const Rect r = vertical ? Rect{content.x + crossPos, content.y + pos, cross, mainSize[i]}
                                : Rect{content.x + pos, content.y + crossPos, mainSize[i], cross};
        Arrange(*kids[i], r, clip, depth);
        pos += mainSize[i] + gap;
    }
}

// Cell widths use the same formula as MeasureContent, so a grid given its measured size fits it.
void LayoutPass::ArrangeGrid(const engine::Node& node, const Rect& content, const Rect& clip, int depth) {
    const Layout& l = node.layout;
    const auto kids = activeChildren(node);
    const int cols = std::max(1, l.columns);
    const float cell =
        std::max(0.f, (content.w - l.spacing * static_cast<float>(cols - 1)) / static_cast<float>(cols));
    float y = content.y;
    for (std::size_t row = 0; row * static_cast<std::size_t>(cols) < kids.size(); ++row) {
        const std::size_t first = row * static_cast<std::size_t>(cols);
        const std::size_t last = std::min(kids.size(), first + static_cast<std::size_t>(cols));
        float rowH = 0;
        // The row's height must be known before its first child is placed, because children are
        // aligned within it.
        for (std::size_t i = first; i < last; ++i) rowH = std::max(rowH, Measure(*kids[i], cell).h);
        for (std::size_t i = first; i < last; ++i) {
            const Layout& kl = kids[i]->layout;
            const float w = kl.width > 0 ? std::min(kl.width, cell) : cell;
            // A set height never exceeds rowH, as Measure returns set heights unchanged and rowH
            // is their maximum.
            const float h = kl.height > 0 ? kl.height : rowH;
            const float x =
                content.x + static_cast<float>(i - first) * (cell + l.spacing) + placeIn(l.align, cell, w);
            Arrange(*kids[i], {x, y + placeIn(l.align, rowH, h), w, h}, clip, depth);
        }
        y += rowH + l.spacing;
    }
}

// Every child is placed on its own against the same content box, so none affects another's size or
// position.
void LayoutPass::ArrangeOverlay(const engine::Node& node, const Rect& content, const Rect& clip, int depth) {
    const Layout& l = node.layout;
    for (const engine::Node* k : activeChildren(node)) {
        const Layout& kl = k->layout;
        float w = content.w, x = content.x;
        // A negative width marks "not measured yet", so the child is measured across only if its
        // alignment asks for it.
        Size measured{-1, -1};
        auto measure = [&] {
            if (measured.w < 0) measured = Measure(*k, content.w);
            return measured;
        };
        if (kl.width > 0) {
            w = std::min(kl.width, content.w);
            // Under Stretch a child with its own width is centred: 300 in a box of 500 starts 100
            // in.
            x += l.align == Align::Stretch ? (content.w - w) / 2.f : placeIn(l.align, content.w, w);
        } else if (l.align != Align::Stretch) {
            w = std::min(measure().w, content.w);
            x += placeIn(l.align, content.w, w);
        }
        float h = content.h, y = content.y;
        if (kl.height > 0) {
            h = kl.height;
            y += l.justify == Align::Stretch ? (content.h - h) / 2.f : placeIn(l.justify, content.h, h);
        } else if (l.justify == Align::Center || l.justify == Align::End) {
            // Measured again at the final width w, which may be narrower than the content box and
            // so wrap text into more lines.
            h = std::min(Measure(*k, w).h, content.h);
            y += placeIn(l.justify, content.h, h);
        }
        Arrange(*k, {x, y, w, h}, clip, depth);
    }
}

// Heights are collected first, since the offset can be limited only once the total is known.
// Children out of view get boxes too; the clip is what keeps them from being picked.
void LayoutPass::ArrangeScroll(const engine::Node& node, const Rect& content, const Rect& clip, int depth) {
    const Layout& l = node.layout;
    const auto kids = activeChildren(node);
    float total = 0;
    std::vector<float> heights(kids.size());
    for (std::size_t i = 0; i < kids.size(); ++i) {
        heights[i] = kids[i]->layout.height > 0 ? kids[i]->layout.height : Measure(*kids[i], content.w).h;
        total += heights[i];
    }
    if (!kids.empty()) total += l.spacing * static_cast<float>(kids.size() - 1);
    // Kept for ScrollBy, which limits the offset between runs.
    content_[&node] = total;
    float& off = scroll_[&node];
    // Limited again at each run and written back, because the list may have become shorter, or its
    // box taller, since the last scroll.
    off = std::clamp(off, 0.f, std::max(0.f, total - content.h));
    // Cuts at the content box, so children scrolled into the padding are not hit there. Nested
    // lists narrow the clip further.
    const Rect inner = clip.Intersect(content);
    // Scrolling down raises the offset and moves the whole run up, so the first children may start
    // above the content box.
    float y = content.y - off;
    for (std::size_t i = 0; i < kids.size(); ++i) {
        const Layout& kl = kids[i]->layout;
        float w = content.w;
        if (kl.width > 0)
            w = std::min(kl.width, content.w);
        else if (l.align != Align::Stretch)
            w = std::min(Measure(*kids[i], content.w).w, content.w);
        Arrange(*kids[i], {content.x + placeIn(l.align, content.w, w), y, w, heights[i]}, inner, depth);
        y += heights[i] + l.spacing;
    }
}

}  // namespace scene
