// Skills manager: every record exists before anything reads it; the buttons follow the bank.
#include "progression/explorer_skill_manager.h"

#include <gtest/gtest.h>

#include "progression/get_player_stats.h"
#include "support/skill_fixture.h"
#include "ui/game_hooks.h"

namespace explorer_skill_manager_test {

using testing_support::SkillScene;

// Builds a new scene for each test. The fixture has the same name as the class under test, so
// inside a test the plain name means the fixture, and the tested class needs the leading "::".
class ExplorerSkillManager : public ::testing::Test {
  protected:
    SkillScene scene;
};

TEST_F(ExplorerSkillManager, FirstStartCreatesEveryRecordBeforeTheEntriesStart) {
    auto* ranger = scene.Add("Ranger", 120);
    auto* heal = scene.Add("Heal", 35);
    // The entries sit under an inactive node: they never start on their own.
    scene.list->Hide();
    // Hiding the list rules out the entries' own start, so after this one frame a finished set-up
    // can only be the work of the manager.
    scene.rt.Frame(0.016);
    EXPECT_TRUE(ranger->isSetUp());
    EXPECT_TRUE(heal->isSetUp());
    for (const char* key : ::ExplorerSkillManager::SkillKeys)
        EXPECT_TRUE(Player::ExplorerSkillDatabase->contains(key)) << key;
    EXPECT_EQ(SkillScene::Record("Ranger").currentCost, 120);
    // A key with no entry got a bare record, and said so.
    EXPECT_TRUE(engine::Log::Contains("no skill entry for \"Trade\""));
    // Reading a stat has to come before the log check below, because that read is what would log a
    // missing record.
    EXPECT_EQ(GetPlayerStats::GetPlayerExpOnClick(), 0);
    EXPECT_FALSE(engine::Log::Contains("missing; counted as level 0"));
}

TEST_F(ExplorerSkillManager, BareRecordTakesTheEntryPriceWhenAnEntryAppears) {
    // No entry has been added yet, so the record is made without a price and holds 0 until an
    // entry supplies one.
    scene.manager->EnsureRecords();
    EXPECT_EQ(SkillScene::Record("Guardian").currentCost, 0);
    auto* s = scene.Add("Guardian", 350);
    s->SetUp();
    EXPECT_EQ(SkillScene::Record("Guardian").currentCost, 350);
    Player::PlayerCurrentExp = 350;
    s->LevelUp();
    // The price has grown from the entry's 350 by the default multiplier: 350 x 1.5 = 525.
    EXPECT_EQ(SkillScene::Record("Guardian").currentCost, 525);
}

TEST_F(ExplorerSkillManager, CheckCostEnablesWhatTheBankCanPay) {
    auto* cheap = scene.Add("Skill_2_Base", 10);
    auto* dear = scene.Add("Ranger", 120);
    scene.manager->EnsureRecords();
    // Values on both sides of each price, 9 and 10, then 119 and 120: a bank equal to the price is
    // enough.
    const struct {
        std::int64_t exp;
        bool cheap, dear;
    } cases[] = {
        {0, false, false}, {9, false, false}, {10, true, false}, {119, true, false}, {120, true, true}};
    for (const auto& c : cases) {
        Player::PlayerCurrentExp = c.exp;
        scene.manager->CheckCost();
        EXPECT_EQ(cheap->explorerSkillView->LevelUpButton->interactable, c.cheap) << c.exp;
        EXPECT_EQ(dear->explorerSkillView->LevelUpButton->interactable, c.dear) << c.exp;
    }
}

TEST_F(ExplorerSkillManager, TheTopBarRunsTheCheckWhenTheBankItShowsChanges) {
    auto* s = scene.Add("Skill_2_Base", 10);
    auto* special = scene.Add<SpecialSkill>("Special_Skill_1", 50);
    scene.manager->EnsureRecords();
    // The capture copies the manager pointer under a new name, since a member of the fixture's
    // scene cannot be captured directly. From here the test no longer calls CheckCost itself; it
    // changes the bank and lets a frame pass.
    GameHooks::Running().checkSkillCosts = [m = scene.manager] { m->CheckCost(); };
    Player::PlayerCurrentExp = 10;
    Player::PlayerGold = 50;
    scene.rt.Frame(0.02);
    EXPECT_TRUE(s->explorerSkillView->LevelUpButton->interactable);
    EXPECT_TRUE(special->explorerSkillView->LevelUpButton->interactable);
    // Lowers the experience alone. The special skill stays on because its 50 gold still covers the
    // price, so the two kinds of button follow different banks.
    Player::PlayerCurrentExp = 3;
    scene.rt.Frame(0.02);
    EXPECT_FALSE(s->explorerSkillView->LevelUpButton->interactable);
    EXPECT_TRUE(special->explorerSkillView->LevelUpButton->interactable);
    Player::PlayerGold = 49;  // the special skills are bought with gold
    scene.rt.Frame(0.02);
    EXPECT_FALSE(special->explorerSkillView->LevelUpButton->interactable);
}

}  // namespace explorer_skill_manager_test
