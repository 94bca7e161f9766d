// Level buttons of the level-selection panel: switching the level never adds a step routine.
#include "exploration/explore_level_prefab.h"

#include <gtest/gtest.h>

#include "progress_fixture.h"
#include "support/explore_access.h"

namespace {

using progress_test::ProgressApp;

// Learns Skill_2_Base at level 1 so that automatic steps run, and adds the button under test. The
// calm level is a copy, so changing its chances leaves the location's own level alone.
struct LevelButtonScene : ProgressApp {
    ExploreLevelPrefab* button = nullptr;
    // A level without fights or treasures: nothing stops the step routines, so their count shows.
    ExplorerLevelData calm;
    void SetUp() override {
        ProgressApp::SetUp();
        auto record = std::make_shared<ExplorerSkillPlayerData>();
        record->level = 1;
        (*Player::ExplorerSkillDatabase)["Skill_2_Base"] = record;
        button = app->root().AddChild("LevelButton")->Add<ExploreLevelPrefab>();
        calm = explore->CurrentLocation()->ExloperDevelData[2];
        calm.ExplorerStepChance = 1;
        calm.ChanceOn_AdTresureFound = calm.ChanceOn_CollectionTresureFound = calm.ChanceOn_Fight = 0;
    }
    // Steps made in `seconds` of play.
    int StepsIn(double seconds) {
        // Takes the difference of the cycle counter, so steps made before the call do not count.
        const int before = explore->CurrentCycle();
        app->Advance(seconds, 0.05);
        return explore->CurrentCycle() - before;
    }
};

TEST_F(LevelButtonScene, SwitchingTheLevelWhileExploringKeepsOneStepRoutine) {
    explore->StartExplore();
    button->Data = &calm;
    for (int i = 0; i < 3; ++i) button->LoadExploreLevel();
    EXPECT_EQ(explore->CurrentData(), &calm);
    // Lets the routine begin a step on the new level, since CurrentStep() is the divisor below.
    app->Advance(0.2);
    ASSERT_GT(explore->CurrentStep(), 0.f);
    const double seconds = 40;
    // With a step of 1.85 s, for example, 40 s hold 21 whole steps; 20 to 22 pass, while two
    // routines would make about 42.
    const int oneRoutine = static_cast<int>(seconds / explore->CurrentStep());
    const int steps = StepsIn(seconds);
    EXPECT_GE(steps, oneRoutine - 1) << "exploring goes on";
    EXPECT_LE(steps, oneRoutine + 1) << "a second routine would double the steps";
}

TEST_F(LevelButtonScene, TheMainMenuButtonOnlyStartsExploringOnce) {
    // Without this call the press below would do nothing, as the last test shows.
    button->FromMM();
    ExploreManagerTestAccess::ForgetExploringStarted(*explore);
    button->LoadExploreLevel();
    EXPECT_TRUE(explore->ExplorerModeRun());
    EXPECT_EQ(explore->CurrentData(), &explore->CurrentLocation()->ExloperDevelData[0]);
    // A level other than the first is set so that a second press that started over would show.
    explore->SetCurrentLevel(&calm);
    button->LoadExploreLevel();  // exploring runs: nothing
    EXPECT_EQ(explore->CurrentData(), &calm);
    app->Advance(0.2);
    const int oneRoutine = static_cast<int>(40 / explore->CurrentStep());
    EXPECT_LE(StepsIn(40), oneRoutine + 1);
}

TEST_F(LevelButtonScene, ALevelButtonDoesNothingBeforeExploringStarts) {
    ExploreManagerTestAccess::ForgetExploringStarted(*explore);
    const auto* before = explore->CurrentData();
    // Data points at a real level, so the unchanged pointer below comes from exploring not having
    // started.
    button->Data = &explore->CurrentLocation()->ExloperDevelData[3];
    button->LoadExploreLevel();
    EXPECT_EQ(explore->CurrentData(), before);
}

}  // namespace
