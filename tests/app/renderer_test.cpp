// Renderer: real frames under a virtual display (plates, popup dim) and pointer input.
#include "renderer.h"

#include <SDL_opengl.h>
#include <gtest/gtest.h>
#include <imgui.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <set>

#include "emoji_rasterizer.h"
#include "engine/button.h"
#include "engine/clock.h"
#include "engine/group.h"
#include "engine/label.h"
#include "engine/runtime.h"
#include "font_set.h"
#include "game_window.h"
#include "kit/widgets.h"
#include "picture_textures.h"
#include "scene/game_app.h"
#include "state/player.h"
#include "style_sheet.h"
#include "ui/dialog.h"

namespace {

struct Rgb {
    int r, g, b;
};

// Pixels lie row by row from the top, four bytes each: at width 540, x 500 and y 2 start at byte
// (2 * 540 + 500) * 4 = 6320. The alpha byte is left out. The point must lie inside the frame, as
// the index is not checked.
Rgb pixel(const std::vector<unsigned char>& px, int width, int x, int y) {
    const auto i =
        (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
    return {px[i], px[i + 1], px[i + 2]};
}

// The colour is 0xRRGGBB and the tolerance holds for each channel by itself, limits included: 0x2D
// with tolerance 14 accepts red from 31 to 59.
bool near(Rgb a, std::uint32_t hex, int tolerance) {
    return std::abs(a.r - static_cast<int>((hex >> 16) & 0xff)) <= tolerance &&
           std::abs(a.g - static_cast<int>((hex >> 8) & 0xff)) <= tolerance &&
           std::abs(a.b - static_cast<int>(hex & 0xff)) <= tolerance;
}

// Fixture: a main canvas with a top bar, a screen holding one button, and a nav bar.
class RendererScene {
  public:
    // In a 540 x 960 window the top bar takes rows 0 to 119 and the nav bar starts at 880, which
    // leaves 760 rows for the screen. The button is centred there, around row 500, from 470 to
    // 530. The fixed sample points of the frame test rest on these heights.
    RendererScene() {
        canvas = rt.root().AddChild("MainCanvas");
        canvas->layout.style = "background";
        top = canvas->AddChild("TopBar");
        top->layout.style = "topbar";
        top->layout.height = 120;
        top->AddChild("Name")->Add<engine::Label>("Zoë Wędrowniczka");
        auto* screen = canvas->AddChild("Screen");
        screen->layout.grow = 1;
        screen->layout.kind = engine::Layout::Kind::Overlay;
        screen->layout.justify = engine::Layout::Align::Center;
        play = screen->AddChild("Play");
        play->layout.width = 200;
        play->layout.height = 60;
        play->layout.style = "primary";
        button = play->Add<engine::Button>();
        // The listener keeps this fixture's address, so a scene must stay where it was built and
        // not be copied or moved.
        button->AddListener([this] { ++clicks; });
        auto* nav = canvas->AddChild("NavBar");
        nav->layout.style = "navbar";
        nav->layout.height = 80;
    }
    engine::Runtime rt;
    engine::Node* canvas = nullptr;
    engine::Node* top = nullptr;
    engine::Node* play = nullptr;
    engine::Button* button = nullptr;
    int clicks = 0;
};

// A renderer with what it draws with, as the desktop runner makes them.
struct RendererParts {
    // The order of these members matters: the pictures take the emoji, and the renderer takes the
    // styles, pictures and fonts. Members are built from top to bottom and destroyed in reverse,
    // so each outlives what was built from it.
    app::EmojiRasterizer emoji;
    app::StyleSheet styles;
    app::FontSet fonts;
    app::PictureTextures pictures{emoji};
    app::Renderer renderer{styles, pictures, fonts};
};

}  // namespace

TEST(Renderer, DrawsTheTopBarAndNavBarPlatesAndDimsTheScreenBehindAPopup) {
    app::GameWindow window;
    ASSERT_EQ(window.Open({}), "") << "the front-end tests need a display (xvfb-run)";
    RendererParts parts;
    app::Renderer& renderer = parts.renderer;
    RendererScene scene;

    // The pixels are read between RenderOnly and Present, because the contents of the back buffer
    // are undefined once the buffers are swapped. The size comes back through w and h.
    auto frame = [&](std::vector<unsigned char>& px, int& w, int& h) {
        const auto fw = static_cast<float>(window.width()), fh = static_cast<float>(window.height());
        ImDrawList& list = window.BeginFrame(parts.fonts, app::Renderer::ScaleFor(fw, fh));
        renderer.Draw(scene.rt.root(), list, fw, fh, 0);
        window.RenderOnly();
        px = window.ReadPixels(w, h);
        window.Present();
    };
    std::vector<unsigned char> px;
    int w = 0, h = 0;
    frame(px, w, h);
    // The size is asserted, not just expected, since every sample below is a fixed pixel position
    // that means nothing in another window size.
    ASSERT_EQ(w, 540);
    ASSERT_EQ(h, 960);
    // The top bar's plate at its top edge, its gold line at the bottom, the nav bar's plate.
    EXPECT_TRUE(near(pixel(px, w, 500, 2), app::StyleSheet::kTopBar, 6));
    EXPECT_TRUE(near(pixel(px, w, 270, 119), app::StyleSheet::kGold, 10));
    EXPECT_TRUE(near(pixel(px, w, 500, 884), app::StyleSheet::kNavBar, 6));
    // Row 522 is in the lower part of the button, 22 rows below its centre, to keep clear of
    // anything written in the middle.
    const Rgb gold = pixel(px, w, 270, 522);
    EXPECT_GT(gold.r, 150) << "the primary button is gold";
    std::set<std::uint32_t> colours;
    // Every seventh pixel both ways gives 78 x 138 samples, enough to tell a drawn frame from a
    // blank one. Each colour is packed as 0xRRGGBB so that the set counts it once.
    for (int y = 0; y < h; y += 7)
        for (int x = 0; x < w; x += 7) {
            const Rgb c = pixel(px, w, x, y);
            colours.insert(static_cast<std::uint32_t>(c.r << 16 | c.g << 8 | c.b));
        }
    EXPECT_GT(colours.size(), 20u) << "a frame with text and plates is not blank";

    // The window is centred in its overlay parent, so it covers about x 120 to 420 and y 380 to
    // 580. The sample at 270, 480 is its middle, while 500, 2 stays outside it.
    auto* popup = scene.rt.root().AddChild("Popups")->AddChild("Window");
    popup->layout.popup = true;
    popup->layout.style = "popup";
    popup->layout.width = 300;
    popup->layout.height = 200;
    popup->parent()->layout.kind = engine::Layout::Kind::Overlay;
    popup->parent()->layout.justify = engine::Layout::Align::Center;
    frame(px, w, h);
    const Rgb dimmed = pixel(px, w, 500, 2);
    // The three channels add up to 42 + 31 + 54 = 127, and 127 * 6 / 10 is 76 in whole numbers, so
    // the plate must fall below about 60 percent of its undimmed brightness.
    EXPECT_LT(dimmed.r + dimmed.g + dimmed.b, (0x2A + 0x1F + 0x36) * 6 / 10)
        << "the popup dims what is behind it";
    EXPECT_TRUE(near(pixel(px, w, 270, 480), 0x2D2438, 14)) << "the popup's own plate is not dimmed";
}

TEST(Renderer, ClickOnReleaseOverTheSameButtonAndNothingBehindAPopup) {
    RendererParts parts;  // the fonts not built: text is measured by estimate, enough for input
    app::Renderer& renderer = parts.renderer;
    RendererScene scene;
    // A window twice the reference size: pointer pixels are halved into layout units.
    renderer.Layout(scene.rt.root(), 1080, 1920);
    ASSERT_FLOAT_EQ(renderer.scale(), 2.f);
    const scene::Rect r = renderer.layoutPass().Find(scene.play)->rect;
    // The layout gives rectangles in layout units but the pointer speaks in window pixels, hence
    // the factor 2, the scale asserted above.
    const float cx = (r.x + r.w / 2) * 2, cy = (r.y + r.h / 2) * 2;

    renderer.PointerDown(cx, cy);
    EXPECT_TRUE(scene.button->pressed);
    // Ten pixels are five layout units, and the button reaches 100 units to each side of its
    // centre, so this release is still over it.
    renderer.PointerUp(cx + 10, cy);
    EXPECT_FALSE(scene.button->pressed);
    EXPECT_EQ(scene.clicks, 1);

    renderer.PointerDown(cx, cy);
    // This point is 5, 5 in layout units, inside the top bar.
    renderer.PointerUp(10, 10);
    EXPECT_EQ(scene.clicks, 1) << "released away from the button: no click";

    scene.button->interactable = false;
    renderer.PointerDown(cx, cy);
    renderer.PointerUp(cx, cy);
    EXPECT_EQ(scene.clicks, 1) << "a button that cannot be pressed ignores the pointer";
    scene.button->interactable = true;

    auto* popup = scene.rt.root().AddChild("Popup");
    popup->layout.popup = true;
    popup->layout.height = 100;
    // The popup was added after the last layout pass, so a new one is run to take it in before the
    // pointer is used.
    renderer.Layout(scene.rt.root(), 1080, 1920);
    renderer.PointerDown(cx, cy);
    renderer.PointerUp(cx, cy);
    EXPECT_EQ(scene.clicks, 1) << "a popup takes all input";
}

TEST(Renderer, APressOutsideADismissableWindowClosesItAndOneOnItDoesNot) {
    RendererParts parts;
    app::Renderer& renderer = parts.renderer;
    RendererScene scene;
    auto* layer = scene.rt.root().AddChild("Dialog");
    layer->layout.popup = true;
    layer->layout.kind = engine::Layout::Kind::Overlay;
    layer->layout.align = engine::Layout::Align::Center;
    layer->layout.justify = engine::Layout::Align::Center;
    auto* card = layer->AddChild("Card");
    card->layout.width = 300;
    card->layout.height = 200;
    auto* close = card->AddChild("Close");
    close->layout.width = 40;
    close->layout.height = 40;
    int closes = 0;
    auto* closeButton = close->Add<engine::Button>();
    closeButton->AddListener([&closes] { ++closes; });
    auto* dialog = layer->Add<Dialog>();
    // The dialog ties the two together: a press outside the card counts through the close button's
    // own listener, which is why closes can tell both cases apart.
    dialog->closeButton = closeButton;
    dialog->card = card;

    // At 540 x 960 the scale is 1, so the rectangles serve as pointer positions without
    // conversion.
    renderer.Layout(scene.rt.root(), 540, 960);
    const scene::Rect r = renderer.layoutPass().Find(card)->rect;
    renderer.PointerDown(r.x + r.w - 5, r.y + r.h - 5);  // on the card, off its button
    renderer.PointerUp(r.x + r.w - 5, r.y + r.h - 5);
    EXPECT_EQ(closes, 0);
    // The point 5, 5 is far from the centred card and lies over the game's top bar, which is
    // behind the dialog layer.
    renderer.PointerDown(5, 5);
    renderer.PointerUp(5, 5);
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(scene.clicks, 0) << "the game behind takes nothing";

    // A required choice (no Dialog) stays.
    layer->Get<Dialog>()->closeButton = nullptr;
    // Without a close button there is nothing to trigger, so the same press leaves the count at 1.
    renderer.PointerDown(5, 5);
    EXPECT_EQ(closes, 1);
}

TEST(Renderer, ALandscapeWindowKeepsAPortraitColumnInTheMiddle) {
    RendererParts parts;
    app::Renderer& renderer = parts.renderer;
    RendererScene scene;
    renderer.Layout(scene.rt.root(), 1920, 1080);
    const scene::Rect canvas = renderer.layoutPass().Find(scene.canvas)->rect;
    // Dividing by the scale turns window pixels into layout units. The column must have equal
    // margins, so its x is half of the width it leaves over.
    const float unitsWide = 1920 / renderer.scale();
    EXPECT_FLOAT_EQ(canvas.w, app::Renderer::kReferenceWidth);
    EXPECT_FLOAT_EQ(canvas.x, (unitsWide - canvas.w) / 2);
    // A portrait window uses its whole width.
    renderer.Layout(scene.rt.root(), 540, 960);
    EXPECT_FLOAT_EQ(renderer.layoutPass().Find(scene.canvas)->rect.w, 540.f);
}

TEST(Renderer, UiScaleGrowsTheInterfaceUntilTheLeastLayoutArea) {
    // At 1.25 the window is still 960 / 1.25 = 768 units high, above the 640 that must remain. At
    // 2 it would be 480, so the scale stops at 1.5.
    const struct {
        float ui, scale;
    } cases[] = {{0.75f, 0.75f}, {1.f, 1.f}, {1.25f, 1.25f}, {2.f, 1.5f}};  // 960 / 640 = 1.5 at most
    RendererParts parts;
    app::Renderer& renderer = parts.renderer;
    for (const auto& c : cases) {
        renderer.SetUiScale(c.ui);
        EXPECT_FLOAT_EQ(renderer.ScaleOf(540, 960), c.scale) << c.ui;
    }
}

namespace {

// How many times the triangles of `list` would cover a window of `w` x `h` pixels.
double Coverage(const ImDrawList& list, float w, float h) {
    // Overlapping triangles are each counted in full, so two full-window plates give 2. Clip
    // rectangles are not taken into account: this measures the geometry sent, not the pixels that
    // end up visible.
    double area = 0;
    for (int i = 0; i + 2 < list.IdxBuffer.Size; i += 3) {
        const ImVec2 a = list.VtxBuffer[list.IdxBuffer[i]].pos, b = list.VtxBuffer[list.IdxBuffer[i + 1]].pos,
                     c = list.VtxBuffer[list.IdxBuffer[i + 2]].pos;
        // Half the cross product of two edges is the area, and the absolute value makes the
        // winding irrelevant. The corners 0,0, 540,0 and 0,960 give 259200, half the window, so a
        // full-window quad adds 1.
        area += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2;
    }
    return area / (static_cast<double>(w) * h);
}

// A game in a data folder of its own, on a fixed clock; the folder goes with it.
struct FolderGame {
    std::filesystem::path dir;
    GameOptions options;
    explicit FolderGame(const std::string& name)
        : dir(std::filesystem::temp_directory_path() /
              ("wayfarer-" + name + "-" + std::to_string(::getpid()))) {
        // A folder left by an earlier process with the same id would bring its save along, so the
        // game is given none to find. The fixed seed and clock keep runs alike.
        std::filesystem::remove_all(dir);
        options.dataDir = dir.string();
        options.seed = 2;
        options.language = "en";
        options.clock = std::make_shared<engine::FakeClock>(
            engine::DateTime::FromParts(2026, 6, 1, 10, 0, 0, 0, engine::DateTimeKind::Utc));
    }
    // Declare the folder before any game that uses it: locals are destroyed in reverse, so the
    // game is gone before its folder is removed.
    ~FolderGame() { std::filesystem::remove_all(dir); }
};

// The window and the renderer as the desktop runner makes them.
struct Painter {
    app::GameWindow window;
    // Opening is an initialiser so that it happens after the window is built and before the
    // renderer parts are. The message is empty on success, and tests must check it before drawing.
    std::string opened = window.Open({});
    RendererParts parts;
    app::Renderer& renderer = parts.renderer;

    // Draws the scene in a 540 x 960 window; returns how often its triangles cover the window and
    // whether a picture was sent.
    std::pair<double, bool> Frame(const engine::Node& root, bool force) {
        ImDrawList& list = window.BeginFrame(parts.fonts, 1.f);
        renderer.Draw(root, list, 540, 960, 0);
        const double coverage = Coverage(list, 540, 960);
        // The clear colour is read after Draw, because a full-window background may be left to the
        // clear instead of being drawn as a plate. It has to be set before EndFrame finishes the
        // picture.
        const engine::Color& c = renderer.clearColor();
        window.SetClearColor(c.r, c.g, c.b);
        return {coverage, window.EndFrame(force)};
    }
};

}  // namespace

TEST(Renderer, TheMainScreenIsOneBackgroundUnderCardsAndTheSamePictureIsNotShownTwice) {
    FolderGame folder("overdraw");
    const GameOptions& o = folder.options;
    {
        // The first game lives in a block of its own, so it is destroyed before the second one
        // opens the same data folder.
        GameApp first(o);
        ASSERT_EQ(first.error(), "");
        first.Advance(6);
        Player::isNextStart = true;  // a hero with a profile: the main screen without a popup
        first.SaveAndFlush();
    }
    GameApp game(o);
    ASSERT_EQ(game.error(), "");
    game.Advance(7);

    Painter painter;
    ASSERT_EQ(painter.opened, "") << "the front-end tests need a display (xvfb-run)";
    const app::Renderer& renderer = painter.renderer;
    auto frame = [&](bool force) { return painter.Frame(game.root(), force); };
    const auto [coverage, shown] = frame(false);
    EXPECT_TRUE(shown) << "the first picture";
    // Stacked full-window plates and shadows filled under opaque cards drew it near twelve times.
    EXPECT_LT(coverage, 4.0);
    EXPECT_EQ(renderer.clearColor(), kit::colors::Background) << "the background is the window's clear";
    EXPECT_FALSE(frame(false).second) << "nothing changed: the same picture is not sent again";
    EXPECT_TRUE(frame(true).second) << "unless the window lost it";
    // The game is not advanced between these frames, so this text is the one thing that differs
    // from the picture sent before.
    game.root().Find("MainCanvas/TopBar/Row/Money/Gold/Value")->Get<engine::Label>()->SetText("12345");
    EXPECT_TRUE(frame(false).second) << "a changed text is a new picture";
}

TEST(Renderer, WhatAnOpaqueLoadingScreenHidesIsNeitherDrawnNorMadeIntoPictures) {
    FolderGame folder("hidden");
    GameApp game(folder.options);
    ASSERT_EQ(game.error(), "");
    game.Advance(1.0 / 60);
    const engine::Node* loading = game.root().Find("LoadingScreen");
    ASSERT_NE(loading, nullptr) << "a launch starts on the loading screen, over the main screen";
    ASSERT_NE(game.root().Find("MainCanvas/TopBar"), nullptr);

    Painter painter;
    ASSERT_EQ(painter.opened, "") << "the front-end tests need a display (xvfb-run)";
    const app::Renderer& renderer = painter.renderer;
    // OpenGL offers no count of textures, so the names 1 to 511 are probed. This needs a current
    // context, which the painter's window provides, and a name counts only once it has been bound.
    auto liveTextures = [] {
        int n = 0;
        for (GLuint id = 1; id < 512; ++id) n += glIsTexture(id) ? 1 : 0;
        return n;
    };
    auto frame = [&] { return painter.Frame(game.root(), true).first; };
    // The frame comes before the count, since pictures are made into textures as they are drawn.
    const double covered = frame();
    EXPECT_EQ(liveTextures(), 2)
        << "the font and the loading screen's logo, no picture of the screen under it";
    EXPECT_LT(covered, 0.2)
        << "the loading screen's plate is the window's clear: only its logo and texts are drawn";
    EXPECT_EQ(renderer.clearColor(), kit::colors::Background);

    // Seen through, it hides nothing: the main screen shows under it.
    auto* group = game.root().Find("LoadingScreen")->Get<engine::Group>();
    ASSERT_NE(group, nullptr);
    // Only an opaque screen may hide what is under it. At half alpha the main screen has to be
    // drawn too, which raises both the coverage and the number of textures.
    group->alpha = 0.5f;
    const double fading = frame();
    EXPECT_GT(fading, 1.0) << "the main screen under the translucent loading screen";
    EXPECT_GT(liveTextures(), 2) << "with its pictures";
}

TEST(GameWindow, TheFontAtlasBuiltWhileTheWindowOpensIsOneTextureAndItsPixelsAreFreed) {
    app::FontSet fonts;
    fonts.BuildInBackground(1.f);
    app::GameWindow window;
    ASSERT_EQ(window.Open({}, &fonts), "") << "the front-end tests need a display (xvfb-run)";
    auto liveTextures = [] {
        int n = 0;
        for (GLuint id = 1; id < 512; ++id) n += glIsTexture(id) ? 1 : 0;
        return n;
    };
    ImFontAtlas& atlas = *ImGui::GetIO().Fonts;
    ImTextureID first = nullptr;
    // Repeating a scale checks that the atlas is kept, and the step from 1 to 2 checks that it is
    // rebuilt and the old texture deleted.
    for (float scale : {1.f, 1.f, 1.f, 2.f, 2.f}) {
        SCOPED_TRACE(scale);
        window.BeginFrame(fonts, scale);
        ASSERT_TRUE(window.EndFrame(true));
        if (!first) first = atlas.TexID;
        EXPECT_EQ(liveTextures(), 1) << "a rebuilt atlas replaces its texture";
        // Dear ImGui can hold the atlas pixels as alpha or as RGBA, so both pointers must be null
        // once the texture exists.
        EXPECT_EQ(atlas.TexPixelsAlpha8, nullptr);
        EXPECT_EQ(atlas.TexPixelsRGBA32, nullptr);
        EXPECT_EQ(fonts.scale(), scale);
        // Nothing is asked of the id at scale 2, because OpenGL may hand out the name of a deleted
        // texture again.
        if (scale == 1.f) {
            EXPECT_EQ(atlas.TexID, first) << "made once for its scale";
        }
    }
}

TEST(FontSet, EveryBuildDrawsOnTheTwoFontFilesReadOnceAndCopiesNeither) {
    app::FontSet fonts;
    std::set<const void*> first;
    for (float scale : {1.f, 2.f}) {
        SCOPED_TRACE(scale);
        ASSERT_EQ(fonts.Build(scale), "");
        const ImFontAtlas& atlas = *fonts.atlas();
        ASSERT_EQ(atlas.ConfigData.Size, 5) << "five roles";
        std::set<const void*> bytes;
        // The set holds addresses, not contents, so fonts that share one file's bytes collapse
        // into a single entry and a copy would add another.
        for (const ImFontConfig& c : atlas.ConfigData) bytes.insert(c.FontData);
        EXPECT_EQ(bytes.size(), 2u) << "the regular and the bold file, not a copy per size";
        if (first.empty()) first = bytes;
        EXPECT_EQ(bytes, first) << "a rebuild reads no file again";
    }
}

TEST(PictureTextures, EachMipmapLevelIsTheMeanOfTwoByTwoBlocks) {
    // The pixel list must hold width * height * 4 bytes, in the RGBA order of the bitmap.
    auto bitmap = [](int w, int h, std::vector<unsigned char> px) {
        app::RgbaBitmap b;
        b.width = w;
        b.height = h;
        b.pixels = std::move(px);
        return b;
    };
    // In the first case red is (0 + 4 + 8 + 0) / 4 = 3 and alpha is 765 / 4 = 191.25, cut to 191.
    // The transparent pixel counts like the others, so colours are not weighted by alpha. The 3 x
    // 1 bitmap halves to one column, the mean of 10 and 20, and the 200 does not enter it. No edge
    // goes below 1.
    const struct {
        app::RgbaBitmap in;
        int width, height;
        std::vector<unsigned char> out;
    } cases[] = {
        {bitmap(2, 2, {0, 0, 0, 0, 4, 8, 12, 255, 8, 8, 8, 255, 0, 4, 0, 255}), 1, 1, {3, 5, 5, 191}},
        // An odd edge averages what there is: the last column counts twice.
        {bitmap(3, 1, {10, 10, 10, 10, 20, 20, 20, 20, 200, 200, 200, 200}), 1, 1, {15, 15, 15, 15}},
        {bitmap(1, 2, {0, 0, 0, 0, 100, 100, 100, 100}), 1, 1, {50, 50, 50, 50}},
        {bitmap(1, 1, {7, 7, 7, 7}), 1, 1, {7, 7, 7, 7}},
    };
    for (const auto& c : cases) {
        const app::RgbaBitmap half = app::PictureTextures::HalfSize(c.in);
        EXPECT_EQ(half.width, c.width);
        EXPECT_EQ(half.height, c.height);
        EXPECT_EQ(half.pixels, c.out) << c.in.width << "x" << c.in.height;
    }
}
