// The defeat-streak hint in the whole game: where it sends the hero, once per streak, gone at the
// next win.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "engine/button.h"
#include "engine/label.h"
#include "exploration/explore_log.h"
#include "exploration/explore_manager.h"
#include "exploration/fight_manager.h"
#include "exploration/fight_power.h"
#include "scene/game_app.h"
#include "state/currency_converter.h"
#include "state/player.h"
#include "support/game_fixture.h"

namespace defeat_hint_test {

const std::string kScreen = "MainCanvas/Screen/WorldCanvas/ExploreCanvas/ExploreScreen";
const std::string kHint = kScreen + "/Hint/Hint";
const std::string kPathfinding =
    "MainCanvas/Screen/WorldCanvas/SkillDrawer/Pages/MainSkills/List/Skill_2_Base/Content/Row/LevelUpButton";

class DefeatHint : public testing_support::GameFixture {
  protected:
    bool Press(const std::string& path) {
        auto* n = app->root().Find(path);
        auto* b = n ? n->Get<engine::Button>() : nullptr;
        const bool clicked = b && b->Click();
        app->Advance(0.1);
        return clicked;
    }
    // A new game that explores on its own, as after the first purchase.
    void StartExploring(const std::string& dataDir = {}) {
        settings.seed = 11;
        app.reset();
        app = NewGame(dataDir);
        app->Advance(kLoading);
        Player::PlayerCurrentExp = 10;
        app->Advance(0.1);
        ASSERT_TRUE(Press(kPathfinding));
        explore = app->runtime().FindObjectOfType<ExploreManager>();
        fight = app->runtime().FindObjectOfType<FightManager>();
        ASSERT_NE(explore, nullptr);
        ASSERT_NE(fight, nullptr);
    }
    // Plays until `done` holds, at most an hour of game time.
    template <class Done>
    bool PlayUntil(Done done) {
        for (int i = 0; i < 360 && !done(); ++i) app->Advance(10);
        return done();
    }
    // Completes levels of the explored land the game's way (full points, the next arrow) up to `level`.
    void ClimbTo(const std::string& land, int level) {
        auto& record = *Player::locationData->at(land);
        for (int guard = 0; guard < 20 && record.currentLocation < level; ++guard) {
            record.currentPoints = record.currentMaxPoints;
            app->Advance(3);
            Press(kScreen + "/LevelProgress/Next");
        }
        ASSERT_EQ(record.currentLocation, level);
    }
    engine::Label* HintStory() {
        auto* n = app->root().Find(kHint + "/Body/Story");
        return n && !n->destroyed() && n->activeInHierarchy() ? n->Get<engine::Label>() : nullptr;
    }

    ExploreManager* explore = nullptr;
    FightManager* fight = nullptr;
};

TEST_F(DefeatHint, FiveDefeatsInARowNameWhereToGoBackWithThePowersOnce) {
    // A new hero on a level it cannot win on: back to the highest lower level it can beat; back
    // to the land before from a land's first level; where neither exists, growing stronger.
    const struct {
        const char* land;
        int level;
        int health;  // the hero's base health; a new hero has 10
        const char* term;
        const char* where;  // the level number or the land's name
        const char* text;   // part of the English sentence
    } cases[] = {
        {"Murgia", 3, 10, FightManager::kHintLevelTerm, "0", "Go back to level 0"},
        {"Valmora", 0, 10, FightManager::kHintLandTerm, "Murgia", "Travel back to Murgia"},
        {"Murgia", 0, 1, FightManager::kHintStrongerTerm, "", "Wear better items"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.land) + " " + std::to_string(c.level));
        testing_support::TempDir folder;
        StartExploring(folder.str());
        if (HasFatalFailure()) return;
        Player::MaxHealth = c.health;
        Player::CurrentHealth = c.health;
        if (std::string(c.land) != "Murgia") {
            Player::PlayerLevel = 20;
            ASSERT_TRUE(Press(kScreen + "/LevelProgress/Map"));
            ASSERT_TRUE(Press("MainCanvas/Screen/WorldLog/Cards/" + std::string(c.land) + "/Buttons/Travel"));
        }
        ClimbTo(c.land, c.level);
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_EQ(explore->CurrentLocation()->LocationName, c.land);

        ASSERT_TRUE(PlayUntil([&] { return fight->defeatStreak() >= FightManager::kDefeatsBeforeHint - 1; }));
        EXPECT_EQ(HintStory(), nullptr) << "not before the fifth defeat";
        ASSERT_TRUE(PlayUntil([&] { return fight->defeatStreak() >= FightManager::kDefeatsBeforeHint; }));
        engine::Label* story = HintStory();
        ASSERT_NE(story, nullptr);
        EXPECT_EQ(story->term(), c.term);
        if (story->term() == FightManager::kHintLevelTerm) {
            EXPECT_EQ(story->Parameter("LEVEL"), c.where);
        }
        if (story->term() == FightManager::kHintLandTerm) {
            EXPECT_EQ(story->Parameter("LAND"), c.where);
        }
        const auto shown = [](std::int64_t power) {
            return CurrencyConverter::CurrencyToString(static_cast<double>(power));
        };
        EXPECT_EQ(story->Parameter("HERO"), shown(FightPower::Hero()));
        EXPECT_EQ(story->Parameter("ENEMY"), shown(FightPower::Enemies(*explore->CurrentData())));
        EXPECT_GT(FightPower::Enemies(*explore->CurrentData()), FightPower::Hero());
        const std::string text = story->text();
        EXPECT_NE(text.find(c.text), std::string::npos) << text;
        EXPECT_EQ(text.find('{'), std::string::npos) << text;

        // Pinned above the log while the streak goes on, and written once: five more defeats
        // leave the same line.
        const engine::Node* first = explore->exploreLog->Hint();
        ASSERT_TRUE(PlayUntil([&] { return fight->defeatStreak() >= 2 * FightManager::kDefeatsBeforeHint; }));
        EXPECT_EQ(explore->exploreLog->Hint(), first);
        EXPECT_EQ(app->root().Find(kScreen + "/Hint")->children().size(), 1u);
        app.reset();
    }
}

TEST_F(DefeatHint, TheNextWinTakesTheHintAway) {
    StartExploring();
    ASSERT_FALSE(HasFatalFailure());
    ClimbTo("Murgia", 3);
    ASSERT_FALSE(HasFatalFailure());
    auto& record = *Player::locationData->at("Murgia");
    ASSERT_TRUE(PlayUntil([&] { return HintStory() != nullptr; }));

    // Back where the hint says, the hero wins again.
    ASSERT_EQ(HintStory()->Parameter("LEVEL"), "0");
    while (record.currentLocation > 0) ASSERT_TRUE(Press(kScreen + "/LevelProgress/Prev"));
    const int kills = Player::MonstersKilled;
    ASSERT_TRUE(PlayUntil([&] { return Player::MonstersKilled > kills; }));
    app->Advance(0.1);
    EXPECT_EQ(HintStory(), nullptr);
    EXPECT_EQ(explore->exploreLog->Hint(), nullptr);
    EXPECT_EQ(fight->defeatStreak(), 0);
}

}  // namespace defeat_hint_test
