// Explorer skills: records, the price curve, purchases with experience, the hero-level transfer,
// the level-up indicator, chains and upgrade tracks.
#include "progression/explorer_skill.h"

#include <gtest/gtest.h>

#include "support/skill_fixture.h"

namespace explorer_skill_test {

using testing_support::SkillScene;

// Gives each test its own scene with a manager and a panel. Entries are added with a key, a base
// price and, if needed, a multiplier and an upgrade track, and most tests call SetUp themselves
// instead of waiting for a frame.
class ExplorerSkill : public ::testing::Test {
  protected:
    SkillScene scene;
};

TEST_F(ExplorerSkill, NewRecordStartsAtLevelZeroWithTheTruncatedBasePrice) {
    auto* s = scene.Add("Ranger", 10.9f);
    s->SetUp();
    auto& r = SkillScene::Record("Ranger");
    EXPECT_EQ(r.level, 0);
    // The base price of 10.9 is cut to 10, not rounded to 11.
    EXPECT_EQ(r.currentCost, 10);
    EXPECT_FALSE(r.isFirstLoad);
    EXPECT_EQ(s->CurrentCost, 10);
    EXPECT_EQ(s->explorerSkillView->CostLabel->text(), "10");
    EXPECT_EQ(s->explorerSkillView->CurrentLevel->Parameter("LEVEL"), "0");
    EXPECT_EQ(s->explorerSkillView->NameLabel->term(), "Ranger_NAME");
    EXPECT_EQ(s->explorerSkillView->SkillIcon->picture, "Skills/Ranger");
}

TEST_F(ExplorerSkill, LaterStartTakesTheSavedPriceAndLevel) {
    // The record goes into the database before the entry is set up. With isFirstLoad false its
    // price counts as already set, so the 33 has to win over the entry's base price of 10.
    auto saved = std::make_shared<ExplorerSkillPlayerData>();
    saved->level = 3;
    saved->currentCost = 33;
    saved->isFirstLoad = false;
    (*Player::ExplorerSkillDatabase)["Ranger"] = saved;
    auto* s = scene.Add("Ranger", 10);
    s->SetUp();
    EXPECT_EQ(s->SkillLevel, 3);
    EXPECT_EQ(s->CurrentCost, 33);
    EXPECT_EQ(saved->currentCost, 33);
    EXPECT_EQ(s->explorerSkillView->CurrentLevel->Parameter("LEVEL"), "3");
    // Compares pointers: set-up must go on using the saved record, since replacing it with a copy
    // would cut off others that hold it.
    EXPECT_EQ(Player::ExplorerSkillDatabase->at("Ranger"), saved);
}

// Each price comes from the truncated one before it: 10, 15, 22.5 cut to 22, 33, 49.5 cut to 49,
// 73.5 cut to 73. Working from the base each time would give 50 instead of 49 at level 4, as 10 x
// 1.5^4 is 50.6. With a multiplier of 1 the price stays at 7.
TEST_F(ExplorerSkill, PriceCurveGrowsByTheMultiplierTruncatedEachLevel) {
    const struct {
        float base, multiplier;
        std::vector<std::int64_t> prices;
    } cases[] = {
        {10, 1.5f, {10, 15, 22, 33, 49, 73}},
        {15, 1.4f, {15, 21, 29, 40, 56, 78}},
        {7.8f, 1.0f, {7, 7, 7}},
    };
    int n = 0;
    for (const auto& c : cases) {
        // A new key for each case, because a record left under an old key would bring its level
        // and price along.
        const std::string key = "Skill" + std::to_string(n++);
        auto* s = scene.Add(key, c.base, c.multiplier);
        s->SetUp();
        Player::PlayerCurrentExp = 1'000'000;
        std::vector<std::int64_t> seen;
        // Notes the price before each purchase and buys nothing after the last one, so the level
        // ends one below the number of prices.
        for (std::size_t i = 0; i < c.prices.size(); ++i) {
            seen.push_back(s->CurrentCost);
            if (i + 1 < c.prices.size()) s->LevelUp();
        }
        EXPECT_EQ(seen, c.prices) << key;
        EXPECT_EQ(SkillScene::Record(key).level, static_cast<int>(c.prices.size()) - 1);
    }
}

TEST_F(ExplorerSkill, PurchaseWithExactExperienceMovesItIntoTheHeroLevel) {
    auto* s = scene.Add("Ranger", 10);
    s->SetUp();
    Player::PlayerCurrentExp = 10;
    // A starting value other than zero shows that the price paid is added to the hero's level
    // experience, 100 + 10 = 110, and does not replace it.
    Player::PlayerCurrentLevelExp = 100;
    EXPECT_TRUE(s->explorerSkillView->LevelUpButton->Click());
    EXPECT_EQ(Player::PlayerCurrentExp, 0);
    EXPECT_EQ(Player::PlayerCurrentLevelExp, 110);
    EXPECT_EQ(SkillScene::Record("Ranger").level, 1);
    EXPECT_EQ(SkillScene::Record("Ranger").currentCost, 15);
    EXPECT_EQ(s->CurrentCost, 15);
    EXPECT_EQ(s->explorerSkillView->CostLabel->text(), "15");
    EXPECT_EQ(s->explorerSkillView->CurrentLevel->Parameter("LEVEL"), "1");
    EXPECT_EQ(s->explorerSkillView->LevelUpAnim->current(), ExplorerSkillView::kLevelUpClip);
    // The manager re-checked the buttons: 0 experience cannot pay 15.
    EXPECT_FALSE(s->explorerSkillView->LevelUpButton->interactable);
}

TEST_F(ExplorerSkill, PurchaseRefusesWhenTheBankIsShort) {
    auto* s = scene.Add("Ranger", 10);
    s->SetUp();
    Player::PlayerCurrentExp = 9;
    // The bank was written directly, so the button does not know of it until the check runs.
    scene.manager->CheckCost();
    EXPECT_FALSE(s->explorerSkillView->LevelUpButton->Click());
    s->LevelUp();  // even when called directly
    EXPECT_TRUE(engine::Log::Contains("Za malo kasy"));
    EXPECT_EQ(Player::PlayerCurrentExp, 9);
    EXPECT_EQ(Player::PlayerCurrentLevelExp, 0);
    EXPECT_EQ(SkillScene::Record("Ranger").level, 0);
    EXPECT_EQ(s->CurrentCost, 10);
}

TEST_F(ExplorerSkill, TransferLevelsTheHeroUpWithTheSurplusCarried) {
    auto* s = scene.Add("Ranger", 100);
    s->SetUp();
    Player::PlayerCurrentExp = 150;
    Player::PlayerCurrentLevelExp = 5900;
    s->LevelUp();
    EXPECT_EQ(Player::PlayerLevel, 2);
    // The 100 paid brings 5900 to 6000. Level 2 takes 5933 of that and the remaining 67 stay for
    // the next level. The bank pays the price alone, 150 - 100 = 50.
    EXPECT_EQ(Player::PlayerCurrentLevelExp, 5900 + 100 - 5933);
    EXPECT_EQ(Player::PlayerCurrentExp, 50);
    EXPECT_EQ(Player::MaxHealth, 20);
    EXPECT_EQ(Player::PlayerGold, 10);
}

TEST_F(ExplorerSkill, IndicatorShowsWhileTheNextLevelIsCovered) {
    auto* s = scene.Add("Ranger", 10);
    s->SetUp();
    Player::PlayerCurrentExp = 1000;
    // After this purchase the hero gains level 2 and still holds 46271 of the 46266 of level 3.
    Player::PlayerCurrentLevelExp = 5933 + 46266 - 5;
    // The start value is 52194. The price of 10 makes it 52204, and level 2 takes 5933, which
    // leaves 46271. That already covers level 3, yet one purchase raises the hero by one level and
    // the indicator shows that another is waiting.
    s->LevelUp();
    EXPECT_EQ(Player::PlayerLevel, 2);
    EXPECT_TRUE(scene.panel->LevelUpIndicator->activeSelf());
    // The next purchase gains level 3; 20 of 155000 do not cover level 4.
    s->LevelUp();
    // The second purchase cost 15: 46271 + 15 - 46266 leaves 20.
    EXPECT_EQ(Player::PlayerLevel, 3);
    EXPECT_EQ(Player::PlayerCurrentLevelExp, 20);
    EXPECT_FALSE(scene.panel->LevelUpIndicator->activeSelf());
}

TEST_F(ExplorerSkill, LevelLabelAddsArtifactLevelsWithoutTouchingThePrice) {
    auto* s = scene.Add("Trade", 10);
    s->SetUp();
    Player::PlayerCurrentExp = 10;
    s->LevelUp();
    // Artifact levels are kept apart from bought ones. The label shows the sum, 1 + 2 = 3, while
    // the price follows the bought level alone and stays at 10 x 1.5 = 15.
    SkillScene::Record("Trade").ArtifactLevels = 2;
    scene.manager->RefreshLevel();
    EXPECT_EQ(s->explorerSkillView->CurrentLevel->Parameter("LEVEL"), "3");
    EXPECT_EQ(s->SkillLevel, 1);
    EXPECT_EQ(s->CurrentCost, 15);
}

TEST_F(ExplorerSkill, ChainLiftsTheNextLockOnceThisSkillHasALevel) {
    auto* first = scene.Add("Skill_2_Base", 10);
    auto* next = scene.Add("Skill_1_Base", 15);
    first->SkillToUnlock = next;
    // The lock is shown by hand before set-up, as the scene of a chained skill would have it. The
    // first skill is still at level 0, so its own set-up must leave this lock in place.
    next->explorerSkillView->Lock->Show();
    first->SetUp();
    next->SetUp();
    Player::PlayerCurrentExp = 100;
    // The bank of 100 covers both prices, so the refused click that follows is due to the lock and
    // not to a lack of experience.
    scene.manager->CheckCost();
    EXPECT_TRUE(next->isLocked());
    EXPECT_FALSE(next->explorerSkillView->LevelUpButton->Click());
    EXPECT_EQ(SkillScene::Record("Skill_1_Base").level, 0);

    EXPECT_TRUE(first->explorerSkillView->LevelUpButton->Click());
    EXPECT_FALSE(next->isLocked());
    scene.manager->CheckCost();  // the top bar runs it at every fixed tick
    EXPECT_TRUE(next->explorerSkillView->LevelUpButton->Click());
    EXPECT_EQ(SkillScene::Record("Skill_1_Base").level, 1);
}

TEST_F(ExplorerSkill, ChainOfASavedSkillIsLiftedAtStart) {
    auto saved = std::make_shared<ExplorerSkillPlayerData>();
    saved->level = 2;
    saved->currentCost = 22;
    saved->isFirstLoad = false;
    (*Player::ExplorerSkillDatabase)["Skill_2_Base"] = saved;
    auto* first = scene.Add("Skill_2_Base", 10);
    auto* next = scene.Add("Skill_1_Base", 15);
    first->SkillToUnlock = next;
    next->explorerSkillView->Lock->Show();
    // Just the first entry is set up. Its saved level of 2 is enough to lift the lock of the next
    // one, without a purchase in this session.
    first->SetUp();
    EXPECT_FALSE(next->isLocked());
}

TEST_F(ExplorerSkill, UpgradeAreaStaysLockedBelowHeroLevelFourOrWithoutALevel) {
    // Both conditions have to hold: hero level 4 or more and at least one level in the skill. The
    // first two cases fail on the hero, the third on the skill, and {4, 1} is the lowest pair that
    // opens the area.
    const struct {
        int heroLevel, skillLevel;
        bool locked;
    } cases[] = {{1, 5, true}, {3, 1, true}, {4, 0, true}, {4, 1, false}, {9, 2, false}};
    int n = 0;
    for (const auto& c : cases) {
        const std::string key = "Heal" + std::to_string(n++);
        auto saved = std::make_shared<ExplorerSkillPlayerData>();
        saved->level = c.skillLevel;
        saved->currentCost = 50;
        saved->isFirstLoad = false;
        (*Player::ExplorerSkillDatabase)[key] = saved;
        Player::PlayerLevel = c.heroLevel;
        // Far above the upgrade's price of 100, so a refused click comes from the lock alone.
        Player::PlayerCurrentExp = 10'000;
        auto* s = scene.Add(key, 10, 1.5f, {{10, 100}});
        s->SetUp();
        EXPECT_EQ(s->explorerSkillView->LockUpgrade->activeSelf(), c.locked) << key;
        EXPECT_EQ(s->explorerSkillView->BuyUpgradeButton->Click(), !c.locked) << key;
        EXPECT_EQ(saved->UpgradeBoost, c.locked ? 0 : 10) << key;
    }
}

TEST_F(ExplorerSkill, UpgradeTrackIsCopiedAtTheFirstStartAndShownAsStars) {
    // Each step is a pair of boost and cost, in the order of purchase.
    auto* s = scene.Add("Heal", 10, 1.5f, {{10, 100}, {15, 300}, {25, 900}});
    s->SetUp();
    auto& r = SkillScene::Record("Heal");
    ASSERT_EQ(r.Upgrades->size(), 3u);
    EXPECT_EQ(r.Upgrades->at(1)->Cost, 300);
    // A dot is a step not yet bought and a star a bought one. The text and the cost beside them
    // describe the next step to buy, here a boost of 10 for 100.
    EXPECT_EQ(SkillScene::Stars(*s), "...");
    EXPECT_EQ(s->explorerSkillView->CurrentBoostText->Parameter("BONUS"), "10");
    EXPECT_EQ(s->explorerSkillView->CurrentBoostCost->Parameter("COST"), "100");
    EXPECT_EQ(s->explorerSkillView->CurrentUpgradeIcon->picture, "Up/Heal/1");
    EXPECT_TRUE(s->explorerSkillView->upgradeMainParent->activeSelf());
}

TEST_F(ExplorerSkill, BuyingUpgradesSpendsExperienceWithoutHeroLevelAndEndsTheTrack) {
    // Hero level 4 and the skill level bought below are both needed to open the upgrade area.
    Player::PlayerLevel = 4;
    auto* s = scene.Add("Heal", 10, 1.5f, {{10, 100}, {15, 300}, {25, 900}});
    s->SetUp();
    Player::PlayerCurrentExp = 10;
    s->LevelUp();
    Player::PlayerCurrentExp = 400;
    // Noted after the level purchase, which does add to the hero's level experience, so the later
    // comparison covers the upgrades alone.
    const auto levelExp = Player::PlayerCurrentLevelExp;

    // The 400 pays for the first two steps, 100 and 300, and ends at exactly 0, so the third call
    // has nothing to spend.
    s->BuyUpgrade();
    EXPECT_EQ(Player::PlayerCurrentExp, 300);
    s->BuyUpgrade();
    EXPECT_EQ(Player::PlayerCurrentExp, 0);
    s->BuyUpgrade();  // 900 not covered: nothing bought, no message
    auto& r = SkillScene::Record("Heal");
    // The boosts add up: 10 + 15 = 25, and 50 once the last step is bought. The "25" on the label
    // is a different number that happens to match, the boost of the third step still on offer.
    EXPECT_EQ(r.UpgradeBoost, 25);
    EXPECT_EQ(Player::PlayerCurrentLevelExp, levelExp);
    EXPECT_EQ(SkillScene::Stars(*s), "**.");
    EXPECT_EQ(s->explorerSkillView->CurrentBoostText->Parameter("BONUS"), "25");
    EXPECT_EQ(s->explorerSkillView->CurrentBoostCost->Parameter("COST"), "900");
    EXPECT_TRUE(s->explorerSkillView->BuyUpgradeButton->node()->activeSelf());

    Player::PlayerCurrentExp = 900;
    s->BuyUpgrade();
    EXPECT_EQ(r.UpgradeBoost, 50);
    EXPECT_EQ(SkillScene::Stars(*s), "***");
    // With no step left the button is hidden altogether rather than disabled, and the icon stays
    // on the last step.
    EXPECT_FALSE(s->explorerSkillView->BuyUpgradeButton->node()->activeSelf());
    EXPECT_EQ(s->explorerSkillView->CurrentUpgradeIcon->picture, "Up/Heal/3");
}

TEST_F(ExplorerSkill, SavedTrackKeepsItsBoughtSteps) {
    auto saved = std::make_shared<ExplorerSkillPlayerData>();
    saved->level = 1;
    saved->currentCost = 15;
    saved->isFirstLoad = false;
    saved->UpgradeBoost = 10;
    // Two saved steps, the first bought and the second not. They carry no cost of their own, so
    // the 300 expected on the label has to come from the entry's track.
    for (bool unlocked : {true, false}) {
        auto step = std::make_shared<ExplorerSkillUpgrade>();
        step->isUnlocked = unlocked;
        saved->Upgrades->push_back(step);
    }
    (*Player::ExplorerSkillDatabase)["Heal"] = saved;
    auto* s = scene.Add("Heal", 10, 1.5f, {{10, 100}, {15, 300}});
    s->SetUp();
    // Still two steps: set-up must not append the entry's track to a record that already has one,
    // or the bought step would be followed by duplicates.
    EXPECT_EQ(saved->Upgrades->size(), 2u);
    EXPECT_EQ(SkillScene::Stars(*s), "*.");
    EXPECT_EQ(s->explorerSkillView->CurrentBoostCost->Parameter("COST"), "300");
}

TEST_F(ExplorerSkill, WithoutATrackTheUpgradeAreaIsHidden) {
    auto* s = scene.Add("Skill_2_Base", 10);
    s->SetUp();
    EXPECT_FALSE(s->explorerSkillView->upgradeMainParent->activeSelf());
}

TEST_F(ExplorerSkill, SetUpRunsOnce) {
    auto* s = scene.Add("Ranger", 10);
    s->SetUp();
    Player::PlayerCurrentExp = 10;
    s->LevelUp();
    // After the purchase the price is 15 at level 1. A repeated set-up that treated the record as
    // new would put back the base price of 10 or level 0.
    s->SetUp();
    EXPECT_EQ(s->CurrentCost, 15);
    EXPECT_EQ(SkillScene::Record("Ranger").level, 1);
}

}  // namespace explorer_skill_test
