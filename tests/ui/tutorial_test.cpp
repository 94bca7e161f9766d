// The tutorial through the scene: from the profile screen on, each step leaves only its button
// usable, steps 1 and 2 run back to back, a step left open resumes at the next launch, a skip
// ends it for good, and a step whose button went away ends instead of locking the screen.
#include <gtest/gtest.h>

#include "engine/button.h"
#include "engine/date_time.h"
#include "engine/platform.h"
#include "engine/text_input.h"
#include "scene/game_app.h"
#include "state/player.h"
#include "support/game_fixture.h"
#include "ui/tutorial_controller.h"

namespace {

constexpr const char* kExplore = "MainCanvas/Screen/WorldCanvas/ExploreCanvas/ExploreScreen/ExploreButton";
constexpr const char* kPathfinding =
    "MainCanvas/Screen/WorldCanvas/SkillDrawer/Pages/MainSkills/List/Skill_2_Base/Content/Row/LevelUpButton";
constexpr const char* kHero = "MainCanvas/NavBar/Hero";
constexpr const char* kMissions = "MainCanvas/NavBar/Missions";
constexpr const char* kOptions = "MainCanvas/TopBar/Row/Options";

struct TutorialTest : testing_support::GameFixture {
    void Launch() {
        settings.seed = 5;
        settings.online = true;
        testing_support::GameFixture::Launch();
    }
    // A first start up to the profile confirmed and step 0 on screen.
    void NewHero() {
        Launch();
        app->Advance(3);
        auto* input = Find("ProfileScreen/Card/Name/Input")->Get<engine::TextInput>();
        input->Type("Mira");
        input->EndEdit();
        ASSERT_TRUE(Press("ProfileScreen/Card/Start"));
        app->Advance(1);
    }
    engine::Node* Find(const std::string& path) { return app->root().Find(path); }
    bool Press(const std::string& path) {
        auto* n = Find(path);
        EXPECT_NE(n, nullptr) << path;
        return n && n->Get<engine::Button>()->Click();
    }
    bool Usable(const std::string& path) { return Find(path)->Get<engine::Button>()->CanClick(); }
    bool StepShown(int step) {
        auto* n = Find("Tutorial/Step" + std::to_string(step));
        return n && n->activeInHierarchy();
    }
    TutorialController* Tutorial() { return app->runtime().FindObjectOfType<TutorialController>(); }
    LocationSaveData& Murgia() { return *(*Player::locationData)["Murgia"]; }
    // Taps Explore until the level has `points`.
    void TapTo(long long points) {
        for (int i = 0; i < 400 && Murgia().currentPoints < points; ++i) {
            Press(kExplore);
            app->Advance(0.05);
        }
    }
};

}  // namespace

TEST_F(TutorialTest, EachStepLeavesOnlyItsButtonAndStepsOneAndTwoRunBackToBack) {
    NewHero();
    ASSERT_TRUE(StepShown(0));
    EXPECT_TRUE(Usable(kExplore));
    for (const char* other : {kHero, kMissions, kOptions}) EXPECT_FALSE(Usable(other)) << other;
    EXPECT_TRUE(Usable("Tutorial/Step0/Skip")) << "the skip button is not one of the scene's";
    ASSERT_TRUE(Press(kExplore));
    EXPECT_FALSE(StepShown(0));
    EXPECT_EQ(Player::TutorialCurrentStep, 1);
    for (const char* other : {kHero, kMissions, kOptions}) EXPECT_TRUE(Usable(other)) << other;

    // Step 1 waits for exactly the 40th point of the level: one tap from 39 or to 41 starts nothing.
    const long long before = Murgia().currentPoints;
    ASSERT_TRUE(Press(kExplore));
    const long long gain = Murgia().currentPoints - before;
    ASSERT_GT(gain, 0);
    ASSERT_LT(gain, 39);
    for (const long long end : {39LL, 41LL}) {
        Murgia().currentPoints = end - gain;
        ASSERT_TRUE(Press(kExplore));
        app->Advance(0.05);
        ASSERT_EQ(Murgia().currentPoints, end);
        EXPECT_FALSE(StepShown(1)) << end;
    }
    Player::PlayerCurrentExp = 10;  // what 40 points of taps bring at least
    Murgia().currentPoints = 40 - gain;
    ASSERT_TRUE(Press(kExplore));
    app->Advance(0.05);
    ASSERT_TRUE(StepShown(1));
    EXPECT_TRUE(Usable(kPathfinding));
    EXPECT_FALSE(Usable(kHero));
    ASSERT_TRUE(Press(kPathfinding));
    EXPECT_FALSE(StepShown(1));
    EXPECT_TRUE(StepShown(2)) << "step 2 follows at once";
    EXPECT_EQ(Player::TutorialCurrentStep, 2);
    EXPECT_TRUE(Usable(kHero));
    EXPECT_FALSE(Usable(kMissions));
    ASSERT_TRUE(Press(kHero));
    EXPECT_FALSE(StepShown(2));
    EXPECT_EQ(Player::TutorialCurrentStep, 3);
    EXPECT_TRUE(Usable(kMissions));

    // Step 3 comes when the world screen is shown again.
    ASSERT_TRUE(Press("MainCanvas/NavBar/Explore"));
    app->Advance(0.1);
    ASSERT_TRUE(StepShown(3));
    EXPECT_FALSE(Usable(kMissions));
    ASSERT_TRUE(Press("MainCanvas/NavBar/Inventory"));
    EXPECT_FALSE(StepShown(3));
    EXPECT_EQ(Player::TutorialCurrentStep, 4);
    ASSERT_TRUE(Press("MainCanvas/NavBar/Explore"));
    app->Advance(0.1);
    for (int s = 0; s < 4; ++s) EXPECT_FALSE(StepShown(s)) << "the last step does not return";
}

TEST_F(TutorialTest, AButtonThatWasNotUsableStaysSoAfterTheStep) {
    NewHero();
    ASSERT_TRUE(StepShown(0));
    // Pathfinding costs more experience than a new hero has: its button is off before and after.
    ASSERT_FALSE(Find(kPathfinding)->Get<engine::Button>()->interactable);
    ASSERT_TRUE(Press(kExplore));
    EXPECT_FALSE(Find(kPathfinding)->Get<engine::Button>()->interactable);
}

TEST_F(TutorialTest, AStepLeftOpenRunsAgainAtTheNextLaunchAndASkipEndsItForGood) {
    NewHero();
    ASSERT_TRUE(StepShown(0));
    ASSERT_EQ(app->Quit(), "");
    Launch();
    app->Advance(4);
    EXPECT_FALSE(StepShown(0)) << "not under the loading screen";
    app->Advance(2);
    ASSERT_TRUE(StepShown(0)) << "resumed";
    EXPECT_FALSE(Usable(kHero));

    ASSERT_TRUE(Press("Tutorial/Step0/Skip"));
    EXPECT_TRUE(Player::isTutorialFinish);
    EXPECT_FALSE(StepShown(0));
    EXPECT_TRUE(Usable(kHero));
    // No trigger starts a step again, the 40th point included.
    Player::TutorialCurrentStep = 1;
    TapTo(40);
    for (int s = 0; s < 4; ++s) EXPECT_FALSE(StepShown(s)) << s;
    ASSERT_EQ(app->Quit(), "");
    Launch();
    app->Advance(7);
    for (int s = 0; s < 4; ++s) EXPECT_FALSE(StepShown(s)) << s;
}

TEST_F(TutorialTest, AStepWhoseButtonIsGoneEndsAndGivesTheButtonsBack) {
    NewHero();
    ASSERT_TRUE(StepShown(0));
    ASSERT_FALSE(Usable(kHero));
    Find(kExplore)->Hide();
    app->Advance(0.05);
    EXPECT_FALSE(StepShown(0));
    EXPECT_FALSE(Tutorial()->isTutorialActive);
    EXPECT_TRUE(Usable(kHero));
}
