// Hero level: the required-experience curve, the level-up rule, its rewards and the hero-level block.
#include "progression/hero_level_up.h"

#include <gtest/gtest.h>

#include "engine/image.h"
#include "engine/label.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "state/player.h"

// The fixture carries the class's name so the suite reads HeroLevelUP.
namespace hero_level_up_test {

using Level = ::HeroLevelUP;

// Puts the static Player fields into a known new-game state and wires one level component to its
// two labels and its bar. Player outlives each test, so the state is reset both before and after
// it.
class HeroLevelUP : public ::testing::Test {
  protected:
    // One test also calls this by hand between its cases. Each call adds another HeroLevel node to
    // the same runtime and points hero at the newest component.
    void SetUp() override {
        Player::ResetToStart();
        // Without this, a message logged by one case would still be found when the next case looks
        // for its own.
        engine::Log::Clear();
        // A new game: level 1, 10 health, the first requirement.
        Player::PlayerLevel = 1;
        Player::MaxHealth = 10;
        Player::CurrentHealth = 10;
        Player::PlayerSilver = 20;
        Player::PlayerGold = 5;
        Player::PlayerCurrentLevelEpxToLevelUp = Level::GetCurrentLevelExpToLevelUp(1);
        auto* node = rt.root().AddChild("HeroLevel");
        hero = node->Add<Level>();
        hero->CurrentLevelLabel = node->AddChild("Level")->Add<engine::Label>();
        hero->PlayerCurrentExperianceLabel = node->AddChild("Exp")->Add<engine::Label>();
        hero->CurrentLevelProgress = node->AddChild("Bar")->Add<engine::Image>();
    }
    void TearDown() override { Player::ResetToStart(); }

    engine::Runtime rt;
    // Set by SetUp and not deleted here; it belongs to a node in rt.
    Level* hero = nullptr;
};

// The level 100 value is above the 32-bit range, so the curve has to return 64 bits. The large
// values are exact floats: 712521472 is a multiple of 64, the step between floats of that size.
// Computing in double could give other last digits.
TEST_F(HeroLevelUP, CurveMatchesSinglePrecisionValues) {
    const struct {
        int level;
        std::int64_t expected;
    } cases[] = {
        {1, 5933},      {2, 46266},      {3, 155000},     {4, 366333},     {5, 714466},         {10, 5704133},
        {20, 45608464}, {30, 153912800}, {49, 670620352}, {50, 712521472}, {100, 5700043264LL},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Level::GetCurrentLevelExpToLevelUp(c.level), c.expected) << "level " << c.level;
}

TEST_F(HeroLevelUP, LevelsUpOnlyWithTheWholeRequirement) {
    // Both sides of the boundary: exactly 5933 levels up and leaves 0, while 5932 keeps its
    // experience and logs the message.
    const struct {
        std::int64_t exp;
        int level;
        std::int64_t left;
        bool logged;
    } cases[] = {
        {5933, 2, 0, false},
        {5932, 1, 5932, true},
        {0, 1, 0, true},
    };
    for (const auto& c : cases) {
        SetUp();
        Player::PlayerCurrentLevelExp = c.exp;
        hero->LevelUp();
        EXPECT_EQ(Player::PlayerLevel, c.level) << c.exp;
        EXPECT_EQ(Player::PlayerCurrentLevelExp, c.left) << c.exp;
        EXPECT_EQ(engine::Log::Contains("Niewystarczająca ilość expa"), c.logged) << c.exp;
        // A refused call must not pay: silver stays at the starting 20, against 20 + 100 after a
        // level-up.
        EXPECT_EQ(Player::PlayerSilver, c.logged ? 20 : 120) << c.exp;
    }
}

TEST_F(HeroLevelUP, SurplusGainsOneLevelPerCall) {
    // Enough for levels 1 -> 2 and 2 -> 3 with 10 to spare.
    Player::PlayerCurrentLevelExp = 5933 + 46266 + 10;
    hero->LevelUp();
    EXPECT_EQ(Player::PlayerLevel, 2);
    // 52209 - 5933 = 46276. This already covers the next requirement of 46266, yet the level stays
    // at 2 until LevelUp is called again.
    EXPECT_EQ(Player::PlayerCurrentLevelExp, 46276);
    EXPECT_EQ(Player::PlayerCurrentLevelEpxToLevelUp, 46266);
    hero->LevelUp();
    EXPECT_EQ(Player::PlayerLevel, 3);
    EXPECT_EQ(Player::PlayerCurrentLevelExp, 10);
    EXPECT_EQ(Player::PlayerCurrentLevelEpxToLevelUp, 155000);
    // The 10 left are far below 155000, so a third call changes nothing.
    hero->LevelUp();
    EXPECT_EQ(Player::PlayerLevel, 3);
}

TEST_F(HeroLevelUP, SilverRewardIsWhatTheLastRefreshComputed) {
    // Before any refresh of this run the first level-up pays 100 silver.
    EXPECT_EQ(hero->silverRewardForLevel(), 100);
    Player::PlayerCurrentLevelExp = 5933;
    hero->LevelUp();
    EXPECT_EQ(Player::PlayerSilver, 20 + 100);
    EXPECT_EQ(Player::PlayerGold, 5 + 10);
    // The level-up refreshed at level 2, so the next one pays 2 x 200 + 500.
    Player::PlayerCurrentLevelExp = Player::PlayerCurrentLevelEpxToLevelUp;
    hero->LevelUp();
    EXPECT_EQ(Player::PlayerSilver, 120 + 900);
    EXPECT_EQ(Player::PlayerGold, 25);
}

TEST_F(HeroLevelUP, RefillsToTheBaseMaximumNotTheRealOne) {
    // None of these bonuses may show in the result: the base maximum goes from 10 to 20 and
    // current health is set to that same 20.
    Player::ItemHealthBonus = 40;
    Player::FameHealthBonus = 5;
    Player::Health = 3;
    Player::CurrentHealth = 2;
    Player::PlayerCurrentLevelExp = 5933;
    hero->LevelUp();
    EXPECT_EQ(Player::MaxHealth, 20);
    EXPECT_EQ(Player::CurrentHealth, 20);
}

TEST_F(HeroLevelUP, RefreshDrawsTheLevelBlock) {
    Player::PlayerLevel = 3;
    Player::PlayerCurrentLevelExp = 0;
    Player::PlayerCurrentLevelEpxToLevelUp = 155000;
    hero->RefreshData();
    EXPECT_EQ(hero->CurrentLevelLabel->Parameter("LEVEL"), "3");
    EXPECT_EQ(hero->PlayerCurrentExperianceLabel->text(), "0 / 155k");
    EXPECT_FLOAT_EQ(hero->CurrentLevelProgress->fillAmount, 0.f);
    Player::PlayerCurrentLevelExp = 38750;
    hero->RefreshData();
    EXPECT_EQ(hero->PlayerCurrentExperianceLabel->text(), "38.75k / 155k");
    // 38750 / 155000 = 0.25.
    EXPECT_FLOAT_EQ(hero->CurrentLevelProgress->fillAmount, 0.25f);
    EXPECT_EQ(hero->silverRewardForLevel(), 3 * 200 + 500);
}

TEST_F(HeroLevelUP, ShowLevelLeavesTheNextRewardAlone) {
    Player::PlayerLevel = 7;
    hero->ShowLevel();
    EXPECT_EQ(hero->CurrentLevelLabel->Parameter("LEVEL"), "7");
    // A refresh at level 7 would have made this 7 x 200 + 500 = 1900; 100 is still the starting
    // reward.
    EXPECT_EQ(hero->silverRewardForLevel(), 100);
}

}  // namespace hero_level_up_test
