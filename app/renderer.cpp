// Scene drawing with ImGui draw lists, and pointer and keyboard input.
#include "renderer.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <vector>

#include "engine/button.h"
#include "engine/group.h"
#include "engine/image.h"
#include "engine/label.h"
#include "engine/localization.h"
#include "engine/node.h"
#include "engine/picture_map.h"
#include "engine/slider.h"
#include "engine/text_input.h"
#include "engine/toggle.h"
#include "font_set.h"
#include "picture_textures.h"
#include "style_sheet.h"
#include "ui/dialog.h"

namespace app {
namespace {

using engine::Color;
using scene::Rect;

constexpr float kPi = 3.14159265358979f;
// A button that cannot be pressed, and everything on it, is drawn at this opacity.
constexpr float kDisabledAlpha = 0.45f;
// ImGui lines of text are one font size apart.
constexpr float kLineHeight = 1.f;
// Plain fills up to this height (layout units) are bars and get a lit upper edge.
constexpr float kLitEdgeMaxHeight = 32.f;

// Only the opacity is multiplied and clamped here; ImGui limits the colour channels itself when it
// packs them.
ImU32 col(const Color& c, float alpha = 1.f) {
    return ImGui::ColorConvertFloat4ToU32(ImVec4(c.r, c.g, c.b, std::clamp(c.a * alpha, 0.f, 1.f)));
}

Color mul(const Color& a, const Color& b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

struct PixelRect {
    ImVec2 min, max;
};

// Walks the node's components and returns the first of type T that is enabled, or null. A disabled
// component is passed over, so it is not drawn although it is still on the node.
template <class T>
const T* enabledWidget(const engine::Node& n) {
    for (const auto& c : n.components())
        if (auto* t = dynamic_cast<const T*>(c.get()); t && t->enabled()) return t;
    return nullptr;
}

// Points on the border of `r` (pixels) from the top centre clockwise through `turn` of a circle,
// with the corners included so the fan covers the rectangle exactly.
std::vector<ImVec2> radialOutline(const PixelRect& r, float turn) {
    const ImVec2 c((r.min.x + r.max.x) / 2, (r.min.y + r.max.y) / 2);
    const float hw = (r.max.x - r.min.x) / 2, hh = (r.max.y - r.min.y) / 2;
    // Angle 0 points up and angles grow clockwise, because y grows downwards. The ray is stretched
    // until it meets the nearer pair of sides. In a 100 x 50 rectangle the angle pi/2 gives t =
    // 50, the middle of the right side. The 1e-6 tests avoid a division by zero when the ray runs
    // along an axis.
    auto onBorder = [&](float a) {
        const float dx = std::sin(a), dy = -std::cos(a);
        const float t = std::min(std::fabs(dx) > 1e-6f ? hw / std::fabs(dx) : FLT_MAX,
                                 std::fabs(dy) > 1e-6f ? hh / std::fabs(dy) : FLT_MAX);
        return ImVec2(c.x + dx * t, c.y + dy * t);
    };
    const float end = std::clamp(turn, 0.f, 1.f) * 2 * kPi;
    std::vector<float> angles;
    for (int i = 0; i <= 48; ++i) angles.push_back(end * static_cast<float>(i) / 48.f);
    // Angle from straight up to the top right corner; the other three follow by symmetry. In a 100
    // x 50 rectangle it is atan2(50, 25), about 63 degrees. Without these points a triangle
    // spanning a corner would cut it off. They are added behind the even steps, hence the sort.
    const float corner = std::atan2(hw, hh);
    for (float a : {corner, kPi - corner, kPi + corner, 2 * kPi - corner})
        if (a < end) angles.push_back(a);
    std::sort(angles.begin(), angles.end());
    std::vector<ImVec2> out;
    out.reserve(angles.size());
    for (float a : angles) out.push_back(onBorder(a));
    return out;
}

}  // namespace

// The layout measures text through this object's TextWidth. The function holds `this`, so the
// renderer must stay at one address for as long as its layout is in use.
Renderer::Renderer(const StyleSheet& styles, PictureTextures& pictures, const FontSet& fonts)
    : styles_(styles),
      pictures_(pictures),
      fonts_(fonts),
      layout_([this](std::string_view text, engine::FontRole role) { return TextWidth(text, role); },
              kLineHeight) {}

// The smaller ratio wins, so the whole reference area fits: a window twice as wide and 1.5 times
// as high as the reference gets 1.5. The floor keeps the scale above zero for a tiny window, since
// positions are divided by it throughout.
float Renderer::ScaleFor(float width, float height) {
    return std::max(0.05f, std::min(width / kReferenceWidth, height / kReferenceHeight));
}

float Renderer::ScaleOf(float width, float height) const {
    const float fit = ScaleFor(width, height);
    // The player's scale may enlarge things only while the smallest usable area still fits, but
    // this cap does not push the result below the plain fit. With a fit of 1, a `most` of 1.2 and
    // a setting of 1.5 the result is 1.2; with a `most` of 0.8 it is 1. Settings below 1 are not
    // held back by the cap.
    const float most = std::min(width / kMinAreaWidth, height / kMinAreaHeight);
    return std::max(0.05f, std::min(fit * uiScale_, std::max(fit, most)));
}

// Drops the stored node pointers without following them, since the nodes may no longer exist. For
// that reason no button is released and no edit is ended here. The layout is built anew because it
// refers to nodes as well.
void Renderer::Forget() {
    pointer_ = Pointer{};
    focused_ = nullptr;
    layout_ = scene::LayoutPass(
        [this](std::string_view text, engine::FontRole role) { return TextWidth(text, role); }, kLineHeight);
}

void Renderer::Layout(const engine::Node& root, float width, float height) {
    const float scale = ScaleOf(width, height);
    // Measured texts are kept from frame to frame; they change with the scale and the built font.
    if (scale != scale_ || fonts_.scale() != fontScale_) layout_.ClearTextCache();
    // Both values must be stored before the layout runs, because it calls TextWidth, which reads
    // `scale_`. The comparison above needs the old values, so it has to come first.
    scale_ = scale;
    fontScale_ = fonts_.scale();
    // A landscape window: the portrait column in the middle, the sides left to the background.
    const float w = width / scale_, h = height / scale_;
    // Width that a column of this height has in the reference shape. When the player's scale is
    // above 1, `h` can fall to 0.8 of the reference height and this width with it; the maximum
    // below then keeps the column at the full reference width. In a window that is not wide enough
    // the layout gets 0 instead of a column width.
    const float portrait = h * kReferenceWidth / kReferenceHeight;
    layout_.Run(root, w, h, w > portrait * kLandscapeRatio ? std::max(portrait, kReferenceWidth) : 0.f);
    // Drop references to nodes that left the scene (their memory may be gone).
    if (pointer_.pressed && !layout_.Find(pointer_.pressed)) pointer_.pressed = nullptr;
    if (pointer_.scroll && !layout_.Find(pointer_.scroll)) pointer_.scroll = nullptr;
    if (focused_ && !layout_.Find(focused_)) focused_ = nullptr;
}

// Takes and gives layout units, but measures at the pixel size the text is drawn with and divides
// the scale out again, so that layout and drawing agree on where a line ends. Before the fonts are
// built an estimate takes its place.
float Renderer::TextWidth(std::string_view text, engine::FontRole role) const {
    ImFont* font = fonts_.Get(role);
    if (!font) return scene::LayoutPass::EstimateWidth(text, role);
    const float size = scene::LayoutPass::FontSize(role) * scale_;
    return font->CalcTextSizeA(size, FLT_MAX, 0, text.data(), text.data() + text.size()).x / scale_;
}

// Gate for the node pointers kept between frames: a node counts as alive only if the last layout
// has it. Input can arrive after the scene has changed, so stored pointers go through here before
// they are followed.
engine::Node* Renderer::Live(const engine::Node* node) const {
    return node && layout_.Find(node) ? const_cast<engine::Node*>(node) : nullptr;
}

void Renderer::Draw(const engine::Node& root, ImDrawList& list, float width, float height, double time) {
    // The layout comes first, as the scale, the boxes and the check for vanished nodes used by the
    // rest of the frame all come from it.
    Layout(root, width, height);
    const float s = scale_;
    const Rect window{0, 0, width / s, height / s};
    const auto& boxes = layout_.boxes();
    // Opacity of each box, and whether a button that cannot be pressed fades it, first: the last
    // opaque plate that fills the window hides all before it (a loading screen over the main
    // one, a full-window panel), and what is hidden is neither drawn nor are its pictures made.
    alphas_.assign(boxes.size(), 0.f);
    std::size_t first = 0;
    bool cover = false;
    {
        // Opacity taken away by buttons that cannot be pressed, by depth of the node that set it.
        std::vector<std::pair<int, float>> fade{{-1, 1.f}};
        // Boxes come with a parent before its children. Entries as deep as this box or deeper
        // belong to branches already finished and are popped, so the top is the nearest
        // ancestor's. The entry of depth -1 stays at the bottom for the root.
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            const scene::LayoutBox& box = boxes[i];
            const engine::Node& n = *box.node;
            while (fade.back().first >= box.depth) fade.pop_back();
            const auto* button = enabledWidget<engine::Button>(n);
            const bool disabled = button && !button->CanClick();
            alphas_[i] = engine::EffectiveAlpha(n) * fade.back().second;
            fade.emplace_back(box.depth, fade.back().second * (disabled ? kDisabledAlpha : 1.f));
            if (CoversWithFlatColour(n, styles_.Get(n.layout.style), box.rect.Intersect(box.clip), window,
                                     alphas_[i])) {
                // The loop goes on after a match, so a later covering plate replaces an earlier
                // one. If box 0 and box 40 both cover the window, drawing starts at 40.
                first = i;
                cover = true;
            }
        }
    }
    // Set again in each frame, so the colour of a covering plate does not remain once that plate
    // is gone.
    clearColor_ = kDefaultClearColor;
    for (std::size_t i = first; i < boxes.size(); ++i) {
        const scene::LayoutBox& box = boxes[i];
        const engine::Node& n = *box.node;
        const float alpha = alphas_[i];
        // Below 0.003 the opacity is less than one step of an 8-bit channel (1/255 is about
        // 0.0039), so nothing would show. Skipping here also spares making the box's picture.
        if (alpha <= 0.003f) continue;
        const Style& style = styles_.Get(n.layout.style);
        // The covering plate is one colour over the whole window: the window's clear draws it.
        const bool inClear = cover && i == first;
        if (inClear) clearColor_ = n.layout.background.a > 0 ? n.layout.background : style.fill;
        // The dim is drawn when the popup's turn comes: over all that was drawn before it and
        // under its own plate. It is given in window pixels and before the clip is pushed, so it
        // covers the window however small the popup is.
        if (n.layout.popup && !inClear)
            list.AddRectFilled(ImVec2(0, 0), ImVec2(width, height),
                               col(Color{0, 0, 0, StyleSheet::kPopupDim}, alpha));
        const Rect visible = box.rect.Intersect(box.clip);
        if (visible.Empty()) continue;
        // A change of clip rectangle makes ImGui start a new draw command, so boxes clipped by
        // nothing but the window do without one. The flag is kept so that the pop at the end
        // matches the push.
        const bool clipped = !(box.clip == window);
        if (clipped)
            list.PushClipRect(ImVec2(box.clip.x * s, box.clip.y * s),
                              ImVec2((box.clip.x + box.clip.w) * s, (box.clip.y + box.clip.h) * s), true);
        const auto* button = enabledWidget<engine::Button>(n);
        const bool disabled = button && !button->CanClick();
        const bool pressed = button && button->pressed && !disabled;
        if (!inClear) DrawPlate(list, style, n, box.rect, alpha, pressed, disabled);
        if (const auto* image = enabledWidget<engine::Image>(n))
            DrawImage(list, *image, box.rect, n.layout.corner, alpha);
        // An enabled text input hides a label on the same node, since the input draws its own text
        // or placeholder and the two would overlap.
        if (const auto* input = enabledWidget<engine::TextInput>(n))
            DrawInput(list, *input, box.rect, alpha, time);
        else if (const auto* label = enabledWidget<engine::Label>(n))
            DrawLabel(list, *label, box.rect, alpha);
        if (enabledWidget<engine::Toggle>(n)) DrawToggle(list, n, box.rect, alpha);
        if (enabledWidget<engine::Slider>(n)) DrawSlider(list, n, box.rect, alpha);
        if (clipped) list.PopClipRect();
    }
}

bool Renderer::CoversWithFlatColour(const engine::Node& node, const Style& style, const Rect& visible,
                                    const Rect& window, float alpha) {
    const engine::Layout& l = node.layout;
    // Fill and gradient are chosen as in DrawPlate; the two must stay in step, or the window would
    // be cleared to a colour the plate would not have had. The remaining tests rule out what a
    // single clear colour cannot show: shadow, border, line, glow and the shading of buttons.
    // `visible` is already clipped, so a large plate inside a small scroll area does not pass.
    const bool own = l.background.a > 0;
    const Color fill = own ? l.background : style.fill;
    const bool flat = own || style.fillBottom.a <= 0 || style.fillBottom == style.fill;
    // A popup's dim lies under its own plate, so an opaque full-window popup hides it too.
    return alpha >= 1.f && fill.a >= 1.f && flat && style.shadow <= 0 && l.border.a <= 0 &&
           style.border.a <= 0 && style.line == Style::Line::None && style.lineColor.a <= 0 &&
           !style.button && !node.Get<engine::Button>() && visible.x <= window.x && visible.y <= window.y &&
           visible.x + visible.w >= window.x + window.w && visible.y + visible.h >= window.y + window.h;
}

// Paints from back to front: shadow, fill, button shading, line or glow, border. A colour or
// corner set on the node itself takes the place of the one from its style, and a background of its
// own also switches the gradient off.
void Renderer::DrawPlate(ImDrawList& list, const Style& style, const engine::Node& node, const Rect& r,
                         float alpha, bool pressed, bool disabled) {
    const float s = scale_;
    const engine::Layout& l = node.layout;
    const ImVec2 a(r.x * s, r.y * s), b((r.x + r.w) * s, (r.y + r.h) * s);
    const bool own = l.background.a > 0;
    const Color top = own ? l.background : style.fill;
    const Color bottom = own ? l.background : (style.fillBottom.a > 0 ? style.fillBottom : style.fill);
    const Color border = l.border.a > 0 ? l.border : style.border;
    float corner = l.corner > 0 ? l.corner : (style.pill ? r.h / 2 : style.corner);
    // Limited to half the shorter side, then turned into pixels: a pill of 200 x 40 gets 20, and
    // so does a corner of 30 on a plate of 100 x 40.
    corner = std::min(corner, std::min(r.w, r.h) / 2) * s;

    if (style.shadow > 0 && (top.a > 0 || bottom.a > 0)) {
        const float spread = style.shadow * s;
        // An opaque plate hides the shadow under it: only the rim beyond the plate is filled.
        const bool opaque = top.a * alpha >= 1.f && bottom.a * alpha >= 1.f;
        const ImU32 shade = col(Color{0, 0, 0, 0.09f}, alpha);
        // Four layers of the same faint black, the widest first, add up towards the plate and look
        // like a blur; where all four overlap the shade is about 31%. With a spread of 20 pixels
        // the widest reaches 12 to each side and 19 below, and starts 1 below the plate's top, so
        // the light seems to come from above.
        for (int i = 4; i >= 1; --i) {
            const float e = spread * static_cast<float>(i) / 4.f;
            const ImVec2 sa(a.x - e * 0.6f, a.y - e * 0.3f + spread * 0.35f);
            const ImVec2 sb(b.x + e * 0.6f, b.y + e * 0.6f + spread * 0.35f);
            const float rounding = corner + e;
            if (!opaque || sa.y < a.y || sa.y >= b.y) {
                list.AddRectFilled(sa, sb, shade, rounding);
                continue;
            }
            // What is left of the layer around the plate: a strip below it over the full width,
            // then one on each side down to the plate's lower edge. None is needed above, because
            // the layer starts below the plate's top.
            list.AddRectFilled(ImVec2(sa.x, b.y), sb, shade, rounding, ImDrawFlags_RoundCornersBottom);
            list.AddRectFilled(sa, ImVec2(a.x, b.y), shade, rounding, ImDrawFlags_RoundCornersTopLeft);
            list.AddRectFilled(ImVec2(b.x, sa.y), ImVec2(sb.x, b.y), shade, rounding,
                               ImDrawFlags_RoundCornersTopRight);
        }
    }
    if (top.a > 0 || bottom.a > 0) {
        // Remembers where this plate's vertices begin, so that the gradient recolours them and not
        // what was drawn earlier. It changes only the colour and keeps the alpha of each vertex,
        // which leaves the smoothed edges soft.
        const int first = list.VtxBuffer.Size;
        list.AddRectFilled(a, b, col(top, alpha), corner);
        if (!(top == bottom))
            ImGui::ShadeVertsLinearColorGradientKeepAlpha(
                &list, first, list.VtxBuffer.Size, a, ImVec2(a.x, b.y), col(top, alpha), col(bottom, alpha));
    }
    // A style can mark a plate as a button without a Button on the node, so either is enough for
    // the shading. The pressed look comes only from the component, whose `pressed` flag the
    // pointer methods below set and clear.
    if (style.button || node.Get<engine::Button>()) {
        if (pressed) {
            const bool lit = top.a <= 0;  // a transparent button lights up instead of darkening
            list.AddRectFilled(
                a, b,
                lit ? col(Color::Hex(StyleSheet::kGold, 0.22f), alpha) : col(Color{0, 0, 0, 0.28f}, alpha),
                corner > 0 ? corner : 8 * s);
        } else if (top.a > 0 && !disabled) {
            // A soft highlight on the upper half gives raised buttons some depth.
            list.AddRectFilled(a, ImVec2(b.x, a.y + (b.y - a.y) * 0.45f), col(Color{1, 1, 1, 0.07f}, alpha),
                               corner, ImDrawFlags_RoundCornersTop);
        }
    }
    // `lineColor` has two uses: with a line side set it colours that edge, otherwise it is laid
    // over the whole plate as the glow below.
    if (style.line != Style::Line::None) {
        const float w = style.lineWidth * s;
        const ImU32 c = col(style.lineColor, alpha);
        switch (style.line) {
            case Style::Line::Top:
                list.AddRectFilled(a, ImVec2(b.x, a.y + w), c);
                break;
            case Style::Line::Bottom:
                list.AddRectFilled(ImVec2(a.x, b.y - w), b, c);
                break;
            case Style::Line::Left:
                list.AddRectFilled(a, ImVec2(a.x + w, b.y), c, corner, ImDrawFlags_RoundCornersLeft);
                break;
            case Style::Line::None:
                break;
        }
    } else if (style.lineColor.a > 0) {
        // Rarity frames: an inner glow in the rarity colour.
        list.AddRectFilled(a, b, col(style.lineColor, alpha * 0.5f), corner);
    }
    // At least one pixel wide, so a thin border does not fade away in a small window: 1.5 units at
    // a scale of 0.5 would be 0.75.
    if (border.a > 0) list.AddRect(a, b, col(border, alpha), corner, 0, std::max(1.f, style.borderWidth * s));
}

void Renderer::DrawImage(ImDrawList& list, const engine::Image& image, const Rect& r, float corner,
                         float alpha) {
    const float s = scale_;
    const float fill = std::clamp(image.fillAmount, 0.f, 1.f);
    if (fill <= 0.f) return;
    PixelRect px{ImVec2(r.x * s, r.y * s), ImVec2((r.x + r.w) * s, (r.y + r.h) * s)};
    if (image.picture.empty()) {
        if (image.color.a <= 0) return;
        const float rc = std::min(corner, std::min(r.w, r.h) / 2) * s;
        const ImU32 c = col(image.color, alpha);
        switch (image.fillMethod) {
            case engine::Image::Fill::Horizontal:
                // Horizontal fills grow from the left, vertical ones from the bottom. A bar 200
                // pixels wide at 0.25 ends 50 pixels from its left edge.
                px.max.x = px.min.x + (px.max.x - px.min.x) * fill;
                break;
            case engine::Image::Fill::Vertical:
                px.min.y = px.max.y - (px.max.y - px.min.y) * fill;
                break;
            case engine::Image::Fill::Radial: {
                const auto pts = radialOutline(px, fill);
                const ImVec2 centre((px.min.x + px.max.x) / 2, (px.min.y + px.max.y) / 2);
                // A fan around the centre, one triangle for each pair of neighbouring border
                // points. The return matters: the code below would fill the whole rectangle over
                // the sector.
                for (std::size_t i = 0; i + 1 < pts.size(); ++i)
                    list.AddTriangleFilled(centre, pts[i], pts[i + 1], c);
                return;
            }
        }
        list.AddRectFilled(px.min, px.max, c, rc);
        // The lit upper edge makes flat fills read as bars (a wide wash stays flat).
        if (r.h <= kLitEdgeMaxHeight)
            list.AddRectFilled(px.min, ImVec2(px.max.x, px.min.y + (px.max.y - px.min.y) * 0.4f),
                               col(Color{1, 1, 1, 0.16f}, alpha), rc, ImDrawFlags_RoundCornersTop);
        return;
    }
    const engine::Picture* pic = engine::PictureMap::Instance().Resolve(image.picture);
    if (!pic) return;
    if (pic->background.a > 0) {
        const float rc = std::min(r.w, r.h) * 0.22f * s;
        list.AddRectFilled(px.min, px.max, col(pic->background, alpha), rc);
    }
    // By now the picture's plate has been drawn, at full size whatever the fill amount, so a
    // picture whose texture cannot be made still leaves its plate.
    const Texture* tex = pictures_.Get(*pic);
    if (!tex) return;
    if (pic->background.a > 0) {
        // Keep the emoji inside its plate.
        const float inset = std::min(px.max.x - px.min.x, px.max.y - px.min.y) * 0.12f;
        px.min.x += inset, px.min.y += inset, px.max.x -= inset, px.max.y -= inset;
    }
    if (image.preserveAspect && tex->width > 0 && tex->height > 0) {
        const float w = px.max.x - px.min.x, h = px.max.y - px.min.y;
        // The smaller ratio lets the whole picture fit, and what is left over is shared between
        // both sides. A 128 x 64 picture in a box of 100 x 100 is drawn 100 x 50, starting 25
        // below the top.
        const float k = std::min(w / static_cast<float>(tex->width), h / static_cast<float>(tex->height));
        const float tw = static_cast<float>(tex->width) * k, th = static_cast<float>(tex->height) * k;
        px.min = ImVec2(px.min.x + (w - tw) / 2, px.min.y + (h - th) / 2);
        px.max = ImVec2(px.min.x + tw, px.min.y + th);
    }
    const ImU32 tint = col(mul(image.color, pic->tint), alpha);
    auto* const id = reinterpret_cast<ImTextureID>(static_cast<std::uintptr_t>(tex->id));
    switch (image.fillMethod) {
        case engine::Image::Fill::Horizontal: {
            // The rectangle and the texture coordinates are cut by the same share, so the picture
            // is uncovered rather than squeezed. For a vertical fill of 0.25 the lowest quarter is
            // drawn, with v running from 0.75 to 1.
            const float x = px.min.x + (px.max.x - px.min.x) * fill;
            list.AddImage(id, px.min, ImVec2(x, px.max.y), ImVec2(0, 0), ImVec2(fill, 1), tint);
            break;
        }
        case engine::Image::Fill::Vertical: {
            const float y = px.max.y - (px.max.y - px.min.y) * fill;
            list.AddImage(id, ImVec2(px.min.x, y), px.max, ImVec2(0, 1 - fill), ImVec2(1, 1), tint);
            break;
        }
        case engine::Image::Fill::Radial: {
            const auto pts = radialOutline(px, fill);
            const ImVec2 c((px.min.x + px.max.x) / 2, (px.min.y + px.max.y) / 2);
            // Turns a pixel position into its place in the picture, from 0 to 1 on each axis, so
            // the sector shows the part of the picture that lies under it.
            auto uv = [&](ImVec2 p) {
                return ImVec2((p.x - px.min.x) / (px.max.x - px.min.x),
                              (p.y - px.min.y) / (px.max.y - px.min.y));
            };
            // Unlike AddImage, the Prim calls take whatever texture is current, so it is set by
            // hand. The pop brings back the one before, the font atlas that text and plain shapes
            // draw from. Each PrimVtx writes one vertex and one index, hence 3 and 3 for a
            // triangle.
            list.PushTextureID(id);
            for (std::size_t i = 0; i + 1 < pts.size(); ++i) {
                list.PrimReserve(3, 3);
                list.PrimVtx(c, uv(c), tint);
                list.PrimVtx(pts[i], uv(pts[i]), tint);
                list.PrimVtx(pts[i + 1], uv(pts[i + 1]), tint);
            }
            list.PopTextureID();
            break;
        }
    }
}

void Renderer::DrawLabel(ImDrawList& list, const engine::Label& label, const Rect& r, float alpha) {
    DrawText(list, label.text(), label.font, label.color, static_cast<int>(label.align), label.wrap, r,
             alpha);
}

void Renderer::DrawText(ImDrawList& list, const std::string& text, engine::FontRole role, const Color& color,
                        int align, bool wrap, const Rect& r, float alpha) {
    if (text.empty() || color.a <= 0) return;
    ImFont* font = fonts_.Get(role);
    if (!font) return;
    const float s = scale_;
    // Shrunk to the floor, then broken between words, as the layout measured it.
    const scene::TextFit fit = layout_.Fit(text, role, wrap, r.w);
    const float size = fit.size * s;
    const float lineH = size * kLineHeight;
    // Centres the block of lines in the box: two lines of 20 pixels in a height of 100 start at
    // 30. A block taller than the box sticks out equally above and below.
    float y = r.y * s + (r.h * s - lineH * static_cast<float>(fit.lines.size())) / 2;
    const ImU32 c = col(color, alpha);
    for (const scene::TextLine& line : fit.lines) {
        // The lines are byte ranges in `text`, not copies, so they are good only for the very
        // string that was passed to Fit.
        const char* b = text.c_str() + line.begin;
        const char* e = text.c_str() + line.end;
        const float w = line.width * s;
        float x = r.x * s;
        if (align == static_cast<int>(engine::TextAlign::Center))
            x += (r.w * s - w) / 2;
        else if (align == static_cast<int>(engine::TextAlign::Right))
            x += r.w * s - w;
        // A faint shadow keeps text readable over pictures and gradients.
        list.AddText(font, size, ImVec2(std::round(x), std::round(y + std::max(1.f, s))),
                     col(Color{0, 0, 0, 0.45f}, alpha), b, e);
        list.AddText(font, size, ImVec2(std::round(x), std::round(y)), c, b, e);
        // `y` itself is not rounded, only the position each line is drawn at. Glyphs thus start on
        // whole pixels, and the rounding does not add up over many lines.
        y += lineH;
    }
}

void Renderer::DrawToggle(ImDrawList& list, const engine::Node& node, const Rect& r, float alpha) {
    const auto* t = node.Get<engine::Toggle>();
    const float s = scale_;
    // A leaf toggle is the switch; a toggle with a caption has the switch at its right end.
    float h = std::min(r.h, scene::LayoutPass::kDefaultToggleHeight), w = h * 1.75f;
    float x = node.children().empty() ? r.x + (r.w - w) / 2 : r.x + r.w - w - 4;
    const float y = r.y + (r.h - h) / 2;
    const ImVec2 a(x * s, y * s), b((x + w) * s, (y + h) * s);
    const bool on = t->isOn();
    const float fade = t->interactable ? 1.f : kDisabledAlpha;
    list.AddRectFilled(a, b, col(on ? Color::Hex(StyleSheet::kGold) : Color::Hex(0x3A3346), alpha * fade),
                       h * s / 2);
    list.AddRect(a, b, col(Color::Hex(0x000000, 0.5f), alpha * fade), h * s / 2);
    // The knob leaves 3 units free on all sides: a switch 28 high is 49 wide and has a knob of
    // radius 11, whose centre lies 14 from the end it rests at.
    const float knob = (h - 6) * s / 2;
    const float cx = on ? b.x - 3 * s - knob : a.x + 3 * s + knob;
    list.AddCircleFilled(ImVec2(cx, (a.y + b.y) / 2), knob, col(Color::Hex(0xF3E9D2), alpha * fade), 24);
}

void Renderer::DrawSlider(ImDrawList& list, const engine::Node& node, const Rect& r, float alpha) {
    const auto* sl = node.Get<engine::Slider>();
    const float s = scale_;
    // The bar is at most 8 units high and centred in its box, while the knob may reach 20 across.
    // A slider that cannot be moved shows its value by the filled part alone, without a knob.
    const float h = std::min(r.h, 8.f);
    const float y = r.y + (r.h - h) / 2;
    const ImVec2 a(r.x * s, y * s), b((r.x + r.w) * s, (y + h) * s);
    list.AddRectFilled(a, b, col(Color::Hex(0x0B0910), alpha), h * s / 2);
    const float x = a.x + (b.x - a.x) * sl->normalized();
    if (x > a.x) list.AddRectFilled(a, ImVec2(x, b.y), col(Color::Hex(StyleSheet::kGold), alpha), h * s / 2);
    if (sl->interactable)
        list.AddCircleFilled(ImVec2(x, (a.y + b.y) / 2), std::min(r.h, 20.f) * s / 2,
                             col(Color::Hex(0xF3E9D2), alpha), 24);
}

void Renderer::DrawInput(ImDrawList& list, const engine::TextInput& input, const Rect& r, float alpha,
                         double time) {
    const float s = scale_;
    // The renderer's focus and the input's own flag must agree, because the input can end its edit
    // by itself while `focused_` still points at it.
    const bool focused = focused_ == input.node() && input.focused;
    const ImVec2 a(r.x * s, r.y * s), b((r.x + r.w) * s, (r.y + r.h) * s);
    if (input.node()->layout.style.empty()) {
        list.AddRectFilled(a, b, col(Color::Hex(0x110D16), alpha), 8 * s);
        list.AddRect(a, b, col(Color::Hex(0x4A3F5C), alpha), 8 * s, 0, 1.5f * s);
    }
    if (focused) list.AddRect(a, b, col(Color::Hex(StyleSheet::kGold), alpha), 8 * s, 0, 2.f * s);
    // Twelve units are left free on each side; in a field narrower than 24 the width stops at 0
    // instead of turning negative.
    const Rect inner{r.x + 12, r.y, std::max(0.f, r.w - 24), r.h};
    const bool empty = input.text().empty();
    // The placeholder is translated while drawing, so it follows a change of language. If there is
    // neither text nor a term, nothing is drawn, whatever the translation of an empty term would
    // be.
    const std::string shown =
        empty ? engine::Localization::Instance().Translate(input.placeholderTerm) : input.text();
    if (!shown.empty() && !(empty && input.placeholderTerm.empty()))
        DrawText(list, shown, engine::FontRole::Body, empty ? Color::Hex(0x8A7F99) : Color::Hex(0xF3E9D2),
                 static_cast<int>(engine::TextAlign::Left), false, inner, alpha);
    // The caret shows during the first part of each second of `time`. In an empty field it stands
    // at the left edge, before the placeholder, and behind long text it stops at the right edge of
    // the inner box.
    if (focused && std::fmod(time, 1.0) < kCaretOnFraction) {
        ImFont* font = fonts_.Get(engine::FontRole::Body);
        const float size = scene::LayoutPass::FontSize(engine::FontRole::Body) * s;
        const float w = empty || !font ? 0.f : font->CalcTextSizeA(size, FLT_MAX, 0, input.text().c_str()).x;
        const float x = std::min(inner.x * s + w + 1, (inner.x + inner.w) * s);
        list.AddRectFilled(ImVec2(x, (r.y + r.h / 2) * s - size / 2),
                           ImVec2(x + std::max(1.f, 1.5f * s), (r.y + r.h / 2) * s + size / 2),
                           col(Color::Hex(StyleSheet::kGold), alpha));
    }
}

void Renderer::SetPressed(const engine::Node* node, bool pressed) {
    if (engine::Node* n = Live(node))
        if (auto* b = n->Get<engine::Button>()) b->pressed = pressed;
}

// Moves the keyboard to `input`, or away from all inputs when it is null. The edit in progress is
// ended first, unless the same input is focused again, so a second click into a field does not cut
// its edit short.
void Renderer::Focus(engine::TextInput* input) {
    engine::Node* current = Live(focused_);
    if (current && (!input || current != input->node())) {
        if (auto* old = current->Get<engine::TextInput>(); old && old->focused) old->EndEdit();
    }
    focused_ = input ? input->node() : nullptr;
    if (input) input->focused = true;
}

// The keyboard methods ask here each time instead of using `focused_` directly. An input that has
// left the scene, ended its edit or been made inactive since then gets no more keys.
engine::TextInput* Renderer::focusedInput() const {
    engine::Node* n = Live(focused_);
    auto* in = n ? n->Get<engine::TextInput>() : nullptr;
    return in && in->focused && in->interactable ? in : nullptr;
}

void Renderer::DragSlider(const engine::Node& node, float x) {
    auto* sl = node.Get<engine::Slider>();
    const scene::LayoutBox* box = layout_.Find(&node);
    if (!sl || !sl->interactable || !box || box->rect.w <= 0) return;
    // Pixels become layout units, then a share of the bar: at a scale of 2, x = 400 on a bar
    // starting at 100 and 200 wide is (200 - 100) / 200 = 0.5, the middle of the range. The clamp
    // holds the end value when the pointer runs past the bar.
    const float t = std::clamp((x / scale_ - box->rect.x) / box->rect.w, 0.f, 1.f);
    sl->SetValue(sl->minValue + (sl->maxValue - sl->minValue) * t);
}

void Renderer::PointerDown(float x, float y) {
    const float lx = x / scale_, ly = y / scale_;
    pointer_ = Pointer{};
    pointer_.down = true;
    pointer_.startX = lx;
    pointer_.startY = pointer_.lastY = ly;
    // The list under the pointer is noted even when a button is hit as well, because the press may
    // still turn into a drag of that list.
    if (const scene::LayoutBox* s = layout_.ScrollAt(lx, ly)) pointer_.scroll = s->node;
    const scene::LayoutBox* hit = layout_.Pick(lx, ly);
    if (!hit) {
        Focus(nullptr);
        DismissOutside(lx, ly);
        return;
    }
    pointer_.pressed = hit->node;
    SetPressed(hit->node, true);
    // A slider jumps to the pointer at once; buttons, toggles and inputs wait for the release in
    // PointerUp.
    if (hit->node->Get<engine::Slider>()) DragSlider(*hit->node, x);
}

void Renderer::DismissOutside(float lx, float ly) {
    if (layout_.boxes().empty()) return;
    // The first box is the root of the scene, from which the topmost popup is searched. A popup
    // without a Dialog or without a close button stays open, so it has to be left by its own
    // buttons.
    auto& root = const_cast<engine::Node&>(*layout_.boxes().front().node);
    engine::Node* top = Dialog::TopmostPopup(root);
    auto* dialog = top ? top->Get<Dialog>() : nullptr;
    if (!dialog || !dialog->closeButton) return;
    // Without a card the popup's own box counts as the window. Dismissal goes through the close
    // button's Click, so it takes the same path as pressing that button.
    const scene::LayoutBox* card = layout_.Find(dialog->card ? dialog->card : top);
    // A press on the window itself, between its buttons, is no dismissal.
    if (card && !card->rect.Contains(lx, ly)) dialog->closeButton->Click();
}

void Renderer::PointerMove(float x, float y) {
    if (!pointer_.down) return;
    const float lx = x / scale_, ly = y / scale_;
    engine::Node* pressed = Live(pointer_.pressed);
    // Returns before the scrolling, so moving a slider that lies in a list does not move the list
    // too.
    if (pressed && pressed->Get<engine::Slider>() && pressed->Get<engine::Slider>()->interactable) {
        DragSlider(*pressed, x);
        return;
    }
    if (!pointer_.dragging && pointer_.scroll && Live(pointer_.scroll) &&
        std::fabs(ly - pointer_.startY) > kDragThreshold) {
        // The press turns into a drag of the list: the button under it is let go without a click.
        pointer_.dragging = true;
        SetPressed(pointer_.pressed, false);
        pointer_.pressed = nullptr;
    }
    // The list moves by the step since the last event, not since the press, so it does not jump by
    // the threshold when the drag begins. With a threshold of 8, say, moves from 100 to 106 and
    // then 110 scroll by 4.
    if (pointer_.dragging && Live(pointer_.scroll)) layout_.ScrollBy(pointer_.scroll, pointer_.lastY - ly);
    pointer_.lastY = ly;
    (void)lx;
}

void Renderer::PointerUp(float x, float y) {
    const float lx = x / scale_, ly = y / scale_;
    engine::Node* pressed = Live(pointer_.pressed);
    const bool wasDragging = pointer_.dragging;
    // The state is cleared before any click below, so whatever a click sets off finds no press in
    // progress. `pressed` was passed through Live first: a node that left the scene while held
    // down gets no click.
    pointer_.down = false;
    pointer_.dragging = false;
    pointer_.pressed = nullptr;
    if (!pressed || wasDragging) return;
    if (auto* b = pressed->Get<engine::Button>()) b->pressed = false;
    const scene::LayoutBox* hit = layout_.Pick(lx, ly);
    if (!hit || hit->node != pressed) return;  // released elsewhere: no click
    if (auto* in = pressed->Get<engine::TextInput>(); in && in->interactable) {
        Focus(in);
        return;
    }
    // A press on anything but an active input ends the current edit, and does so before the click,
    // so the click comes after the text is finished.
    Focus(nullptr);
    if (auto* b = pressed->Get<engine::Button>())
        b->Click();
    else if (auto* t = pressed->Get<engine::Toggle>())
        t->Click();
}

void Renderer::Wheel(float x, float y, float steps) {
    // Turning the wheel up gives positive steps and scrolls back towards the start, hence the
    // minus sign. The list is the one under the pointer, whatever has the focus.
    if (const scene::LayoutBox* s = layout_.ScrollAt(x / scale_, y / scale_))
        layout_.ScrollBy(s->node, -steps * kWheelStep);
}

void Renderer::TextTyped(const std::string& utf8) {
    if (auto* in = focusedInput()) in->Type(utf8);
}

void Renderer::Backspace() {
    if (auto* in = focusedInput()) in->Backspace();
}

void Renderer::Enter() {
    // Ends the edit but does not pass Enter on to the scene. The focus is dropped even when no
    // input could take the key, which also clears a pointer to an input that has become inactive.
    if (auto* in = focusedInput()) in->EndEdit();
    focused_ = nullptr;
}

}  // namespace app
