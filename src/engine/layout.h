// Layout hints that the scene builder declares on nodes and the renderer reads.
#pragma once

#include <cstdint>
#include <string>

namespace engine {

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    static Color Hex(std::uint32_t rgb, float alpha = 1.f) {
        return {static_cast<float>((rgb >> 16) & 0xff) / 255.f, static_cast<float>((rgb >> 8) & 0xff) / 255.f,
                static_cast<float>(rgb & 0xff) / 255.f, alpha};
    }
    bool operator==(const Color&) const = default;
};

struct Layout {
    enum class Kind {
        Vertical,    // children top to bottom
        Horizontal,  // children left to right
        Grid,        // `columns` children per row
        Overlay,     // children on top of each other, filling the node
        Scroll,      // vertical list that scrolls with the mouse wheel
    };
    enum class Align { Start, Center, End, Stretch };

    Kind kind = Kind::Vertical;
    // Size in layout units (the reference window is 540 x 960); 0 means fit the content or stretch.
    float width = 0, height = 0;
    // Share of the space left over along the parent's main axis.
    float grow = 0;
    float padding = 0, spacing = 0;
    int columns = 1;
    Align align = Align::Stretch;  // cross-axis alignment of the children
    Align justify = Align::Start;  // main-axis placement of the children
    Color background{0, 0, 0, 0};
    Color border{0, 0, 0, 0};
    float corner = 0;
    // A popup dims everything drawn before it and takes all input.
    bool popup = false;
    // A sheet lies over its parent's whole box instead of taking a place in its run, drawn after
    // the parent's other children and shown only inside the parent; where it is visible, nothing
    // beneath it takes the pointer. `offsetX` moves it sideways (a panel slid out of view).
    bool floating = false;
    float offsetX = 0;
    // A named style of the renderer ("card", "topbar", "navbar", "primary", ...); empty for none.
    std::string style;
};

}  // namespace engine
