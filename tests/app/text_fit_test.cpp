// The game's screens in English and Polish with the real font: every text fits its box in whole
// words, a symbol is never alone on its line, and tab captions keep their own size.
#include <gtest/gtest.h>
#include <imgui.h>

#include "emoji_rasterizer.h"
#include "engine/button.h"
#include "engine/clock.h"
#include "engine/label.h"
#include "engine/localization.h"
#include "font_set.h"
#include "picture_textures.h"
#include "renderer.h"
#include "scene/game_app.h"
#include "scene/layout_pass.h"
#include "state/first_location.h"
#include "state/player.h"
#include "style_sheet.h"
#include "support/game_fixture.h"

namespace {

constexpr const char* kHeroTabs = "MainCanvas/Screen/HeroCanvas/Tabs";
constexpr const char* kDrawerTabs = "MainCanvas/Screen/WorldCanvas/SkillDrawer/Tabs";

// The font atlas is built on the CPU: layout needs no window.
struct RealFonts {
    RealFonts() {
        ImGui::CreateContext();
        fonts.Build(1.f);
    }
    ~RealFonts() { ImGui::DestroyContext(); }
    app::FontSet fonts;
};

// A line with no letter or digit (Latin and Polish letters are ASCII or lead bytes C3 to C5).
bool symbolsOnly(const std::string& s) {
    for (unsigned char c : s)
        if ((c < 0x80 && std::isalnum(c)) || (c >= 0xC3 && c <= 0xC5)) return false;
    return true;
}

// A game well into Murgia, every content lock open, its current level complete.
class Screens : public testing_support::GameFixtureT<::testing::TestWithParam<const char*>> {
  protected:
    void SetUp() override {
        clock->SetUtc(engine::DateTime::FromParts(2026, 6, 1, 10, 0, 0, 0, engine::DateTimeKind::Utc));
        settings.seed = 4;
        settings.language = GetParam();
        ASSERT_NO_FATAL_FAILURE(LaunchAndLoad());
        auto& murgia = *Player::locationData->at(kFirstLocation);
        murgia.maxUnlockedLocation = 6;
        murgia.currentLocation = 6;
        murgia.currentPoints = murgia.currentMaxPoints;
        app->SaveAndFlush();
        // The scene is built again from that save.
        ASSERT_NO_FATAL_FAILURE(LaunchAndLoad());
    }
    void TearDown() override {
        app.reset();
        engine::Localization::Instance().SetCurrentLanguage("en");
    }

    void Click(const std::string& path) {
        engine::Node* n = app->root().Find(path);
        ASSERT_NE(n, nullptr) << path;
        if (auto* b = n->Get<engine::Button>()) b->Click();
        app->Advance(0.5);
    }

    // Lays out the scene as the window shows it and lists every text that does not fit.
    std::vector<std::string> Faults(app::Renderer& renderer, const std::string& screen) {
        renderer.Layout(app->root(), 540, 960);
        std::vector<std::string> out;
        const auto& pass = renderer.layoutPass();
        for (const scene::LayoutBox& box : pass.boxes()) {
            const auto* label = box.node->Get<engine::Label>();
            if (!label || !label->enabled()) continue;
            const std::string text = label->text();
            if (text.empty() || box.rect.Intersect(box.clip).Empty()) continue;
            const scene::TextFit fit = pass.FitLabel(*label, box.rect.w);
            const std::string where = screen + ": " + box.node->Path() + " \"" + text + "\"";
            if (fit.overflow) out.push_back(where + " does not fit");
            for (const auto& line : fit.lines)
                if (fit.lines.size() > 1 && symbolsOnly(text.substr(line.begin, line.end - line.begin)))
                    out.push_back(where + " leaves a symbol alone on a line");
        }
        return out;
    }

    // The caption of each tab at its own size on one line.
    void ExpectWholeCaptions(app::Renderer& renderer, const char* tabs) {
        renderer.Layout(app->root(), 540, 960);
        engine::Node* row = app->root().Find(tabs);
        ASSERT_NE(row, nullptr);
        for (const auto& tab : row->children()) {
            const auto* label = tab->Child("Label") ? tab->Child("Label")->Get<engine::Label>() : nullptr;
            ASSERT_NE(label, nullptr) << tab->name();
            const auto* box = renderer.layoutPass().Find(label->node());
            ASSERT_NE(box, nullptr) << tab->name();
            const scene::TextFit fit = renderer.layoutPass().FitLabel(*label, box->rect.w);
            EXPECT_EQ(fit.lines.size(), 1u) << GetParam() << " " << label->text();
            EXPECT_FLOAT_EQ(fit.size, scene::LayoutPass::FontSize(label->font))
                << GetParam() << " " << label->text() << " is shrunk";
        }
    }
};

}  // namespace

TEST_P(Screens, EveryTextFitsItsBoxInWholeWords) {
    RealFonts real;
    app::EmojiRasterizer emoji;
    app::StyleSheet styles;
    app::PictureTextures pictures(emoji);
    app::Renderer renderer(styles, pictures, real.fonts);
    std::vector<std::string> faults;
    auto check = [&](const std::string& screen) {
        for (auto& f : Faults(renderer, screen)) faults.push_back(std::move(f));
    };
    check("exploring");
    for (const char* tab : {"SpecialSkills", "Books", "Fame", "MainSkills"}) {
        Click(std::string(kDrawerTabs) + "/" + tab);
        check(tab);
    }
    ExpectWholeCaptions(renderer, kDrawerTabs);
    Click("MainCanvas/NavBar/Hero");
    for (const char* tab : {"HeroMain", "HeroStats", "HeroEquipment", "HeroSkills", "Orb"}) {
        Click(std::string(kHeroTabs) + "/" + tab);
        check(tab);
    }
    ExpectWholeCaptions(renderer, kHeroTabs);
    for (const char* nav : {"Inventory", "Missions", "Shop", "Explore"}) {
        Click(std::string("MainCanvas/NavBar/") + nav);
        check(nav);
    }
    Click("MainCanvas/Screen/WorldCanvas/ExploreCanvas/ExploreScreen/LevelProgress/Map");
    check("world map");
    for (const auto& f : faults) ADD_FAILURE() << GetParam() << " " << f;
}

INSTANTIATE_TEST_SUITE_P(Languages, Screens, ::testing::Values("en", "pl"));
