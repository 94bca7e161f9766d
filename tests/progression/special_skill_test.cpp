// Special skills: bought with gold, +2 gold a level, never hero-level experience.
#include "progression/special_skill.h"

#include <gtest/gtest.h>

#include "missions/mission_manager.h"
#include "missions/mission_prefab.h"
#include "support/skill_fixture.h"

namespace special_skill_test {

using testing_support::SkillScene;

// Each test gets its own scene, and the skills are added to it with a base cost as the last
// argument.
class SpecialSkill : public ::testing::Test {
  protected:
    SkillScene scene;
};

TEST_F(SpecialSkill, GoldBuysLevelsAtTwoMoreGoldEach) {
    // The fraction is deliberate: 5.7 is cut to a first price of 5, not rounded to 6.
    auto* s = scene.Add<::SpecialSkill>("Special_Skill_1", 5.7f);
    s->SetUp();
    EXPECT_EQ(s->CurrentCost, 5);
    // Exactly the first three prices, each 2 above the last. The purse ends at 0 and the next
    // price is 11.
    Player::PlayerGold = 5 + 7 + 9;
    // Plenty of experience on hand, so a purchase that charged it by mistake would show below.
    Player::PlayerCurrentExp = 1000;
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(s->explorerSkillView->LevelUpButton->Click()) << i;
    EXPECT_EQ(Player::PlayerGold, 0);
    EXPECT_EQ(SkillScene::Record("Special_Skill_1").level, 3);
    EXPECT_EQ(SkillScene::Record("Special_Skill_1").currentCost, 11);
    EXPECT_EQ(s->CurrentCost, 11);
    EXPECT_EQ(s->explorerSkillView->CostLabel->text(), "11");
    EXPECT_EQ(s->explorerSkillView->CurrentLevel->Parameter("LEVEL"), "3");
    // Experience and the hero level are untouched.
    EXPECT_EQ(Player::PlayerCurrentExp, 1000);
    EXPECT_EQ(Player::PlayerCurrentLevelExp, 0);
}

TEST_F(SpecialSkill, ShortGoldBuysNothing) {
    auto* s = scene.Add<::SpecialSkill>("Special_Skill_2", 10);
    s->SetUp();
    Player::PlayerGold = 9;
    // Calls the purchase directly, without going through the button, so the refusal must come from
    // the method's own gold check.
    s->LevelUpSpecial();
    EXPECT_TRUE(engine::Log::Contains("Za malo kasy"));
    EXPECT_EQ(Player::PlayerGold, 9);
    EXPECT_EQ(SkillScene::Record("Special_Skill_2").level, 0);
    EXPECT_EQ(s->CurrentCost, 10);
}

TEST_F(SpecialSkill, ButtonFollowsGoldNotExperience) {
    auto* s = scene.Add<::SpecialSkill>("Special_Skill_3", 8);
    s->SetUp();
    Player::PlayerCurrentExp = 1'000'000;
    Player::PlayerGold = 7;
    // The button state is brought up to date by the manager's check, so it is run after each
    // change of gold. 7 is one short of the price, and 8 is exactly enough.
    scene.manager->CheckCost();
    EXPECT_FALSE(s->explorerSkillView->LevelUpButton->interactable);
    Player::PlayerGold = 8;
    scene.manager->CheckCost();
    EXPECT_TRUE(s->explorerSkillView->LevelUpButton->interactable);
}

TEST_F(SpecialSkill, LeavesItsUpgradeAreaAsDesigned) {
    auto* s = scene.Add<::SpecialSkill>("Special_Skill_4", 12);
    s->SetUp();
    EXPECT_TRUE(s->isSpecial);
    EXPECT_TRUE(s->explorerSkillView->upgradeMainParent->activeSelf());
    // The record's list exists but holds nothing; it is dereferenced here, so it must not be null.
    EXPECT_TRUE(SkillScene::Record("Special_Skill_4").Upgrades->empty());
}

TEST_F(SpecialSkill, Skill2MakesEveryListedMissionRecomputeItsExperience) {
    auto* missions = scene.rt.root().AddChild("Missions");
    auto* manager = missions->Add<MissionManager>();
    missions->Hide();  // the panel is closed
    std::vector<MissionPrefab*> entries;
    for (int i = 0; i < 3; ++i) {
        auto* e = missions->AddChild("Mission" + std::to_string(i))->Add<MissionPrefab>();
        // Recomputing clears this flag, so an entry still set afterwards was not told.
        e->newExpRewardCalculation = true;
        manager->CurrentMission.push_back(e);
        entries.push_back(e);
    }
    // The node lives on until the frame ends and no frame is run here, so its component can still
    // be read at the end of the test.
    entries[2]->node()->Destroy();  // gone at the end of this frame: nothing to tell
    // The control: buying Special_Skill_1 must leave the missions alone, which ties the effect to
    // Special_Skill_2.
    auto* other = scene.Add<::SpecialSkill>("Special_Skill_1", 5);
    auto* s = scene.Add<::SpecialSkill>("Special_Skill_2", 10);
    other->SetUp();
    s->SetUp();
    // Covers both purchases, 5 and 10, so neither is refused for lack of gold.
    Player::PlayerGold = 100;
    other->LevelUpSpecial();
    EXPECT_TRUE(entries[0]->newExpRewardCalculation);
    s->LevelUpSpecial();
    EXPECT_FALSE(entries[0]->newExpRewardCalculation);
    EXPECT_FALSE(entries[1]->newExpRewardCalculation);
    EXPECT_TRUE(entries[2]->newExpRewardCalculation);
}

}  // namespace special_skill_test
