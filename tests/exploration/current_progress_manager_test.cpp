// Location progress: the points curve, and the level arrows pressed through the whole scene.
#include "exploration/current_progress_manager.h"

#include <gtest/gtest.h>

#include <map>

#include "engine/platform.h"
#include "progress_fixture.h"
#include "state/currency_converter.h"
#include "ui/canvas_manager.h"
#include "ui/game_hooks.h"

namespace {

using progress_test::kRow;
using progress_test::ProgressApp;

// Plays a location's levels through the scene: tests press the arrow buttons by node path, then
// compare the progress record, the texts shown and the level data in use. Points are often written
// straight into the record, followed by a refresh that brings the label and the arrow up to date.
// A recording service takes the place of the platform's score service, so the tests can see when a
// score is sent. The points curve is checked apart from the scene, as a static function.
constexpr const char* kBuySkill2Base =
    "MainCanvas/Screen/WorldCanvas/SkillDrawer/Pages/MainSkills/List/Skill_2_Base/Content/Row/LevelUpButton";

TEST(CurrentProgressManager, PointsRequirementFollowsTheCurveWithItsFallbackAndDip) {
    // Levels 0 to 9 rise by 15 from 100, so level 9 needs 100 + 9 * 15 = 235. Level 10 dips to 200
    // and level 11 jumps to 892. The dip is part of the expected curve, so smoothing it out fails
    // here.
    const struct {
        int level;
        long long points;
    } cases[] = {{0, 100}, {1, 115}, {2, 130},  {3, 145},  {4, 160},   {5, 175},   {6, 190},   {7, 205},
                 {8, 220}, {9, 235}, {10, 200}, {11, 892}, {12, 1840}, {13, 3082}, {14, 4650}, {15, 6576}};
    for (const auto& c : cases)
        EXPECT_EQ(CurrentProgressManager::GetCurrentLevelExpToLevelUpLocation(c.level), c.points)
            << "level " << c.level;
}

// Records every score report instead of a platform.
struct RecordingServices : engine::GameServices {
    std::vector<std::pair<std::string, std::int64_t>> reports;
    void ReportScore(const std::string& id, std::int64_t score) override { reports.emplace_back(id, score); }
    void ShowLeaderboard(const std::string&) override {}
};

struct CurrentProgressScene : ProgressApp {
    // Shared with the platform object, which uses it while the test reads the list. Each test has
    // its own instance, so the list starts empty.
    std::shared_ptr<RecordingServices> services = std::make_shared<RecordingServices>();
    void SetUp() override {
        ProgressApp::SetUp();
        engine::Platform::Instance().gameServices = services;
    }
    // Reads the button's own flag, which is what lights the arrow; it does not press anything.
    bool NextEnabled() { return Btn(std::string(kRow) + "Next")->interactable; }
    // What Murgia's level after `completed` needs, from the content's points offset.
    std::int64_t NeedAfter(int completed) {
        // The curve is asked for the level after the completed one, moved by the location's
        // offset. With an offset of 0, completing level 0 asks for level 1, which is 115 points.
        return CurrentProgressManager::GetCurrentLevelExpToLevelUpLocation(
            completed + explore->CurrentLocation()->expStartPoint + 1);
    }
};

TEST_F(CurrentProgressScene, CompletingLevelZeroAndPressingNextShowsLevelOneWithPointsReset) {
    EXPECT_EQ(TextOf(std::string(kRow) + "Level/Number"), "0");
    EXPECT_FALSE(NextEnabled()) << "points still to earn";
    auto& r = Record();
    r.currentPoints = r.currentMaxPoints + 7;  // the surplus is lost on next
    // Writing to the record alone does not redraw anything here; this call works out the arrow and
    // the caption from the new points.
    progress->RefreshCurrentProgress();
    EXPECT_TRUE(NextEnabled());
    EXPECT_EQ(TextOf(std::string(kRow) + "Points/Caption/Value"), "Level complete! Go on ▶");

    ASSERT_TRUE(Press(std::string(kRow) + "Next"));
    EXPECT_EQ(r.currentLocation, 1);
    EXPECT_EQ(r.maxUnlockedLocation, 1);
    EXPECT_EQ(r.currentPoints, 0);
    EXPECT_EQ(r.currentMaxPoints, NeedAfter(0));
    EXPECT_EQ(TextOf(std::string(kRow) + "Level/Number"), "1");
    EXPECT_EQ(TextOf(std::string(kRow) + "Points/Caption/Value"),
              "0 / " + CurrencyConverter::CurrencyToString(static_cast<double>(NeedAfter(0))));
    const auto& levels = explore->CurrentLocation()->ExloperDevelData;
    // Compares addresses: the current data must be the entry inside the location's own list, not
    // an equal copy.
    EXPECT_EQ(explore->CurrentData(), &levels[1]);
    EXPECT_FLOAT_EQ(explore->StepTime(), levels[1].StartExplorationStepTime);
    EXPECT_FALSE(NextEnabled());
    // The leaderboard gets the highest level as it stood before the press.
    ASSERT_EQ(services->reports.size(), 1u);
    EXPECT_EQ(services->reports[0].first, "murgia_highest_level");
    // Level 0 was the highest before the press, so the score is 0 although level 1 is open by now.
    EXPECT_EQ(services->reports[0].second, 0);
}

TEST_F(CurrentProgressScene, WalkingDownAndBackUpChangesNeitherTheHighestLevelNorThePoints) {
    ReachMurgiaLevel(1);
    auto& r = Record();
    r.currentPoints = 30;
    progress->RefreshCurrentProgress();

    ASSERT_TRUE(Press(std::string(kRow) + "Prev"));
    EXPECT_EQ(r.currentLocation, 0);
    EXPECT_EQ(explore->CurrentData(), (explore->CurrentLocation()->ExloperDevelData).data());
    EXPECT_TRUE(NextEnabled()) << "below the highest level the arrow climbs";
    ASSERT_TRUE(Press(std::string(kRow) + "Next"));
    EXPECT_EQ(r.currentLocation, 1);
    EXPECT_EQ(r.maxUnlockedLocation, 1);
    EXPECT_EQ(r.currentPoints, 30);
    // Level 1's need is the one set when level 0 was completed; stepping down and up must not work
    // out another.
    EXPECT_EQ(r.currentMaxPoints, NeedAfter(0));
    // Back on the highest level without the points the arrow opens nothing.
    EXPECT_FALSE(NextEnabled());
    // Called directly because the unlit arrow would refuse the press, so this tests the manager's
    // own check of the points.
    progress->LoadNextLocation();
    EXPECT_EQ(r.currentLocation, 1);
    EXPECT_EQ(r.maxUnlockedLocation, 1);
    EXPECT_EQ(r.currentPoints, 30);
    // Opening level 1 accounts for the one report; neither the walk nor the refused call adds
    // another.
    EXPECT_EQ(services->reports.size(), 1u);
}

TEST_F(CurrentProgressScene, WalkingDownWithFullPointsKeepsThemForTheHighestLevel) {
    ReachMurgiaLevel(1);
    FillPoints();
    ASSERT_TRUE(Press(std::string(kRow) + "Prev"));
    // This climb from 0 to 1 goes to a level that is already open, so it must not spend the full
    // points or open level 2.
    ASSERT_TRUE(Press(std::string(kRow) + "Next"));
    auto& r = Record();
    EXPECT_EQ(r.currentLocation, 1);
    EXPECT_EQ(r.maxUnlockedLocation, 1);
    EXPECT_EQ(r.currentPoints, NeedAfter(0));
    EXPECT_TRUE(NextEnabled());
}

TEST_F(CurrentProgressScene, PointsNotFullNeverUnlock) {
    auto& r = Record();
    // One point short is the closest case that must still be refused, both by the button and by
    // the direct call.
    r.currentPoints = r.currentMaxPoints - 1;
    progress->RefreshCurrentProgress();
    EXPECT_FALSE(Press(std::string(kRow) + "Next")) << "the arrow is off";
    progress->LoadNextLocation();  // as the debug panel would
    EXPECT_EQ(r.currentLocation, 0);
    EXPECT_EQ(r.maxUnlockedLocation, 0);
    EXPECT_EQ(r.currentPoints, r.currentMaxPoints - 1);
    EXPECT_TRUE(services->reports.empty());
}

TEST_F(CurrentProgressScene, PrevOnTheFirstLevelDoesNothing) {
    // The press itself goes through, since the button is on at level 0; the handler is what keeps
    // the level from going below 0.
    ASSERT_TRUE(Press(std::string(kRow) + "Prev"));
    EXPECT_EQ(Record().currentLocation, 0);
    EXPECT_EQ(explore->CurrentData(), (explore->CurrentLocation()->ExloperDevelData).data());
}

TEST_F(CurrentProgressScene, PastTheLastLevelTheCountsGoOnWithTheLastLevelsData) {
    const auto& levels = explore->CurrentLocation()->ExloperDevelData;
    const int last = static_cast<int>(levels.size()) - 1;
    // One step beyond the list: with 10 levels, last is 9, the counters reach 10 and the data
    // stays at entry 9. The number shown and the points needed follow the counter, not the clamped
    // entry.
    ReachMurgiaLevel(last + 1);
    auto& r = Record();
    EXPECT_EQ(r.currentLocation, last + 1);
    EXPECT_EQ(r.maxUnlockedLocation, last + 1);
    EXPECT_EQ(explore->CurrentData(), &levels[static_cast<std::size_t>(last)]);
    EXPECT_EQ(r.currentMaxPoints, NeedAfter(last));
    EXPECT_EQ(TextOf(std::string(kRow) + "Level/Number"), std::to_string(last + 1));
}

TEST_F(CurrentProgressScene, LevelsSavedAtTheTopOfTheRangeStayThereWhenTheNextIsOpened) {
    auto& r = Record();
    // Adding 1 to this value would overflow a signed int, so opening the next level has to leave
    // both counters where they are.
    r.currentLocation = INT32_MAX;
    r.maxUnlockedLocation = INT32_MAX;
    Restart();
    FillPoints();
    EXPECT_TRUE(Btn(std::string(kRow) + "Next")->interactable) << "the highest level, its points full";
    ASSERT_TRUE(Press(std::string(kRow) + "Next"));
    // Looked up again rather than through r, which was taken before the restart.
    EXPECT_EQ(Record().currentLocation, INT32_MAX);
    EXPECT_EQ(Record().maxUnlockedLocation, INT32_MAX);
}

TEST_F(CurrentProgressScene, LargePointsShowInShortNumbers) {
    auto& r = Record();
    // 1500 falls in the thousands and 2500000 in the millions. Just the suffixes are checked,
    // which leaves the digits and rounding to the converter.
    r.currentPoints = 1500;
    r.currentMaxPoints = 2500000;
    progress->RefreshCurrentProgress();
    const std::string text = TextOf(std::string(kRow) + "Points/Caption/Value");
    EXPECT_NE(text.find("k / "), std::string::npos) << text;
    EXPECT_NE(text.find('M'), std::string::npos) << text;
}

TEST_F(CurrentProgressScene, RestartRestoresTheLevelAndTheLitArrow) {
    ReachMurgiaLevel(2);
    FillPoints();
    Restart();
    EXPECT_EQ(Record().currentLocation, 2);
    // The level data is found again from the saved level number, so entry 2 must be in use after
    // the restart.
    EXPECT_EQ(explore->CurrentData(), &explore->CurrentLocation()->ExloperDevelData[2]);
    EXPECT_EQ(TextOf(std::string(kRow) + "Level/Number"), "2");
    EXPECT_TRUE(Btn(std::string(kRow) + "Next")->interactable);
    EXPECT_EQ(progress->ProgressFill->fillAmount, 1.f) << "a complete level shows a full bar";
}

TEST_F(CurrentProgressScene, TheTutorialStepStartsOnlyWhereItApplies) {
    int started = 0;
    GameHooks::Running().startTutorial = [&] { ++started; };
    Player::isTutorialFinish = false;
    Player::TutorialCurrentStep = 3;
    // Step 3 on the main canvas is the case that starts the step. Step 2 is refused, and so is
    // step 3 with isMain off; the final count of 1 shows that the refused calls did not reach the
    // hook.
    EXPECT_TRUE(progress->checkTutorial());
    Player::TutorialCurrentStep = 2;
    EXPECT_FALSE(progress->checkTutorial());
    Player::TutorialCurrentStep = 3;
    progress->canvas->isMain = false;
    EXPECT_FALSE(progress->checkTutorial());
    EXPECT_EQ(started, 1);
}

TEST_F(CurrentProgressScene, TheLabelAndTheNextArrowFollowTheBlowsOfAFight) {
    // Exploring on its own, with a hero whose armour takes every blow and who barely scratches
    // the foe, so the fight lasts.
    Player::PlayerCurrentExp = 1000000;
    app->Advance(0.1);
    ASSERT_TRUE(Press(kBuySkill2Base));
    // Set after the skill is bought, so that these values are the ones the fight begins with.
    Player::Attack = 1;
    Player::Defense = 1000000;
    auto& r = Record();
    // At most 6000 steps of 0.05 s, or 300 s; the cap turns a fight that never comes into a failed
    // assertion instead of an endless loop.
    for (int i = 0; i < 6000 && !explore->isFightMode(); ++i) {
        r.currentPoints = 0;  // the steps before the fight do not complete the level
        app->Advance(0.05);
    }
    ASSERT_TRUE(explore->isFightMode());
    ASSERT_FALSE(NextEnabled());
    const std::string value = std::string(kRow) + "Points/Caption/Value";
    const auto shown = [&] {
        return std::to_string(r.currentPoints) + " / " + std::to_string(r.currentMaxPoints);
    };
    // The next enemy blow: its experience is the level's points and the label shows them at once.
    auto points = r.currentPoints;
    // Stops on the first change of points, on the end of the fight or after 400 * 0.05 = 20 s. The
    // two assertions after it rule out the last two.
    for (int i = 0; i < 400 && r.currentPoints == points && explore->isFightMode(); ++i) app->Advance(0.05);
    ASSERT_GT(r.currentPoints, points);
    ASSERT_TRUE(explore->isFightMode());
    EXPECT_EQ(TextOf(value), shown());
    EXPECT_FALSE(NextEnabled());

    // A blow that completes the level lights the next arrow while the fight goes on.
    r.currentPoints = r.currentMaxPoints - 1;
    // Taken again after the edit, as the loop waits for a change from this value. With one point
    // missing, any blow that brings experience completes the level.
    points = r.currentPoints;
    for (int i = 0; i < 400 && r.currentPoints == points && explore->isFightMode(); ++i) app->Advance(0.05);
    ASSERT_GT(r.currentPoints, points);
    ASSERT_TRUE(explore->isFightMode());
    EXPECT_EQ(TextOf(value), "Level complete! Go on ▶");
    EXPECT_TRUE(NextEnabled());
}

struct OfflineProgressScene : CurrentProgressScene {
    void SetUp() override {
        // Set ahead of the base set-up, so the flag already holds while that runs.
        offline = true;
        CurrentProgressScene::SetUp();
    }
};

TEST_F(OfflineProgressScene, OfflineTheLevelOpensWithoutAScoreReport) {
    ReachMurgiaLevel(1);
    EXPECT_EQ(Record().maxUnlockedLocation, 1);
    // The same climb with a connection sends a report; here the level opens and nothing is sent.
    EXPECT_TRUE(services->reports.empty());
}

}  // namespace
