// The core loop end to end, headless: a new hero taps until the bank covers "Skill_2_Base", buys
// it, and then explores, fights, loots and rests on its own for an hour of game time.
#include <gtest/gtest.h>

#include "engine/button.h"
#include "engine/log.h"
#include "exploration/explore_log.h"
#include "exploration/explore_manager.h"
#include "progression/get_player_stats.h"
#include "scene/game_app.h"
#include "state/player.h"
#include "state/save_file.h"
#include "support/game_fixture.h"

namespace {

constexpr const char* kBuySkill2Base =
    "MainCanvas/Screen/WorldCanvas/SkillDrawer/Pages/MainSkills/List/Skill_2_Base/Content/Row/LevelUpButton";

struct CoreLoop : ::testing::TestWithParam<std::uint64_t> {
    testing_support::TempDir dir;

    std::unique_ptr<GameApp> Start(bool headless = false) {
        GameOptions o;
        o.headless = headless;
        o.dataDir = dir.str();
        o.clock = std::make_shared<engine::FakeClock>(
            engine::DateTime{engine::DateTime::FromUnixMillisecondsUtc(1798000000000LL)});
        o.seed = GetParam();
        o.language = "en";
        auto app = std::make_unique<GameApp>(o);
        EXPECT_EQ(app->error(), "");
        return app;
    }
};

TEST_P(CoreLoop, TapBuyTheFirstSkillAndAnHourOfExploringOnItsOwn) {
    auto app = Start();
    app->Advance(6);  // the loading sequence
    auto* explore = app->runtime().FindObjectOfType<ExploreManager>();
    ASSERT_NE(explore, nullptr);
    auto* buyNode = app->root().Find(kBuySkill2Base);
    ASSERT_NE(buyNode, nullptr);
    auto* buy = buyNode->Get<engine::Button>();
    ASSERT_NE(buy, nullptr);
    const auto silver = Player::PlayerSilver;

    // Three taps a second until the bank covers the first skill: within a minute.
    int taps = 0;
    while (!buy->interactable && taps < 180) {
        ASSERT_TRUE(explore->MainExploreButton->Click());
        ++taps;
        app->Advance(1.0 / 3.0);
    }
    ASSERT_TRUE(buy->interactable);
    EXPECT_LE(taps, 60 * 3) << "taps needed";
    EXPECT_EQ(explore->CurrentCycle(), 0) << "nothing explores on its own before the purchase";
    ASSERT_TRUE(buy->Click());
    ASSERT_EQ(Player::ExplorerSkillDatabase->at("Skill_2_Base")->level, 1);
    const auto expAfterPurchase = Player::PlayerCurrentExp;

    // An hour of game time, watched once a game second; frames of 0.1 s of game time.
    app->runtime().time().setTimeScale(2);
    bool sawFight = false, sawRest = false;
    for (int s = 0; s < 3600; ++s) {
        app->Advance(0.5, 0.05);
        sawFight = sawFight || explore->isFightMode();
        sawRest = sawRest || explore->isRest();
        ASSERT_LE(explore->exploreLog->CurrentExplorerSteps().size(), 10u);
    }
    EXPECT_GT(explore->CurrentCycle(), 600) << "automatic steps";
    EXPECT_TRUE(sawFight);
    EXPECT_TRUE(sawRest);
    EXPECT_GT(Player::MonstersKilled, 20);
    int counted = 0;
    for (const auto& [name, kills] : *Player::EnemyKilledData) counted += kills->DeathCounter;
    EXPECT_EQ(counted, Player::MonstersKilled);
    EXPECT_FALSE(Player::Inventory->empty());
    EXPECT_GT(Player::PlayerCurrentExp, expAfterPurchase + 3000);
    EXPECT_GT(Player::PlayerSilver, silver);
    EXPECT_LE(Player::CurrentHealth, GetPlayerStats::GetPlayerMaxHealth());
    EXPECT_FALSE(engine::Log::Contains("routine ended by an error"));

    // The save on disk holds the same.
    app->SaveAndFlush();
    SaveFile file(dir.path());
    auto loaded = file.Load();
    ASSERT_EQ(loaded.outcome, SaveLoadOutcome::Loaded) << loaded.message;
    const auto& save = *loaded.save;
    EXPECT_EQ(save.MonstersKilled, Player::MonstersKilled);
    ASSERT_TRUE(save.EnemyKilledData);
    EXPECT_EQ(save.EnemyKilledData->size(), Player::EnemyKilledData->size());
    ASSERT_TRUE(save.Inventory);
    EXPECT_EQ(save.Inventory->size(), Player::Inventory->size());
    EXPECT_EQ(save.PlayerCurrentExp, Player::PlayerCurrentExp);
    EXPECT_EQ(save.PlayerSilver, Player::PlayerSilver);
    // Every automatic step is counted for the statistics page, the taps before the purchase not.
    EXPECT_EQ(save.AllExplorerSteps, explore->CurrentCycle());
}

TEST_P(CoreLoop, HeadlessTheFramesBetweenStepsAndFightsArePassedOver) {
    auto app = Start(true);
    app->Advance(6);
    auto* explore = app->runtime().FindObjectOfType<ExploreManager>();
    ASSERT_NE(explore, nullptr);
    Player::PlayerCurrentExp += 10;
    app->Advance(0.1);
    auto* buy = app->root().Find(kBuySkill2Base);
    ASSERT_TRUE(buy && buy->Get<engine::Button>() && buy->Get<engine::Button>()->Click());
    const auto runBefore = app->runtime().framesRun();
    const auto framesBefore = app->runtime().time().frameCount();
    app->Advance(1800);
    EXPECT_GT(explore->CurrentCycle(), 300) << "automatic steps";
    EXPECT_GT(Player::MonstersKilled, 10);
    const auto run = app->runtime().framesRun() - runBefore;
    const auto frames = app->runtime().time().frameCount() - framesBefore;
    EXPECT_EQ(frames, 1800u * 60u);
    // Something waiting for every frame's end (or an Update that changes the state) would make
    // every frame run.
    EXPECT_LT(run * 5, frames) << run << " of " << frames << " frames ran";
}

INSTANTIATE_TEST_SUITE_P(Seeds, CoreLoop, ::testing::Values(1u, 2u));

}  // namespace
