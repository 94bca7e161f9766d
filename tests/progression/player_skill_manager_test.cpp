// The talent tree through the hero screen: rows open by hero level, one talent per row adds exactly
// its value to the statistic the fights read, a reset for gold or for a sponsor gives the choices back.
#include "progression/player_skill_manager.h"

#include <gtest/gtest.h>

#include "engine/button.h"
#include "engine/label.h"
#include "engine/platform.h"
#include "progression/get_player_stats.h"
#include "progression/player_skill.h"
#include "progression/skill_tree_main.h"
#include "scene/game_app.h"
#include "state/player.h"
#include "support/game_fixture.h"
#include "ui/universal_popup.h"

namespace {

constexpr const char* kTree = "MainCanvas/Screen/HeroCanvas/Pages/HeroSkills/Tree/";
constexpr const char* kPage = "MainCanvas/Screen/HeroCanvas/Pages/HeroSkills/";

struct Talents : testing_support::GameFixture {
    void Launch() {
        settings.seed = 4;
        settings.online = true;  // the sponsor screen needs a network; the test machine may have none
        LaunchAndLoad();
    }
    // A saved hero of `level` with `gold`, the talents tab open, on the talents page.
    void Hero(int level, int gold) {
        Launch();
        Player::isNextStart = true;
        Player::isTutorialFinish = true;
        Player::PlayerName = "Mira";
        Player::locationData->at("Murgia")->maxUnlockedLocation = 3;
        Player::PlayerLevel = level;
        Player::PlayerGold = gold;
        ASSERT_EQ(app->Quit(), "");
        Launch();
        ASSERT_TRUE(Press("MainCanvas/NavBar/Hero"));
        ASSERT_TRUE(Press("MainCanvas/Screen/HeroCanvas/Tabs/HeroSkills"));
    }
    engine::Button* Talent(int row, int id) {
        auto* n = app->root().Find(std::string(kTree) + "Row_" + std::to_string(row) + "/Talents/Talent_" +
                                   std::to_string(id) + "/Button");
        return n ? n->Get<engine::Button>() : nullptr;
    }
    bool Press(const std::string& path) {
        auto* n = app->root().Find(path);
        const bool clicked = n && n->Get<engine::Button>() && n->Get<engine::Button>()->Click();
        app->Advance(0.1);
        return clicked;
    }
    bool Choose(int row, int id) {
        auto* b = Talent(row, id);
        const bool clicked = b && b->Click();
        app->Advance(0.1);
        return clicked;
    }
    // The content value of a talent, as its component holds it.
    int Value(int row, int id) {
        auto* b = Talent(row, id);
        return b ? b->node()->parent()->Get<PlayerSkill>()->BonusValue : -1;
    }
    int ResetCost() {
        return app->root()
            .Find("MainCanvas/Screen/HeroCanvas/Pages/HeroSkills")
            ->Get<SkillTreeMain>()
            ->ResetSkillTreeCost;
    }
    std::string Text(const std::string& path) {
        auto* n = app->root().Find(path);
        return n && n->Get<engine::Label>() ? n->Get<engine::Label>()->text() : "<none>";
    }
};

TEST_F(Talents, ATalentAddsExactlyItsValueToTheStatisticTheFightsReadOncePerRow) {
    Hero(3, 0);
    // Row 0 opens at hero level 2: attack (10), defence (11), speed (12), health (13); row 1 at 3.
    EXPECT_EQ(Text(std::string(kTree) + "Row_0/Level"), "Hero level 2");
    EXPECT_EQ(Text(std::string(kTree) + "Row_0/Talents/Talent_10/Button/Bonus"),
              "+" + std::to_string(Value(0, 10)) + " attack");
    EXPECT_EQ(Text(std::string(kPage) + "Header/Title/Points"), "To choose: 2");
    const struct {
        int row, id;
        int (*stat)();
        int value;
    } cases[] = {
        {0, 10, &GetPlayerStats::GetPlayerAttack, Value(0, 10)},
        {1, 21, &GetPlayerStats::GetPlayerDefense, Value(1, 21)},
    };
    for (const auto& c : cases) {
        const int before = c.stat();
        ASSERT_TRUE(Choose(c.row, c.id)) << c.id;
        EXPECT_EQ(c.stat(), before + c.value) << c.id;
        EXPECT_TRUE(Player::UnlockedSkills->contains(c.id));
        EXPECT_TRUE(app->root()
                        .Find(std::string(kTree) + "Row_" + std::to_string(c.row) + "/Talents/Talent_" +
                              std::to_string(c.id) + "/Chosen")
                        ->activeSelf());
    }
    EXPECT_EQ(Text(std::string(kPage) + "Header/Stats/Attack/Value"),
              std::to_string(GetPlayerStats::GetPlayerAttack()));
    EXPECT_EQ(Text(std::string(kPage) + "Header/Title/Points"), "To choose: 0");
    // A second talent of a chosen row is refused; so is a row above the hero's level.
    const int attack = Player::Attack, defense = Player::Defense, speed = Player::Speed;
    Choose(0, 11);
    EXPECT_EQ(Player::Defense, defense);
    EXPECT_FALSE(Player::UnlockedSkills->contains(11));
    EXPECT_FALSE(Talent(2, 30)->interactable) << "row 2 opens at hero level 4";
    EXPECT_TRUE(
        app->root().Find(std::string(kTree) + "Row_2/Talents/Talent_30/Button/Marks/Locked")->activeSelf());
    EXPECT_FALSE(Choose(2, 30));
    EXPECT_EQ(Player::Attack, attack);
    EXPECT_EQ(Player::Speed, speed);

    // Kept in the save: the statistic and the choice, with no second bonus on loading.
    ASSERT_EQ(app->Quit(), "");
    Launch();
    EXPECT_EQ(Player::Attack, attack);
    EXPECT_TRUE(Player::UnlockedSkills->contains(10));
}

TEST_F(Talents, AHealthTalentFillsTheHeroToTheNewMaximumAndAResetLeavesTheHealthAlone) {
    Hero(2, 100);
    Player::CurrentHealth = 3;
    const int max = GetPlayerStats::GetPlayerMaxHealth();
    ASSERT_TRUE(Choose(0, 13));
    EXPECT_EQ(GetPlayerStats::GetPlayerMaxHealth(), max + Value(0, 13));
    EXPECT_EQ(Player::CurrentHealth, max + Value(0, 13));
    ASSERT_TRUE(Press(std::string(kPage) + "Footer/Reset"));
    EXPECT_EQ(GetPlayerStats::GetPlayerMaxHealth(), max);
    EXPECT_EQ(Player::CurrentHealth, max + Value(0, 13));
}

TEST_F(Talents, AResetForGoldTakesThePriceAndGivesEveryChoiceBackOnlyOnce) {
    Hero(3, 0);
    const int cost = ResetCost();
    Player::PlayerGold = cost + cost / 2;
    EXPECT_EQ(Text(std::string(kPage) + "Footer/Reset/Label"), "Reset for " + std::to_string(cost));
    const int attack = Player::Attack, defense = Player::Defense;
    ASSERT_TRUE(Choose(0, 10));
    ASSERT_TRUE(Choose(1, 21));
    ASSERT_TRUE(Press(std::string(kPage) + "Footer/Reset"));
    EXPECT_EQ(Player::PlayerGold, cost / 2);
    EXPECT_EQ(Player::Attack, attack);
    EXPECT_EQ(Player::Defense, defense);
    EXPECT_TRUE(Player::UnlockedSkills->empty());
    EXPECT_EQ(Text(std::string(kPage) + "Header/Title/Points"), "To choose: 2");
    EXPECT_FALSE(app->root().Find(std::string(kTree) + "Row_0/Talents/Talent_10/Chosen")->activeSelf());
    EXPECT_TRUE(Talent(0, 11)->interactable) << "the row is open to a new choice";
    // Chosen again after the reset: raised once, not twice.
    ASSERT_TRUE(Choose(0, 10));
    EXPECT_EQ(Player::Attack, attack + Value(0, 10));

    // Half the price left: not enough. The popup says so and nothing changes.
    ASSERT_TRUE(Press(std::string(kPage) + "Footer/Reset"));
    EXPECT_EQ(Player::PlayerGold, cost / 2);
    EXPECT_EQ(Player::Attack, attack + Value(0, 10));
    EXPECT_TRUE(Player::UnlockedSkills->contains(10));
    auto* popup = app->root().Find("Popups/UniversalPopup");
    ASSERT_NE(popup, nullptr);
    auto* said = popup->FindInChildren<UniversalPopup>();
    ASSERT_NE(said, nullptr);
    ASSERT_NE(said->textLabel, nullptr);
    EXPECT_EQ(said->textLabel->text(), "Not enough gold for a reset.");
}

TEST_F(Talents, AResetForASponsorWatchedToTheEndCostsNoGold) {
    Hero(3, 0);
    const int attack = Player::Attack;
    ASSERT_TRUE(Choose(0, 10));
    ASSERT_TRUE(Press(std::string(kPage) + "Footer/ResetAd"));
    ASSERT_NE(app->root().Find("Popups/SponsorScreen"), nullptr);
    app->Advance(5.5);
    EXPECT_EQ(app->root().Find("Popups/SponsorScreen"), nullptr);
    EXPECT_EQ(Player::PlayerGold, 0) << "never below 0";
    EXPECT_EQ(Player::Attack, attack);
    EXPECT_TRUE(Player::UnlockedSkills->empty());
    EXPECT_TRUE(Talent(0, 10)->interactable);
}

}  // namespace
