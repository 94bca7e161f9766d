// Renderer: draws the active scene with Dear ImGui draw lists and turns pointer and keyboard
// input into widget calls (a click calls the same Button::Click that tests call).
//
// Layout units are scaled to the window: scale = min(width / 540, height / 960), and the layout
// area is the window divided by the scale (one side is 540 or 960 units, the other at least so).
//
// Node styles (`layout.style`), drawn behind the node's widgets (see style_sheet.h for the looks):
//   background, topbar, navbar, navbutton, tabs, tab, panel, card, popup, loading,
//   primary, secondary, danger, chip, badge, bar, portrait, slot,
//   rarity-common, rarity-rare, rarity-epic, rarity-legendary, log-entry, input.
// Per node, in order: the dim of a popup (`layout.popup`), shadow, plate and border of the style
// (the node's background, border and corner override the style's), the image (a picture fitted
// and tinted, or a plain colour; both cut by the fill amount), the label, then toggle, slider or
// text-input parts. A group's opacity fades its whole subtree; a button that cannot be pressed
// fades its subtree; a pressed button is shaded.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/layout.h"
#include "scene/layout_pass.h"

struct ImDrawList;
namespace engine {
class Image;
class Label;
class Node;
class TextInput;
struct Color;
}  // namespace engine

namespace app {

class FontSet;
class PictureTextures;
class StyleSheet;
struct Style;

class Renderer {
  public:
    static constexpr float kReferenceWidth = 540.f, kReferenceHeight = 960.f;
    // A press that moves further than this (layout units) becomes a drag of the list under it.
    static constexpr float kDragThreshold = 8.f;
    // Layout units scrolled per wheel step.
    static constexpr float kWheelStep = 48.f;
    // The text caret is shown for this part of every second.
    static constexpr double kCaretOnFraction = 0.55;
    static constexpr engine::Color kDefaultClearColor{0.07f, 0.06f, 0.1f, 1.f};

    Renderer(const StyleSheet& styles, PictureTextures& pictures, const FontSet& fonts);

    // Scale of a window of this size (pixels per layout unit).
    static float ScaleFor(float width, float height);
    // The least layout area a larger interface may leave (layout units): beyond it the chosen UI
    // scale gives way, so every screen keeps room for its content.
    static constexpr float kMinAreaWidth = 360.f, kMinAreaHeight = 640.f;
    // A window this much wider than the portrait shape keeps a centred portrait column.
    static constexpr float kLandscapeRatio = 1.15f;
    // The scale with the player's UI scale (1 is the size that fits the window).
    float ScaleOf(float width, float height) const;
    void SetUiScale(float scale) { uiScale_ = scale; }
    // Forgets every node of the last layout, before the scene it came from goes.
    void Forget();
    // Lays out `root` for a window of `width` x `height` pixels and draws it into `list`.
    // `time` (real seconds) drives the caret blink.
    void Draw(const engine::Node& root, ImDrawList& list, float width, float height, double time);
    // Layout only (no drawing), e.g. before the first frame's input.
    void Layout(const engine::Node& root, float width, float height);

    // Pointer input in window pixels, as of the last layout.
    void PointerDown(float x, float y);
    void PointerMove(float x, float y);
    void PointerUp(float x, float y);
    void Wheel(float x, float y, float steps);
    // Keyboard input for the focused text input.
    void TextTyped(const std::string& utf8);
    void Backspace();
    void Enter();

    engine::TextInput* focusedInput() const;
    // The colour the window is cleared to before the frame's lists: the flat plate that covers
    // the whole window, which is then not drawn again.
    const engine::Color& clearColor() const { return clearColor_; }
    const scene::LayoutPass& layoutPass() const { return layout_; }
    float scale() const { return scale_; }

  private:
    struct Pointer {
        bool down = false;
        bool dragging = false;
        float startX = 0, startY = 0, lastY = 0;
        const engine::Node* pressed = nullptr;  // node of the button, toggle or slider pressed
        const engine::Node* scroll = nullptr;   // list under the press
    };

    // A node from the last layout, or null when it is no longer there (destroyed, hidden).
    engine::Node* Live(const engine::Node* node) const;
    // A press outside the topmost dismissable window's card closes it.
    void DismissOutside(float lx, float ly);
    void SetPressed(const engine::Node* node, bool pressed);
    void Focus(engine::TextInput* input);
    void DragSlider(const engine::Node& node, float x);
    // Width in layout units of a text at the size of a role, from the font of this scale.
    float TextWidth(std::string_view text, engine::FontRole role) const;

    // Whether the node's plate, where it is visible, fills the window with one opaque colour.
    static bool CoversWithFlatColour(const engine::Node& node, const Style& style, const scene::Rect& visible,
                                     const scene::Rect& window, float alpha);
    void DrawPlate(ImDrawList& list, const Style& style, const engine::Node& node, const scene::Rect& r,
                   float alpha, bool pressed, bool disabled);
    void DrawImage(ImDrawList& list, const engine::Image& image, const scene::Rect& r, float corner,
                   float alpha);
    void DrawLabel(ImDrawList& list, const engine::Label& label, const scene::Rect& r, float alpha);
    void DrawText(ImDrawList& list, const std::string& text, engine::FontRole role,
                  const engine::Color& color, int align, bool wrap, const scene::Rect& r, float alpha);
    void DrawToggle(ImDrawList& list, const engine::Node& node, const scene::Rect& r, float alpha);
    void DrawSlider(ImDrawList& list, const engine::Node& node, const scene::Rect& r, float alpha);
    void DrawInput(ImDrawList& list, const engine::TextInput& input, const scene::Rect& r, float alpha,
                   double time);

    const StyleSheet& styles_;
    PictureTextures& pictures_;
    const FontSet& fonts_;
    scene::LayoutPass layout_;
    float scale_ = 1.f;
    float uiScale_ = 1.f;
    float fontScale_ = -1.f;  // the font set's scale when texts were last measured
    Pointer pointer_;
    const engine::Node* focused_ = nullptr;
    engine::Color clearColor_ = kDefaultClearColor;
    std::vector<float> alphas_;  // of each laid-out box in the frame being drawn
};

}  // namespace app
