// Named renderer styles: the look of a node chosen by its `layout.style`.
//
// Styles (dark fantasy palette):
//   background   the full-screen backdrop: deep violet with a soft vertical gradient
//   topbar       the hero bar: dark plate, gradient, gold line along the bottom
//   navbar       the bottom navigation plate, gold line along the top
//   navbutton    a navigation item: transparent, lit plate while pressed
//   tabs         a strip holding tabs: recessed dark plate
//   tab          a tab button: muted raised plate
//   panel        a screen area: transparent (the backdrop shows through)
//   card         a rounded card with a border and a drop shadow
//   popup        a popup window: raised card with a gold border and a strong shadow
//   loading      the loading screen: near-black plate
//   primary      the main action button: gold gradient
//   secondary    a secondary button: violet-grey gradient
//   danger       a destructive action button: deep red gradient
//   chip         a small rounded value holder (currencies): dark pill
//   badge        a small red pill (notifications, level-up marker)
//   bar          the track of a progress bar: recessed pill
//   portrait     a framed picture: dark plate with a gold ring
//   slot         an item slot: dark rounded square
//   rarity-common, rarity-rare, rarity-epic, rarity-legendary   slots framed in the rarity colour
//   log-entry    an exploration-log line: dark row with a gold bar on the left
//   input        a text field: recessed plate (gold border while focused)
// A node's own background, border and corner override its style's.
#pragma once

#include <string>
#include <unordered_map>

#include "engine/layout.h"

namespace app {

struct Style {
    enum class Line { None, Top, Bottom, Left };
    engine::Color fill{0, 0, 0, 0};
    engine::Color fillBottom{0, 0, 0, 0};  // vertical gradient to this colour when set
    engine::Color border{0, 0, 0, 0};
    float borderWidth = 1.5f;
    float corner = 0;
    bool pill = false;  // corner of half the height
    float shadow = 0;   // drop shadow spread in layout units
    Line line = Line::None;
    engine::Color lineColor{0, 0, 0, 0};
    float lineWidth = 2.f;
    bool button = false;  // lights up while pressed, greys out when it cannot be pressed
};

class StyleSheet {
  public:
    StyleSheet();
    // The style of this name, or an empty style (nothing drawn) for an unknown or empty name.
    const Style& Get(const std::string& name) const;
    bool Has(const std::string& name) const { return styles_.contains(name); }

    // Colours the renderer uses outside the styles.
    static constexpr std::uint32_t kGold = 0xD9A23A;
    static constexpr std::uint32_t kTopBar = 0x2A1F36;
    static constexpr std::uint32_t kNavBar = 0x1E1729;
    static constexpr float kPopupDim = 0.62f;

  private:
    std::unordered_map<std::string, Style> styles_;
    Style none_;
};

}  // namespace app
