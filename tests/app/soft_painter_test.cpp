// The software painter: which pixels a shape covers, how it blends, clips and reads pictures.
#include "soft_painter.h"

#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace {

// Fills ImGui draw lists with shapes, has app::SoftPainter rasterise them on the CPU and compares
// the resulting pixels with values worked out by hand or with a second painter. Most tests go
// through Canvas, which owns one list and one painter: shapes are added, Paint renders them once,
// then at and Painted read the result. The last test uses PaintWith instead, whose painter belongs
// to the caller, so several frames can be rendered over one another and the reported damage
// inspected. No ImGui context is created, so both helpers set up by hand the shared data and
// stacks that a list needs before drawing.
constexpr int kW = 32, kH = 24;
// Packed as 0xRRGGBB. Coverage is judged by comparing with this value, so a shape whose blended
// result equals it would count as not painted.
constexpr std::uint32_t kClear = 0x102030;

// One draw list of 32 x 24 points painted over kClear; the shapes are drawn without ImGui's
// anti-aliased fringes unless a case asks for them.
struct Canvas {
    // Declared before the list, which keeps its address: members are built in this order and
    // destroyed in reverse, so the shared data outlives the list.
    ImDrawListSharedData shared;
    ImDrawList list{&shared};
    app::SoftPainter painter;

    // The order matters. PushClipRectFullScreen reads ClipRectFullscreen, rounded corners take
    // their segment count from the tessellation error, and _ResetForNewFrame overwrites Flags, so
    // the flags are assigned after it. The null texture is the one under which plain shapes are
    // drawn.
    explicit Canvas(ImDrawListFlags flags = ImDrawListFlags_None) {
        shared.ClipRectFullscreen = ImVec4(0, 0, kW, kH);
        shared.SetCircleTessellationMaxError(0.3f);
        list._ResetForNewFrame();
        list.Flags = flags;
        list.PushClipRectFullScreen();
        list.PushTextureID(nullptr);
    }
    // With the display at the origin and a framebuffer scale of 1, one point of the list is one
    // pixel of the frame, so the tests can use the same numbers for both.
    void Paint() {
        ImDrawList* lists[] = {&list};
        ImDrawData data;
        data.Valid = true;
        data.CmdLists = lists;
        data.CmdListsCount = 1;
        data.DisplayPos = ImVec2(0, 0);
        data.DisplaySize = ImVec2(kW, kH);
        data.FramebufferScale = ImVec2(1, 1);
        painter.Render(data, kClear);
    }
    // Rows are kW pixels long with no padding: (5, 2) is index 2 * 32 + 5 = 69. The coordinates
    // are not checked, and Paint must have run first.
    std::uint32_t at(int x, int y) const {
        return painter.pixels()[static_cast<std::size_t>(y) * kW + static_cast<std::size_t>(x)];
    }
    // The pixels that are not the clear colour.
    std::vector<std::pair<int, int>> Painted() const {
        // Collected row by row, left to right. The rectangle test builds its expected list in the
        // same order, so the two vectors compare directly.
        std::vector<std::pair<int, int>> out;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x)
                if (at(x, y) != kClear) out.emplace_back(x, y);
        return out;
    }
};

// Shift 16 gives red, 8 green and 0 blue. The shift binds tighter than the mask: 0x102030 with
// shift 8 gives 0x20.
int Channel(std::uint32_t p, int shift) {
    return static_cast<int>(p >> shift & 255);
}

}  // namespace

TEST(SoftPainter, ARectangleCoversThePixelsWhoseCentresItHoldsAndNoOthers) {
    // Pixel x has its centre at x + 0.5. From 4.6 to 10.4, centre 4.5 is out, 5.5 to 9.5 are in
    // and 10.5 is out, hence columns 5 to 9. An empty expectation has x0 equal to x1. The 1e20
    // case holds coordinates too large for an int, so they have to be limited to the frame before
    // they become pixel indices.
    const struct {
        const char* name;
        ImVec2 min, max;
        int x0, y0, x1, y1;  // the pixels expected, [x0, x1) x [y0, y1)
    } cases[] = {
        {"on pixel edges", {4, 3}, {10, 8}, 4, 3, 10, 8},
        // A centre on the left or top edge is inside, on the right or bottom edge outside.
        {"edges through the centres", {4.5f, 3.5f}, {10.5f, 8.5f}, 4, 3, 10, 8},
        {"just short of the centres", {4.6f, 3.6f}, {10.4f, 8.4f}, 5, 4, 10, 8},
        {"past the frame", {-5, -5}, {3, 2}, 0, 0, 3, 2},
        {"thinner than a pixel, no centre", {7.1f, 2}, {7.4f, 6}, 0, 0, 0, 0},
        {"far past every edge", {-1e20f, -1e20f}, {1e20f, 2}, 0, 0, kW, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Canvas canvas;
        canvas.list.AddRectFilled(c.min, c.max, IM_COL32(255, 0, 0, 255));
        canvas.Paint();
        std::vector<std::pair<int, int>> expected;
        for (int y = c.y0; y < c.y1; ++y)
            for (int x = c.x0; x < c.x1; ++x) expected.emplace_back(x, y);
        EXPECT_EQ(canvas.Painted(), expected);
        // IM_COL32 by default packs red into the lowest byte, while the painter's pixels hold it
        // at bit 16, so this also checks the channel order.
        for (const auto& [x, y] : canvas.Painted()) EXPECT_EQ(canvas.at(x, y), 0xff0000u);
    }
}

TEST(SoftPainter, TrianglesSharingAnEdgeBlendEachPixelOnceAndLeaveNoGap) {
    // A translucent diamond and a fan of a rounded rectangle: every pixel of their inside is
    // blended exactly once, so the whole inside holds one colour.
    const struct {
        const char* name;
        std::function<void(ImDrawList&, ImU32)> draw;
    } shapes[] = {
        {"diamond",
         [](ImDrawList& l, ImU32 c) {
             l.AddQuadFilled({16, 2}, {28, 12}, {16, 22}, {4, 12}, c);
         }},
        {"rounded rectangle",
         [](ImDrawList& l, ImU32 c) {
             l.AddRectFilled({3, 3}, {29, 21}, c, 6.f);
         }},
        {"circle",
         [](ImDrawList& l, ImU32 c) {
             l.AddCircleFilled({16, 12}, 9.f, c, 24);
         }},
    };
    for (const auto& shape : shapes) {
        SCOPED_TRACE(shape.name);
        Canvas canvas;
        shape.draw(canvas.list, IM_COL32(255, 255, 255, 128));
        canvas.Paint();
        const auto painted = canvas.Painted();
        // Keeps the loop below from passing on an empty or nearly empty result. The smallest
        // shape, the diamond, has an area of 24 * 20 / 2 = 240.
        ASSERT_GT(painted.size(), 100u);
        // Half of white over the clear colour.
        const std::uint32_t once = canvas.at(16, 12);
        // Rounded to nearest: (32640 + 2032 + 127) / 255 = 136. A second blend of the same pixel
        // would give 196, so an edge painted by both of its triangles shows up.
        EXPECT_EQ(Channel(once, 16), (255 * 128 + 0x10 * 127 + 127) / 255);
        for (const auto& [x, y] : painted) EXPECT_EQ(canvas.at(x, y), once) << x << "," << y;
        // No hole: along the middle row, the painted pixels are one run.
        int first = -1, last = -1, count = 0;
        for (int x = 0; x < kW; ++x)
            if (canvas.at(x, 12) != kClear) {
                if (first < 0) first = x;
                last = x;
                ++count;
            }
        EXPECT_EQ(count, last - first + 1);
    }
}

TEST(SoftPainter, ColoursBlendOverWhatIsThereAndClipRectanglesCut) {
    Canvas canvas;
    canvas.list.AddRectFilled({0, 0}, {kW, kH}, IM_COL32(0, 0, 200, 255));
    canvas.list.AddRectFilled({0, 0}, {16, kH}, IM_COL32(200, 0, 0, 64));
    // Covers columns 20 to 23 and rows 4 to 7, its right and bottom edges being outside. The green
    // fill spans the whole frame, so whatever limits it is the clip; popping it leaves the
    // gradient uncut.
    canvas.list.PushClipRect({20, 4}, {24, 8});
    canvas.list.AddRectFilled({0, 0}, {kW, kH}, IM_COL32(0, 255, 0, 255));
    canvas.list.PopClipRect();
    // A vertical gradient, its colour interpolated down the rectangle.
    canvas.list.AddRectFilledMultiColor({26, 0}, {30, 24}, IM_COL32(0, 0, 0, 255), IM_COL32(0, 0, 0, 255),
                                        IM_COL32(255, 255, 255, 255), IM_COL32(255, 255, 255, 255));
    canvas.Paint();
    const std::uint32_t over = canvas.at(5, 5);
    // Red comes from the upper shape alone, 12927 / 255 = 50, and blue from the lower one alone,
    // 38327 / 255 = 150.
    EXPECT_EQ(Channel(over, 16), (200 * 64 + 127) / 255);
    EXPECT_EQ(Channel(over, 0), (200 * 191 + 127) / 255);
    EXPECT_EQ(canvas.at(20, 4), 0x00ff00u);
    EXPECT_EQ(canvas.at(23, 7), 0x00ff00u);
    EXPECT_EQ(canvas.at(19, 4), 0x0000c8u) << "left of the clip rectangle";
    EXPECT_EQ(canvas.at(24, 7), 0x0000c8u) << "right of it";
    EXPECT_EQ(canvas.at(20, 8), 0x0000c8u) << "below it";
    // The gradient is sampled at pixel centres: row 1 gives 1.5 / 24 * 255, about 16, row 22 about
    // 239 and row 12 about 133. The bounds leave room for rounding.
    EXPECT_LT(Channel(canvas.at(28, 1), 8), 20);
    EXPECT_GT(Channel(canvas.at(28, 22), 8), 235);
    EXPECT_NEAR(Channel(canvas.at(28, 12), 8), 128, 8);
}

TEST(SoftPainter, PicturesAreReadBilinearlyFromTheMipmapLevelNearestTheirScale) {
    // A 4 x 4 picture: left half red, right half blue; its 2 x 2 and 1 x 1 levels are means.
    auto solid = [](int w, int h, std::function<std::uint32_t(int, int)> colour) {
        app::RgbaBitmap b;
        b.width = w, b.height = h;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const std::uint32_t c = colour(x, y);
                // Splits 0xRRGGBB into the bitmap's byte order of red, green, blue and an opaque
                // alpha, four bytes for each texel.
                b.pixels.insert(b.pixels.end(),
                                {static_cast<unsigned char>(c >> 16), static_cast<unsigned char>(c >> 8),
                                 static_cast<unsigned char>(c), 255});
            }
        return b;
    };
    auto halves = [](int x, int w) { return x < w / 2 ? 0xff0000u : 0x0000ffu; };
    std::vector<app::RgbaBitmap> levels{solid(4, 4, [&](int x, int) { return halves(x, 4); }),
                                        solid(2, 2, [&](int x, int) { return halves(x, 2); }),
                                        solid(1, 1, [](int, int) { return 0x800080u; })};
    Canvas canvas;
    const std::uintptr_t id = canvas.painter.Make(levels);
    // Zero would be the same as the null texture that plain shapes carry.
    ASSERT_NE(id, 0u);
    auto* const texture = reinterpret_cast<ImTextureID>(id);
    canvas.list.AddImage(texture, {0, 0}, {4, 4});    // at its size: the texels themselves
    canvas.list.AddImage(texture, {8, 0}, {16, 8});   // twice its size: blended in the middle
    // Four texels fall on one pixel in each direction, two halvings, which leads to the third
    // level.
    canvas.list.AddImage(texture, {20, 0}, {21, 1});  // one pixel: the 1 x 1 level, the mean
    canvas.list.AddImage(texture, {24, 0}, {26, 2}, {0, 0}, {1, 1}, IM_COL32(255, 255, 255, 0));
    canvas.Paint();
    EXPECT_EQ(canvas.at(0, 0), 0xff0000u);
    EXPECT_EQ(canvas.at(1, 3), 0xff0000u);
    EXPECT_EQ(canvas.at(3, 2), 0x0000ffu);
    EXPECT_EQ(canvas.at(8, 4), 0xff0000u) << "clamped at the edge";
    EXPECT_EQ(canvas.at(15, 4), 0x0000ffu);
    // Pixel 11 has its centre 3.5 / 8 of the way across, at texel position 1.75. Texel centres lie
    // at 1.5 and 2.5, so the mix is about three quarters red and one quarter blue.
    const std::uint32_t middle = canvas.at(11, 4);
    EXPECT_GT(Channel(middle, 16), 100);
    EXPECT_GT(Channel(middle, 0), 30) << "red and blue mixed across the seam";
    EXPECT_EQ(canvas.at(20, 0), 0x800080u);
    EXPECT_EQ(canvas.at(24, 0), kClear) << "a transparent tint draws nothing";
    EXPECT_EQ(canvas.painter.textures(), 1u);
    // Freed only after Paint, because the draw commands refer to the picture by its id until they
    // are rendered.
    canvas.painter.Free(id);
    EXPECT_EQ(canvas.painter.textures(), 0u);
}

namespace {

// Paints what `draw` puts in a fresh 96 x 64 draw list with `painter`.
constexpr int kBigW = 96, kBigH = 64;
// The list is new on each call and gone at its end; only the painter carries anything from one
// frame to the next. Anti-aliased fill adds translucent fringes around the shapes, so a repaint
// has to get those right as well.
void PaintWith(app::SoftPainter& painter, const std::function<void(ImDrawList&)>& draw) {
    ImDrawListSharedData shared;
    shared.ClipRectFullscreen = ImVec4(0, 0, kBigW, kBigH);
    shared.SetCircleTessellationMaxError(0.3f);
    ImDrawList list(&shared);
    list._ResetForNewFrame();
    list.Flags = ImDrawListFlags_AntiAliasedFill;
    list.PushClipRectFullScreen();
    list.PushTextureID(nullptr);
    draw(list);
    ImDrawList* lists[] = {&list};
    ImDrawData data;
    data.Valid = true;
    data.CmdLists = lists;
    data.CmdListsCount = 1;
    data.DisplaySize = ImVec2(kBigW, kBigH);
    data.FramebufferScale = ImVec2(1, 1);
    painter.Render(data, kClear);
}

}  // namespace

TEST(SoftPainter, AFramePaintedOverTheLastIsTheFramePaintedAfresh) {
    // Overlapping translucent shapes; each case changes one thing between two frames.
    using Draw = std::function<void(ImDrawList&, bool)>;
    // The change sits between other shapes, so repainting its area means rebuilding what lies
    // under it and what is blended over it, in the same order.
    auto scene = [](ImDrawList& l, const Draw& change, bool changed) {
        l.AddRectFilled({0, 0}, {kBigW, kBigH}, IM_COL32(40, 40, 60, 255));
        l.AddRectFilled({2, 2}, {14, 12}, IM_COL32(200, 80, 0, 160), 3.f);
        change(l, changed);
        l.AddCircleFilled({12, 12}, 6.f, IM_COL32(0, 160, 255, 120), 16);
        l.AddRectFilled({80, 48}, {90, 58}, IM_COL32(255, 255, 255, 255));
    };
    const struct {
        const char* name;
        Draw change;
    } cases[] = {
        {"a rectangle moves",
         [](ImDrawList& l, bool c) {
             // The old and new places lie apart: one must return to the background while the other
             // gains the shape.
             const float x = c ? 40.f : 4.f;
             l.AddRectFilled({x, 30}, {x + 8, 38}, IM_COL32(0, 200, 0, 128));
         }},
        {"a colour under others changes",
         [](ImDrawList& l, bool c) {
             l.AddRectFilled({6, 6}, {14, 14}, c ? IM_COL32(200, 0, 200, 128) : IM_COL32(0, 200, 0, 128));
         }},
        {"a shape goes",
         [](ImDrawList& l, bool c) {
             if (!c) l.AddTriangleFilled({4, 20}, {16, 8}, {20, 22}, IM_COL32(255, 255, 0, 100));
         }},
        {"a shape comes under the others",
         [](ImDrawList& l, bool c) {
             if (c) l.AddTriangleFilled({4, 20}, {16, 8}, {20, 22}, IM_COL32(255, 255, 0, 100));
         }},
        {"two shapes change places",
         [](ImDrawList& l, bool c) {
             // Both frames hold the same two shapes and differ only in order. Where they overlap,
             // from 10 to 15, translucent blending depends on which comes last.
             const auto a = [&] { l.AddRectFilled({5, 5}, {15, 15}, IM_COL32(255, 0, 0, 128)); };
             const auto b = [&] { l.AddRectFilled({10, 10}, {20, 20}, IM_COL32(0, 0, 255, 128)); };
             if (c)
                 b(), a();
             else
                 a(), b();
         }},
        {"a clip rectangle narrows",
         [](ImDrawList& l, bool c) {
             // The rectangle itself is identical in both frames; only the clip's right edge moves,
             // from 20 to 10.
             l.PushClipRect({0, 0}, {c ? 10.f : 20.f, kH});
             l.AddRectFilled({4, 4}, {28, 20}, IM_COL32(0, 255, 128, 90), 4.f);
             l.PopClipRect();
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        app::SoftPainter over, afresh;
        PaintWith(over, [&](ImDrawList& l) { scene(l, c.change, false); });
        PaintWith(over, [&](ImDrawList& l) { scene(l, c.change, true); });
        PaintWith(afresh, [&](ImDrawList& l) { scene(l, c.change, true); });
        ASSERT_EQ(over.pixels().size(), afresh.pixels().size());
        // The index is turned back into a position for the message: 197 is pixel 5,2.
        for (std::size_t i = 0; i < over.pixels().size(); ++i)
            ASSERT_EQ(over.pixels()[i], afresh.pixels()[i]) << "pixel " << i % kBigW << "," << i / kBigW;
        EXPECT_FALSE(over.damage().empty());
        // The white square in its corner stays as it was: not all the frame was painted again.
        for (const auto& a : over.damage()) EXPECT_FALSE(a.x0 <= 85 && a.x1 > 85 && a.y0 <= 53 && a.y1 > 53);

        PaintWith(over, [&](ImDrawList& l) { scene(l, c.change, true); });
        EXPECT_TRUE(over.damage().empty()) << "the same frame again paints nothing";
    }
}
