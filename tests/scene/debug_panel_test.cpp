// The developer panel: only in a run that asks for it; each button's change, and that the next
// regular save keeps it.
#include "scene/debug_panel.h"

#include <gtest/gtest.h>

#include <climits>

#include "diagnostics/debug_helper.h"
#include "engine/button.h"
#include "engine/date_time.h"
#include "exploration/explore_manager.h"
#include "scene/game_app.h"
#include "state/player.h"
#include "support/game_fixture.h"
#include "ui/game_hooks.h"

namespace {

// A test may call Launch more than once. The launches share one data folder, so a later one
// resumes what an earlier one saved.
struct DebugPanelTest : testing_support::GameFixture {
    void Launch(bool panel) {
        // The settings must be filled in before LaunchAndLoad, which starts the game with them.
        settings.seed = 2;
        settings.offline = true;
        settings.debugPanel = panel;
        // A fatal failure inside a helper leaves only that helper. The wrapper ends Launch as
        // well, before the next line uses a game that may not have started.
        ASSERT_NO_FATAL_FAILURE(LaunchAndLoad());
        app->runtime().time().setPaused(true);  // nothing but the buttons changes the state
    }
    // `op` is the name of the button's node in the list. A missing node is reported without ending
    // the test, so the result must be checked for null before the click.
    bool Press(const std::string& op) {
        auto* n = app->root().Find("DebugPanel/List/" + op);
        EXPECT_NE(n, nullptr) << op;
        return n && n->Get<engine::Button>()->Click();
    }
};

}  // namespace

TEST_F(DebugPanelTest, OnlyARunThatAsksForItHasThePanel) {
    Launch(false);
    EXPECT_EQ(app->root().Find("DebugPanel"), nullptr);
    EXPECT_EQ(app->runtime().FindObjectOfType<DebugHelper>(), nullptr);
    Launch(true);
    ASSERT_NE(app->root().Find("DebugPanel/Toggle"), nullptr);
    EXPECT_FALSE(app->root().Find("DebugPanel/List")->activeInHierarchy()) << "closed until asked";
    ASSERT_TRUE(app->root().Find("DebugPanel/Toggle")->Get<engine::Button>()->Click());
    EXPECT_TRUE(app->root().Find("DebugPanel/List")->activeInHierarchy());
}

TEST_F(DebugPanelTest, EachButtonMakesItsChangeAndTheSaveKeepsIt) {
    Launch(true);
    ASSERT_TRUE(app->root().Find("DebugPanel/Toggle")->Get<engine::Button>()->Click());
    int scores = 0;
    // Replaces the running game's score hook, so it has to follow Launch. As the count is read
    // only after all the presses in the table, a value of 1 also shows that none of those
    // submitted a score.
    GameHooks::Running().submitScore = [&](int score, const std::string& board) {
        EXPECT_EQ(score, 10);
        EXPECT_EQ(board, "Best Players");
        ++scores;
    };
    // Gives the AddCartPoints case a known figure: it expects this ascension's income to rise by
    // the same 250.
    Player::MaxThisAscensionCartographyIncome = 250;
    // `read` is a function because the field is read before and after the press. The values are
    // long long since the experience added, 100,000,000,000, does not fit in 32 bits.
    const struct {
        const char* op;
        std::function<long long()> read;
        long long change;
    } cases[] = {
        {"AddGold", [] { return Player::PlayerGold; }, 10000},
        {"AddSIlver", [] { return Player::PlayerSilver; }, 100000000},
        {"AddExp", [] { return Player::PlayerCurrentExp; }, 100000000000LL},
        {"DealDamage", [] { return Player::CurrentHealth; }, -5},
        {"AddMonsterKills", [] { return Player::MonstersKilled; }, 1000},
        {"TrainingLevelUp", [] { return Player::FameLevel; }, 1},
        {"AddOrb", [] { return Player::OrbCurrentProgress; }, 1},
        {"AddCartPoints", [] { return Player::ThisAscensionCartographyIncome; }, 250},
        {"AddExpToCurrentLoc", [] { return Player::MaxUnlockedLevel; }, 1},
        {"AdRewardShow", [] { return Player::PlayerGold; }, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.op);
        // Comparing differences keeps a case independent of the starting values and of what
        // earlier presses changed.
        const long long before = c.read();
        ASSERT_TRUE(Press(c.op));
        EXPECT_EQ(c.read() - before, c.change);
    }
    // Kept out of the table because its effect is a call to the hook, not a change in a field.
    ASSERT_TRUE(Press("AddBestPlayerPoints"));
    EXPECT_EQ(scores, 1);
    ASSERT_TRUE(Press("AddCrystals"));
    for (const char* crystal : {"Frylite", "Inum", "Uldar", "Errote"}) {
        // `find` gives a pointer to the stored pointer, so both are checked before the record is
        // used.
        const auto* c = Player::CrystalsData->find(crystal);
        ASSERT_TRUE(c && *c) << crystal;
        EXPECT_EQ((*c)->collected, 1000);
    }
    ASSERT_TRUE(Press("StartFight"));
    EXPECT_TRUE(app->runtime().FindObjectOfType<ExploreManager>()->isFightMode());
    // Silver at the top of its range stays there.
    Player::PlayerSilver = INT32_MAX - 5;
    // The silver stands at 2,147,483,642 and the button adds 100,000,000, which would overflow; it
    // has to stop at 2,147,483,647.
    ASSERT_TRUE(Press("AddSIlver"));
    EXPECT_EQ(Player::PlayerSilver, INT32_MAX);

    // Copied to a local because the next launch loads into the same static Player fields.
    const int gold = Player::PlayerGold;
    ASSERT_EQ(app->Quit(), "");
    // This launch goes without the panel, so the values must come from the save. The 1000 kills
    // are those of the single AddMonsterKills press.
    Launch(false);
    EXPECT_EQ(Player::PlayerGold, gold);
    EXPECT_EQ(Player::MonstersKilled, 1000);
}
