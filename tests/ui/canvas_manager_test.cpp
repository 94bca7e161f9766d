// Panel navigation in the whole scene: what each navigation button leaves shown.
#include "ui/canvas_manager.h"

#include <gtest/gtest.h>

#include "engine/button.h"
#include "engine/group.h"
#include "scene/game_app.h"
#include "support/game_fixture.h"

namespace {

// Drives the running scene by clicking navigation buttons and then reads the Group of each screen.
// SetUp launches the game with a fixed seed. A test presses buttons by node path and asks Visible
// or Hidden about the screens. Those two are not opposites: a screen that is transparent but still
// blocks raycasts fails both, so a half-finished switch is caught.
struct Navigation : testing_support::GameFixture {
    void SetUp() override {
        settings.seed = 5;
        LaunchAndLoad();
    }
    bool Press(const std::string& path) {
        auto* n = app->root().Find(path);
        EXPECT_NE(n, nullptr) << path;
        const bool pressed = n && n->Get<engine::Button>()->Click();
        // The click's result is kept from before this step, which gives the scene 50 ms to react
        // before a test looks at it.
        app->Advance(0.05);
        return pressed;
    }
    // Seen and taking input.
    bool Visible(const std::string& screen) {
        auto* g = app->root().Find("MainCanvas/Screen/" + screen)->Get<engine::Group>();
        return g->alpha > 0 && g->interactable && g->blocksRaycasts;
    }
    bool Hidden(const std::string& screen) {
        auto* g = app->root().Find("MainCanvas/Screen/" + screen)->Get<engine::Group>();
        return g->alpha == 0 && !g->interactable && !g->blocksRaycasts;
    }
};

TEST_F(Navigation, MissionsShowAloneWithTheTopBarWhereverTheyAreOpenedFrom) {
    // The four passes share one launch, so from the second on each starts with the missions still
    // open from the pass before.
    for (const char* from : {"Hero", "Explore", "Inventory", "Shop"}) {
        SCOPED_TRACE(from);
        ASSERT_TRUE(Press(std::string("MainCanvas/NavBar/") + from));
        ASSERT_TRUE(Press("MainCanvas/NavBar/Missions"));
        EXPECT_TRUE(Visible("MissionsCanvas"));
        for (const char* other : {"HeroCanvas", "WorldCanvas", "Inventory", "Shop"})
            EXPECT_TRUE(Hidden(other)) << other;
        EXPECT_TRUE(app->root().Find("MainCanvas/TopBar")->activeSelf());
        EXPECT_FALSE(
            app->root().Find("MainCanvas/Screen/HeroCanvas/Tabs/HeroStats")->Get<engine::Button>()->Click())
            << "the hero screen under the missions takes no input";
    }
}

}  // namespace
