// The skills panels in the whole scene: records at start, the first purchase starting the loop,
// the hero level through purchases, and a later start taking the saved skills.
#include "scene/skills_screen.h"

#include <gtest/gtest.h>

#include "engine/button.h"
#include "engine/label.h"
#include "engine/log.h"
#include "exploration/explore_log.h"
#include "exploration/explore_manager.h"
#include "progression/explorer_skill.h"
#include "progression/explorer_skill_manager.h"
#include "progression/explorer_skill_view.h"
#include "progression/get_player_stats.h"
#include "progression/hero_level_up.h"
#include "scene/game_app.h"
#include "state/player.h"
#include "support/game_fixture.h"

namespace skills_screen_test {

// Plays whole games in simulated time and checks the skill list: prices, locks, the exploring loop
// a purchase starts, hero level-ups and what a restart reads back. A test starts a GameApp,
// advances it past the loading sequence, then sets static Player fields or clicks nodes found by
// path. Game and test share that static state, and a value set by hand reaches the buttons in a
// later frame. Restart tests close the first game in a block of its own before the next one starts
// on the same data folder.
constexpr const char* kMainSkills = "MainCanvas/Screen/WorldCanvas/SkillDrawer/Pages/MainSkills/List/";

class SkillsScreen : public testing_support::GameFixture {
  protected:
    // The seed is set before the game is built. Without a folder argument, two calls in one test
    // work on the same save, which LaterStartTakesTheSavedLevelsPricesAndChain relies on.
    std::unique_ptr<GameApp> Start(const std::string& dataDir = {}) {
        settings.seed = 7;
        return NewGame(dataDir);
    }
    static engine::Node* Entry(GameApp& app, const std::string& key) {
        return app.root().Find(kMainSkills + key);
    }
    // Past the loading sequence with experience enough for any skill.
    static void Rich(GameApp& app, ExploreManager*& explore) {
        // ASSERT_NE needs a void function, so the manager goes out by reference. A failure leaves
        // just this function, hence the ASSERT_NO_FATAL_FAILURE around the calls.
        app.Advance(6);
        explore = app.runtime().FindObjectOfType<ExploreManager>();
        ASSERT_NE(explore, nullptr);
        Player::PlayerCurrentExp = 1'000'000'000;
        app.Advance(0.1);
    }
    // False stands for a missing node, a node without a button and a refused click alike. Time
    // moves on by 0.1 s in all three cases, so loops can press again at once with the buttons up
    // to date.
    static bool Press(GameApp& app, const std::string& path) {
        auto* n = app.root().Find(path);
        const bool clicked = n && n->Get<engine::Button>() && n->Get<engine::Button>()->Click();
        app.Advance(0.1);
        return clicked;
    }
    static engine::Button* BuyButton(GameApp& app, const std::string& key) {
        auto* n = app.root().Find(kMainSkills + key + "/Content/Row/LevelUpButton");
        return n ? n->Get<engine::Button>() : nullptr;
    }
};

TEST_F(SkillsScreen, EveryRecordExistsFromTheFirstFrameAndNoneIsEverMissing) {
    engine::Log::Clear();
    auto app = Start();
    // One frame has to be enough: the records must exist before the loading sequence is over.
    app->Frame(0.016);
    for (const char* key : ExplorerSkillManager::SkillKeys) {
        ASSERT_TRUE(Player::ExplorerSkillDatabase->contains(key)) << key;
        EXPECT_FALSE(Player::ExplorerSkillDatabase->at(key)->isFirstLoad) << key;
        EXPECT_EQ(Player::ExplorerSkillDatabase->at(key)->level, 0) << key;
    }
    EXPECT_EQ(Player::ExplorerSkillDatabase->at("Skill_2_Base")->currentCost, 10);
    app->Advance(20);
    EXPECT_FALSE(engine::Log::Contains("missing; counted as level 0"));
    EXPECT_FALSE(engine::Log::Contains("no skill entry"));
    // Only the first skill of the chain is open; the bank of a new game cannot pay it yet.
    EXPECT_FALSE(Entry(*app, "Skill_2_Base/Lock")->activeSelf());
    EXPECT_TRUE(Entry(*app, "Skill_1_Base/Lock")->activeSelf());
    EXPECT_FALSE(BuyButton(*app, "Skill_2_Base")->interactable);
}

TEST_F(SkillsScreen, TappingPaysForSkill2BaseWhichStartsExploringOnce) {
    auto app = Start();
    app->Advance(6);
    auto* explore = app->runtime().FindObjectOfType<ExploreManager>();
    ASSERT_NE(explore, nullptr);
    ASSERT_NE(explore->MainExploreButton, nullptr);
    auto* buy = BuyButton(*app, "Skill_2_Base");
    ASSERT_NE(buy, nullptr);

    // Tap (a few a second) until the bank covers the first price, well within a minute.
    int taps = 0;
    // The cap turns a bank that stops growing into a failed assertion instead of an endless loop.
    while (!buy->interactable && taps < 120) {
        explore->MainExploreButton->Click();
        ++taps;
        app->Advance(0.3);
    }
    ASSERT_TRUE(buy->interactable) << "after " << taps << " taps";
    EXPECT_LT(taps * 0.3, 60.0);
    EXPECT_FALSE(explore->ExplorerModeRun() && Player::ExplorerSkillDatabase->at("Skill_2_Base")->level > 0);

    const auto cycles = explore->CurrentCycle();
    ASSERT_TRUE(buy->Click());
    EXPECT_EQ(Player::ExplorerSkillDatabase->at("Skill_2_Base")->level, 1);
    EXPECT_TRUE(explore->ExplorerModeRun());
    app->Frame(0.016);
    const float step = explore->CurrentStep();
    // Up to the next check of the count, 0.016 + 0.6 x step + 0.02 s go by. With a step of 0.3 s
    // that is 0.216 s, still inside the step; a much shorter step could already have ended.
    ASSERT_GT(step, 0.3f);

    // A second purchase in the middle of the first step must not start the loop again: the step
    // still ends on time.
    app->Advance(step * 0.6);
    Player::PlayerCurrentExp += 15;
    app->Frame(0.02);  // the top bar's fixed tick re-checks the buttons
    ASSERT_TRUE(buy->Click());
    EXPECT_EQ(explore->CurrentCycle(), cycles);
    // Both legs make 1.2 steps, so one cycle has ended. Had the second purchase restarted the
    // loop, 0.6 of a step would have run since then and the count would not have moved.
    app->Advance(step * 0.6);
    EXPECT_EQ(explore->CurrentCycle(), cycles + 1);
    // And the loop goes on by itself.
    app->Advance(60);
    EXPECT_GT(explore->CurrentCycle(), cycles + 5);
}

TEST_F(SkillsScreen, PurchaseLevelsTheHeroAndWritesTheLevelUpEntry) {
    auto app = Start();
    app->Advance(6);
    auto* explore = app->runtime().FindObjectOfType<ExploreManager>();
    ASSERT_NE(explore, nullptr);
    // Exactly the price of the first level. Spent experience counts towards the hero level: 5930 +
    // 10 = 5940, and the 7 left over at level 2 put the threshold at 5933.
    Player::PlayerCurrentExp = 10;
    Player::PlayerCurrentLevelExp = 5930;
    const auto silver = Player::PlayerSilver;
    const auto gold = Player::PlayerGold;
    app->Frame(0.02);
    const auto entries = explore->exploreLog->CurrentExplorerSteps().size();
    ASSERT_TRUE(BuyButton(*app, "Skill_2_Base")->Click());
    EXPECT_EQ(Player::PlayerLevel, 2);
    EXPECT_EQ(Player::PlayerCurrentLevelExp, 7);
    EXPECT_EQ(Player::PlayerSilver, silver + 100);
    EXPECT_EQ(Player::PlayerGold, gold + 10);
    EXPECT_EQ(Player::CurrentHealth, 20);
    EXPECT_GT(explore->exploreLog->CurrentExplorerSteps().size(), entries);
    app->Advance(0.1);
    auto* topLevel = app->root().Find("MainCanvas/TopBar/Row/Who/Level/Value")->Get<engine::Label>();
    EXPECT_EQ(topLevel->text(), "2");
}

TEST_F(SkillsScreen, OpeningTheEquipmentPanelSetsTheSilverOfTheNextLevelUp) {
    // Opening the equipment panel at a level sets what the next level-up pays: level x 200 + 500.
    const struct {
        int level;
        // Expected pay: 1 x 200 + 500 = 700 and 5 x 200 + 500 = 1500.
        std::int64_t silver;
    } cases[] = {{1, 700}, {5, 1500}};
    for (const auto& c : cases) {
        // A folder per case keeps the second from loading the first one's save. Declared before
        // app, it is destroyed after it and so outlasts the running game.
        testing_support::TempDir fresh;
        auto app = Start(fresh.str());
        app->Advance(6);
        Player::PlayerLevel = c.level;
        // Setting the level by hand does not move the threshold, so it is set too. From ten below
        // it, the purchase for 10 reaches it exactly, which already counts as a level-up.
        Player::PlayerCurrentLevelEpxToLevelUp = HeroLevelUP::GetCurrentLevelExpToLevelUp(c.level);
        Player::PlayerCurrentLevelExp = Player::PlayerCurrentLevelEpxToLevelUp - 10;
        Player::PlayerCurrentExp = 10;
        // The level must be in place by now, because the pay is fixed when the equipment panel
        // opens.
        ASSERT_TRUE(Press(*app, "MainCanvas/NavBar/Hero"));
        ASSERT_TRUE(Press(*app, "MainCanvas/Screen/HeroCanvas/Tabs/HeroEquipment"));
        ASSERT_TRUE(Press(*app, "MainCanvas/NavBar/Explore"));
        const auto silver = Player::PlayerSilver;
        const auto gold = Player::PlayerGold;
        ASSERT_TRUE(BuyButton(*app, "Skill_2_Base")->Click()) << c.level;
        EXPECT_EQ(Player::PlayerLevel, c.level + 1);
        EXPECT_EQ(Player::PlayerSilver, silver + c.silver) << c.level;
        EXPECT_EQ(Player::PlayerGold, gold + 10) << c.level;
        EXPECT_EQ(Player::PlayerCurrentLevelEpxToLevelUp,
                  HeroLevelUP::GetCurrentLevelExpToLevelUp(c.level + 1));
    }
}

TEST_F(SkillsScreen, SavedUpgradeTrackKeepsTheContentsLengthOverRestarts) {
    // Saved tracks of another length than the content's three steps, the first step bought.
    for (const std::size_t savedSteps : {std::size_t{2}, std::size_t{8}}) {
        testing_support::TempDir fresh;
        {
            auto app = Start(fresh.str());
            app->Advance(6);
            auto& track = *Player::ExplorerSkillDatabase->at("Swordsmanship")->Upgrades;
            ASSERT_EQ(track.size(), 3u);
            // Two is shorter than the content's three steps, eight is longer. Growing leaves null
            // pointers in the new places, so the loop gives every place a fresh step.
            track.resize(savedSteps);
            for (auto& step : track) step = std::make_shared<ExplorerSkillUpgrade>();
            track[0]->isUnlocked = true;
            Player::ExplorerSkillDatabase->at("Swordsmanship")->UpgradeBoost = 10;
            Player::isNextStart = true;
            app->SaveAndFlush();
        }
        // Each run saves what it loaded. A repair that worked for one load but added or dropped
        // steps on the next would show in run 2 or 3.
        for (int run = 1; run <= 3; ++run) {
            auto app = Start(fresh.str());
            app->Advance(3);
            const auto& record = *Player::ExplorerSkillDatabase->at("Swordsmanship");
            ASSERT_EQ(record.Upgrades->size(), 3u) << savedSteps << " saved, run " << run;
            EXPECT_TRUE(record.Upgrades->at(0)->isUnlocked) << savedSteps << " saved, run " << run;
            EXPECT_FALSE(record.Upgrades->at(1)->isUnlocked);
            EXPECT_FALSE(record.Upgrades->at(2)->isUnlocked);
            EXPECT_EQ(record.UpgradeBoost, 10);
            auto* skill = Entry(*app, "Swordsmanship")->Get<ExplorerSkill>();
            ASSERT_NE(skill, nullptr);
            auto* stars = skill->explorerSkillView->StarsProgressParent;
            std::size_t shown = 0;
            // Destroyed stars can still be listed among the children, so they are not counted.
            for (const auto& star : stars->children()) shown += star->destroyed() ? 0 : 1;
            EXPECT_EQ(shown, 3u) << savedSteps << " saved, run " << run;
            Player::isNextStart = true;
            app->SaveAndFlush();
        }
    }
}

TEST_F(SkillsScreen, LaterStartTakesTheSavedLevelsPricesAndChain) {
    {
        auto app = Start();
        app->Advance(6);
        // Pays for three purchases: Skill_2_Base at 10 and then 15, and Skill_1_Base at 25. The
        // frames between them let the buttons follow.
        Player::PlayerCurrentExp = 10 + 15 + 25;
        app->Frame(0.02);
        ASSERT_TRUE(BuyButton(*app, "Skill_2_Base")->Click());
        app->Frame(0.02);
        ASSERT_TRUE(BuyButton(*app, "Skill_2_Base")->Click());
        app->Frame(0.02);
        ASSERT_TRUE(BuyButton(*app, "Skill_1_Base")->Click());
        Player::isNextStart = true;
        app->SaveAndFlush();
    }
    auto app = Start();
    app->Advance(3);
    EXPECT_EQ(Player::ExplorerSkillDatabase->at("Skill_2_Base")->level, 2);
    // The price of the third level, after 10 and 15, so it has to follow the saved level.
    EXPECT_EQ(Player::ExplorerSkillDatabase->at("Skill_2_Base")->currentCost, 22);
    EXPECT_EQ(Player::ExplorerSkillDatabase->at("Skill_1_Base")->level, 1);
    EXPECT_EQ(Player::PlayerCurrentLevelExp, 10 + 15 + 25);
    auto* cost = app->root().Find(std::string(kMainSkills) + "Skill_2_Base/Content/Row/LevelUpButton/Cost");
    ASSERT_NE(cost, nullptr);
    EXPECT_EQ(cost->Get<engine::Label>()->text(), "22");
    // Skill_1_Base at level 1 opens Swordsmanship, the next in the chain. Swordsmanship itself was
    // not bought, so Heal behind it stays locked.
    EXPECT_FALSE(Entry(*app, "Skill_1_Base/Lock")->activeSelf());
    EXPECT_FALSE(Entry(*app, "Swordsmanship/Lock")->activeSelf());
    EXPECT_TRUE(Entry(*app, "Heal/Lock")->activeSelf());
}

TEST_F(SkillsScreen, PathfindingAtTheStepFloorShowsMaxAndIsSoldAgainWhereStepsAreLonger) {
    auto app = Start();
    ExploreManager* explore = nullptr;
    ASSERT_NO_FATAL_FAILURE(Rich(*app, explore));
    const std::string button = std::string(kMainSkills) + "Skill_2_Base/Content/Row/LevelUpButton";
    auto& record = *Player::ExplorerSkillDatabase->at("Skill_2_Base");

    // Bought level by level while a level still shortens the step; the one that reaches the
    // floor is the last one sold.
    int bought = 0;
    while (bought < 40 && Press(*app, button)) ++bought;
    ASSERT_LT(bought, 40);
    EXPECT_EQ(record.level, bought);
    EXPECT_EQ(GetPlayerStats::GetPlayerExplorerStepSpeed(explore->StepTime()), GetPlayerStats::kShortestStep);
    // Takes one level off and puts it back, to show that the last level sold still mattered:
    // without it the step is longer than the floor.
    record.level -= 1;
    EXPECT_GT(GetPlayerStats::GetPlayerExplorerStepSpeed(explore->StepTime()), GetPlayerStats::kShortestStep);
    record.level += 1;

    auto* maxed = app->root().Find(button + "/Maxed");
    ASSERT_NE(maxed, nullptr);
    EXPECT_TRUE(maxed->activeInHierarchy());
    EXPECT_EQ(maxed->Get<engine::Label>()->text(), "Max");
    EXPECT_FALSE(app->root().Find(button + "/Cost")->activeSelf());
    const auto bank = Player::PlayerCurrentExp;
    EXPECT_FALSE(Press(*app, button));
    EXPECT_EQ(record.level, bought);
    EXPECT_EQ(Player::PlayerCurrentExp, bank);
    // The rest step is not at its floor: Medicine is still sold.
    EXPECT_FALSE(app->root()
                     .Find(std::string(kMainSkills) + "Medicine/Content/Row/LevelUpButton/Maxed")
                     ->activeSelf());

    // A later level of the land has longer steps: another level shortens them again.
    auto& progress = *Player::locationData->at("Murgia");
    const std::string next = "MainCanvas/Screen/WorldCanvas/ExploreCanvas/ExploreScreen/LevelProgress/Next";
    // Fills the points and presses Next up to location 4. If Next does not respond, the guard ends
    // the loop and the assertion after it fails.
    for (int guard = 0; guard < 10 && progress.currentLocation < 4; ++guard) {
        progress.currentPoints = progress.currentMaxPoints;  // the level's points, earned
        app->Advance(3);
        Press(*app, next);
    }
    ASSERT_EQ(progress.currentLocation, 4);
    // The checks below depend on this: at an unchanged skill level, the longer step time lifts the
    // step off the floor, so another level has an effect again.
    ASSERT_GT(GetPlayerStats::GetPlayerExplorerStepSpeed(explore->StepTime()), GetPlayerStats::kShortestStep);
    EXPECT_FALSE(maxed->activeSelf());
    EXPECT_TRUE(app->root().Find(button + "/Cost")->activeSelf());
    EXPECT_TRUE(Press(*app, button));
    EXPECT_EQ(record.level, bought + 1);
}

TEST_F(SkillsScreen, MedicineAtTheRestFloorShowsMaxToo) {
    auto app = Start();
    ExploreManager* explore = nullptr;
    ASSERT_NO_FATAL_FAILURE(Rich(*app, explore));
    // The chain up to Medicine opens one skill at a time.
    for (const char* key : {"Skill_2_Base", "Skill_1_Base", "Swordsmanship", "Heal", "Blocking", "Vitality",
                            "Ranger", "Fancing"})
        ASSERT_TRUE(Press(*app, std::string(kMainSkills) + key + "/Content/Row/LevelUpButton")) << key;
    const std::string button = std::string(kMainSkills) + "Medicine/Content/Row/LevelUpButton";
    int bought = 0;
    while (bought < 40 && Press(*app, button)) ++bought;
    // A Medicine that was still locked would end the loop at once with 0, which the upper bound
    // alone would let pass.
    ASSERT_GT(bought, 0);
    ASSERT_LT(bought, 40);
    // The rest step has its own speed function but stops at the same floor as the exploring step.
    EXPECT_EQ(GetPlayerStats::GetPlayerHealStepSpeed(explore->StepTime()), GetPlayerStats::kShortestStep);
    EXPECT_TRUE(app->root().Find(button + "/Maxed")->activeInHierarchy());
    EXPECT_FALSE(app->root().Find(button + "/Cost")->activeSelf());
    EXPECT_EQ(Player::ExplorerSkillDatabase->at("Medicine")->level, bought);
}

}  // namespace skills_screen_test
