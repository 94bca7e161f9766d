// Layout pass: container rules, scrolling, and picking under popups and groups.
#include "scene/layout_pass.h"

#include <gtest/gtest.h>

#include "engine/button.h"
#include "engine/group.h"
#include "engine/label.h"
#include "engine/runtime.h"

namespace {

using engine::Layout;
using scene::Rect;

// Zero for width or height means no fixed size, so the container or the content decides:
// child(&root, "Top", 0, 80) is 80 high and as wide as its column. A positive grow asks for a
// share of the leftover room.
engine::Node* child(engine::Node* parent, const char* name, float w = 0, float h = 0, float grow = 0) {
    auto* n = parent->AddChild(name);
    n->layout.width = w;
    n->layout.height = h;
    n->layout.grow = grow;
    return n;
}

// A vertical canvas covering the window, as the scene's top-level canvases do.
engine::Node* canvas(engine::Runtime& rt) {
    auto* c = rt.root().AddChild("Canvas");
    c->layout.kind = Layout::Kind::Vertical;
    return c;
}

// A node without a box comes back as a rectangle of -1s, so a failed layout shows up as a plain
// mismatch and not as a null dereference.
Rect rectOf(const scene::LayoutPass& pass, const engine::Node* n) {
    const auto* b = pass.Find(n);
    return b ? b->rect : Rect{-1, -1, -1, -1};
}

}  // namespace

// Inside the padding there are 520 by 940 units. The two fixed children take 80 and 100 and the
// two gaps 10, which leaves 750 for Screen. It starts at 10 + 80 + 5 = 95, and Nav follows at 95 +
// 750 + 5 = 850, ending at the bottom padding.
TEST(LayoutPass, VerticalRunGivesLeftoverToGrowingChildrenAndPadsAndSpaces) {
    engine::Runtime rt;
    auto& root = *canvas(rt);
    root.layout.padding = 10;
    root.layout.spacing = 5;
    auto* top = child(&root, "Top", 0, 80);
    auto* screen = child(&root, "Screen", 0, 0, 1);
    auto* nav = child(&root, "Nav", 0, 100);
    auto* gone = child(&root, "Gone", 0, 300);
    // Had the hidden node counted, its 300 units and one more gap would have left Screen only 445
    // high.
    gone->Hide();
    scene::LayoutPass pass;
    pass.Run(rt.root(), 540, 960);
    EXPECT_EQ(rectOf(pass, &root), (Rect{0, 0, 540, 960})) << "a top-level canvas covers the window";
    EXPECT_EQ(rectOf(pass, top), (Rect{10, 10, 520, 80}));
    EXPECT_EQ(rectOf(pass, screen), (Rect{10, 95, 520, 940 - 80 - 100 - 10}));
    EXPECT_EQ(rectOf(pass, nav), (Rect{10, 850, 520, 100}));
    EXPECT_EQ(pass.Find(gone), nullptr) << "inactive nodes are not laid out";
}

// The two children and the gap take 220 of the row's 500, so 280 is left: Center starts at 140 and
// End at 280. Across the row, a child 20 high in 100 starts at 40 or at 80.
TEST(LayoutPass, HorizontalJustifyAndAlignPlaceFixedChildren) {
    struct Case {
        Layout::Align justify, align;
        Rect first;
    };
    const Case cases[] = {
        {Layout::Align::Start, Layout::Align::Start, {0, 0, 100, 20}},
        {Layout::Align::Center, Layout::Align::Center, {140, 40, 100, 20}},
        {Layout::Align::End, Layout::Align::End, {280, 80, 100, 20}},
        {Layout::Align::Stretch, Layout::Align::Stretch, {0, 0, 100, 100}},
    };
    for (const auto& c : cases) {
        engine::Runtime rt;
        auto* row = child(canvas(rt), "Row", 500, 100);
        // Keeps the row at the canvas's left edge, so the expected x values are also offsets
        // within the row.
        row->parent()->layout.align = Layout::Align::Start;
        row->layout.kind = Layout::Kind::Horizontal;
        row->layout.justify = c.justify;
        row->layout.align = c.align;
        row->layout.spacing = 20;
        auto* a = child(row, "A", 100);
        // Only a child without a fixed height can be stretched to the row's 100, so A gives up its
        // 20 in that case.
        a->layout.height = c.align == Layout::Align::Stretch ? 0 : 20;
        auto* b = child(row, "B", 100, 20);
        scene::LayoutPass pass;
        pass.Run(rt.root(), 540, 960);
        EXPECT_EQ(rectOf(pass, a), c.first) << static_cast<int>(c.justify);
        // With Stretch the room between the children replaces the set spacing: 500 - 100 - 100 =
        // 300.
        const float gap = c.justify == Layout::Align::Stretch ? 300 : 20;
        EXPECT_FLOAT_EQ(rectOf(pass, b).x, rectOf(pass, a).x + 100 + gap);
    }
}

// Three columns with two gaps of 10 in 530 are (530 - 20) / 3 = 170 wide each, so the third starts
// at 2 * 180 = 360. The second row starts at 60 + 10 = 70, below the taller second cell, while the
// first cell keeps its own 40.
TEST(LayoutPass, GridWrapsRowsAndOverlayFillsOrCentres) {
    engine::Runtime rt;
    rt.root().layout.kind = Layout::Kind::Overlay;
    auto* grid = child(&rt.root(), "Grid");
    grid->layout.kind = Layout::Kind::Grid;
    grid->layout.columns = 3;
    grid->layout.spacing = 10;
    std::vector<engine::Node*> cells;
    cells.reserve(5);
    for (int i = 0; i < 5; ++i) cells.push_back(child(grid, "Cell", 0, i == 1 ? 60 : 40));
    // Popup is only a name here: layout.popup is not set, so this is an ordinary overlay child
    // with a fixed size. It is centred across at (530 - 400) / 2 = 65 and stays at the top until
    // justify changes.
    auto* popup = child(&rt.root(), "Popup", 400, 300);
    scene::LayoutPass pass;
    pass.Run(rt.root(), 530, 900);
    EXPECT_EQ(rectOf(pass, grid), (Rect{0, 0, 530, 900}));
    EXPECT_EQ(rectOf(pass, cells[0]), (Rect{0, 0, 170, 40}));
    EXPECT_EQ(rectOf(pass, cells[2]), (Rect{360, 0, 170, 40}));
    EXPECT_EQ(rectOf(pass, cells[3]), (Rect{0, 70, 170, 40}))
        << "the first row is as tall as its tallest cell";
    EXPECT_EQ(rectOf(pass, popup), (Rect{65, 0, 400, 300}));
    rt.root().layout.justify = Layout::Align::Center;
    // The changed justify shows after another Run, which puts the popup at (900 - 300) / 2 = 300.
    pass.Run(rt.root(), 530, 900);
    EXPECT_EQ(rectOf(pass, popup), (Rect{65, 300, 400, 300}));
}

// Ten rows of 50 make 500 units of content in a view of 200, so the offset can go from 0 to 300.
TEST(LayoutPass, ScrollListClampsItsOffsetAndClipsItsEntries) {
    engine::Runtime rt;
    auto* list = child(canvas(rt), "Log", 0, 200);
    list->layout.kind = Layout::Kind::Scroll;
    std::vector<engine::Node*> rows;
    for (int i = 0; i < 10; ++i) {
        rows.push_back(child(list, "Row", 0, 50));
        // Pick answers with nodes that take input, so each row needs a button to be found.
        rows.back()->Add<engine::Button>();
    }
    scene::LayoutPass pass;
    pass.Run(rt.root(), 540, 960);
    EXPECT_FLOAT_EQ(pass.contentHeight(list), 500);
    EXPECT_EQ(pass.ScrollAt(10, 100)->node, list);
    pass.ScrollBy(list, 120);
    // The offset outlives a Run, and the rows move with the next one: row 3 goes from 150 to 150 -
    // 120 = 30.
    pass.Run(rt.root(), 540, 960);
    EXPECT_FLOAT_EQ(rectOf(pass, rows[3]).y, 30);
    EXPECT_EQ(pass.Pick(10, 40)->node, rows[3]);
    // Row 7 now lies at 350 - 120 = 230, right under this point, but the list ends at 200.
    EXPECT_EQ(pass.Pick(10, 230), nullptr) << "rows scrolled out of the list are clipped";
    pass.ScrollBy(list, 10000);
    EXPECT_FLOAT_EQ(pass.scrollOffset(list), 300);
    // ScrollBy has to store the clamped offset. If it kept the raw 10120, scrolling back by 10000
    // would end at 120 and not at 0.
    pass.ScrollBy(list, -10000);
    EXPECT_FLOAT_EQ(pass.scrollOffset(list), 0);
}

// The card is centred across the window, from x 170 to 370, and lies at the top over Screen. Both
// hold a button at (270, 100); the later sibling is on top and wins. At (10, 500) there is only
// Screen.
TEST(LayoutPass, PickFindsTheTopmostInputWidgetAndPopupsTakeAllInput) {
    engine::Runtime rt;
    rt.root().layout.kind = Layout::Kind::Overlay;
    auto* screen = child(&rt.root(), "Screen");
    auto* under = screen->Add<engine::Button>();
    auto* card = child(&rt.root(), "Card", 200, 200);
    auto* over = card->Add<engine::Button>();
    auto* label = child(card, "Text");
    label->Add<engine::Label>("not a button");
    scene::LayoutPass pass;
    pass.Run(rt.root(), 540, 960);
    EXPECT_EQ(pass.Pick(270, 100)->node, card);
    EXPECT_EQ(pass.Pick(10, 500)->node, screen);

    auto* group = card->Add<engine::Group>();
    group->blocksRaycasts = false;
    // No Run comes between the change and this Pick: the group's flag is read when the pointer is
    // tested, not when the layout is made.
    EXPECT_EQ(pass.Pick(270, 100)->node, screen) << "a group without input lets the pointer through";
    // The card takes input again, so the popup checks below do not depend on a card that lets the
    // pointer through.
    group->blocksRaycasts = true;

    auto* popup = child(&rt.root(), "Popup", 300, 100);
    // The flag, not the name, makes the popup take all input. The point (10, 500) lies outside its
    // 300 by 100 box and found Screen before; now it finds nothing.
    popup->layout.popup = true;
    auto* ok = child(popup, "Ok", 0, 40);
    ok->Add<engine::Button>();
    // Nodes added after the last Run have no box yet, so the popup and its button must be laid out
    // before they can be picked.
    pass.Run(rt.root(), 540, 960);
    EXPECT_EQ(pass.Pick(270, 20)->node, ok);
    EXPECT_EQ(pass.Pick(10, 500), nullptr) << "nothing behind a popup can be pressed";
    (void)under;
    (void)over;
}

// A label's height depends on the width it is offered, so the column has to measure it at its real
// width before placing what follows.
TEST(LayoutPass, WrappedLabelsGrowTheirRunWithTheMeasure) {
    engine::Runtime rt;
    auto* column = canvas(rt);
    auto* text = child(column, "Text");
    text->Add<engine::Label>("some words");
    auto* after = child(column, "After", 0, 10);
    // A made-up measure keeps the numbers independent of fonts: below 300 units the text counts as
    // wrapped and is 60 high, otherwise 20.
    scene::LayoutPass pass([](const engine::Label&, float maxWidth) {
        return scene::LayoutPass::Size{maxWidth, maxWidth < 300 ? 60.f : 20.f};
    });
    pass.Run(rt.root(), 540, 960);
    EXPECT_FLOAT_EQ(rectOf(pass, after).y, 20);
    // The same pass runs again in a narrower window, so a height kept from the first Run would
    // leave After at 20.
    pass.Run(rt.root(), 250, 960);
    EXPECT_FLOAT_EQ(rectOf(pass, after).y, 60);
}

// Icon and caption want 40 + 300 = 340 in a row of 200. The caption, sized by its content, gives
// up all 140 units of overflow and ends at 160.
TEST(LayoutPass, RunTooLongTakesTheOverflowFromContentSizedChildren) {
    engine::Runtime rt;
    auto* row = child(canvas(rt), "Row", 200, 40);
    row->layout.kind = Layout::Kind::Horizontal;
    auto* icon = child(row, "Icon", 40, 40);
    auto* caption = child(row, "Caption");
    caption->Add<engine::Label>("a long caption");
    scene::LayoutPass pass([](const engine::Label&, float) { return scene::LayoutPass::Size{300, 20}; });
    pass.Run(rt.root(), 540, 960);
    EXPECT_FLOAT_EQ(rectOf(pass, icon).w, 40) << "fixed sizes stay";
    EXPECT_FLOAT_EQ(rectOf(pass, caption).w, 160) << "the caption keeps to the row";
}

namespace {

// A tab as the scene builds one: a picture and a caption side by side.
engine::Label* tab(engine::Node* row, const char* caption) {
    auto* t = child(row, caption, 0, 0, 1);
    t->layout.kind = Layout::Kind::Horizontal;
    // Padding, icon and gap use 16 + 28 + 6 = 50 units of a tab before its caption gets any room.
    t->layout.padding = 8;
    t->layout.spacing = 6;
    child(t, "Icon", 28, 28);
    auto* label = child(t, "Label")->Add<engine::Label>(caption);
    label->align = engine::TextAlign::Center;
    // The label is returned because the tests ask about its fit; the tab itself is
    // label->node()->parent().
    return label;
}

}  // namespace

TEST(LayoutPass, GrowingTabsWithRoomForEveryCaptionShowEachWholeAtItsOwnSize) {
    engine::Runtime rt;
    auto* row = child(canvas(rt), "Tabs", 400, 44);
    row->parent()->layout.align = Layout::Align::Start;
    row->layout.kind = Layout::Kind::Horizontal;
    row->layout.spacing = 6;
    // Equal shares would be 129 units: too narrow for the first caption, wide for the others.
    const std::vector<engine::Label*> labels = {tab(row, "Umiejętności"), tab(row, "Księgi"),
                                                tab(row, "Sława")};
    scene::LayoutPass pass;
    pass.Run(rt.root(), 540, 960);
    float total = 0;
    for (auto* label : labels) {
        const Rect r = rectOf(pass, label->node());
        // FitLabel tells how the text comes out in the width the label really got. One line at the
        // font's own size means it was neither wrapped nor shrunk.
        const scene::TextFit fit = pass.FitLabel(*label, r.w);
        EXPECT_EQ(fit.lines.size(), 1u) << label->rawText();
        EXPECT_FLOAT_EQ(fit.size, scene::LayoutPass::FontSize(label->font)) << label->rawText() << " shrinks";
        total += rectOf(pass, label->node()->parent()).w;
    }
    // Two gaps of 6 come off the row's 400, and the three tabs must share out all the rest,
    // however unequal their widths.
    EXPECT_FLOAT_EQ(total, 400 - 12) << "the tabs still fill the row";
}

// Neither label has a fixed width, so both give way. The split must respect the longest word of
// each: a single word cannot wrap, while the story has spaces to break at.
TEST(LayoutPass, RowTooLongShrinksContentSizedChildrenNoNarrowerThanTheirWords) {
    engine::Runtime rt;
    auto* row = child(canvas(rt), "Row", 200, 40);
    row->parent()->layout.align = Layout::Align::Start;
    row->layout.kind = Layout::Kind::Horizontal;
    auto* story = child(row, "Story")->Add<engine::Label>("one two three four five six");
    auto* caption = child(row, "Caption")->Add<engine::Label>("Statystyki");
    scene::LayoutPass pass;
    pass.Run(rt.root(), 540, 960);
    const float storyW = rectOf(pass, story->node()).w, captionW = rectOf(pass, caption->node()).w;
    // The shares come from float arithmetic, so their sum is compared with a small tolerance.
    EXPECT_NEAR(storyW + captionW, 200, 0.01);
    // By size alone the caption would get 54 units, too few for its word even at the floor.
    const scene::TextFit captionFit = pass.FitLabel(*caption, captionW);
    // Overflow would mean that the word does not fit even at the smallest size, so this checks the
    // width the row gave and not the text size.
    EXPECT_FALSE(captionFit.overflow) << captionW;
    EXPECT_EQ(captionFit.lines.size(), 1u);
    const scene::TextFit storyFit = pass.FitLabel(*story, storyW);
    EXPECT_FALSE(storyFit.overflow);
    EXPECT_GT(storyFit.lines.size(), 1u) << "the long text wraps between its words";
}

// A sheet: over its parent outside the run, moved sideways, cut at the parent's edges, and where it
// is seen nothing beneath it takes the pointer.
TEST(LayoutPass, AFloatingSheetCoversItsParentSlidesAsideAndHoldsThePointerWhereSeen) {
    // World is 540 by 600 with 10 units of padding. First lies from y 10 to 110 and Second
    // directly after it, as if the sheet between them did not exist. The sheet covers the whole
    // parent, padding included.
    engine::Runtime rt;
    auto& root = *canvas(rt);
    auto* world = child(&root, "World", 0, 600);
    world->layout.padding = 10;
    auto* first = child(world, "First", 0, 100);
    first->Add<engine::Button>();
    auto* sheet = child(world, "Sheet");
    sheet->layout.floating = true;
    auto* second = child(world, "Second", 0, 100);
    auto* inside = child(sheet, "Inside", 0, 50);
    inside->Add<engine::Button>();
    scene::LayoutPass pass;
    pass.Run(rt.root(), 540, 960);
    EXPECT_EQ(rectOf(pass, second), (Rect{10, 110, 520, 100})) << "the sheet takes no place in the run";
    EXPECT_EQ(rectOf(pass, sheet), (Rect{0, 0, 540, 600}));
    EXPECT_EQ(pass.Pick(270, 25)->node, inside);
    EXPECT_EQ(pass.Pick(270, 80), nullptr) << "the button under the sheet is covered";

    // Moved by -1100, the sheet ends at -1100 + 540 = -560, wholly left of its parent. It keeps
    // its full box, but nothing of that box is left inside the clip.
    sheet->layout.offsetX = -1100;
    pass.Run(rt.root(), 540, 960);
    EXPECT_EQ(rectOf(pass, sheet).x, -1100);
    EXPECT_TRUE(pass.Find(sheet)->rect.Intersect(pass.Find(sheet)->clip).Empty()) << "cut at the edges";
    EXPECT_EQ(pass.Pick(270, 80)->node, first) << "out of view it holds nothing";

    // The sheet is back over First, so only the group's flag can explain that the pointer now
    // reaches the button.
    sheet->layout.offsetX = 0;
    auto* group = sheet->Add<engine::Group>();
    group->blocksRaycasts = false;
    pass.Run(rt.root(), 540, 960);
    EXPECT_EQ(pass.Pick(270, 80)->node, first) << "a sheet that takes no input lets the pointer through";
}
