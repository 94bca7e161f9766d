// Fame and training through the skills drawer: presses raise the fame level at its need, each level
// adds 1 to one fame bonus that the fight formulas read, a sponsor doubles the presses for 46
// seconds, training upgrades open by fame level and are bought once with experience.
#include "progression/fame_manger.h"

#include <gtest/gtest.h>

#include <climits>

#include "engine/button.h"
#include "engine/label.h"
#include "engine/platform.h"
#include "progression/fame_improve.h"
#include "progression/get_player_stats.h"
#include "scene/game_app.h"
#include "state/currency_converter.h"
#include "state/player.h"
#include "support/game_fixture.h"

namespace {

// Both page paths end in a slash because child names are appended directly. The tab path has none,
// since it is pressed as it stands.
constexpr const char* kPage = "MainCanvas/Screen/WorldCanvas/SkillDrawer/Pages/Fame/";
constexpr const char* kTrain = "MainCanvas/Screen/WorldCanvas/SkillDrawer/Pages/Fame/List/Train/";
constexpr const char* kTab = "MainCanvas/Screen/WorldCanvas/SkillDrawer/Tabs/Fame";

// Settings are filled in the constructor, so they are in place before a test launches the app.
// Most values the tests check live in static fields of Player, which the tests read and write
// directly, while the presses go through the real buttons of the page.
struct Fame : testing_support::GameFixture {
    Fame() {
        settings.seed = 5;
        settings.online = true;  // the sponsor screen needs a network
    }

    // A saved hero who has reached the level of Murgia that opens the fame tab; `edit` changes
    // the state before it is saved. Then a new run with the fame page open.
    template <class Edit>
    void Hero(Edit edit) {
        // The first launch must come before the edits, since loading sets up the Player fields
        // that are changed here. Quit then writes them out and the second launch reads them back,
        // so a test starts from values that went through the save. An ASSERT that fails in here
        // returns from Hero alone; the test body still goes on.
        LaunchAndLoad();
        Player::isNextStart = true;
        Player::isTutorialFinish = true;
        Player::PlayerName = "Mira";
        Player::locationData->at("Murgia")->maxUnlockedLocation = 3;
        edit();
        ASSERT_EQ(app->Quit(), "");
        LaunchAndLoad();
        ASSERT_TRUE(Press(kTab));
    }
    void Hero() {
        Hero([] {});
    }

    // Looks the component up on each call instead of keeping it, so tests that restart the app get
    // the one now in the tree. There is no null check: the page must exist, which means after
    // Hero.
    FameManger& Manager() { return *app->root().Find(std::string(kPage))->Get<FameManger>(); }
    // False means that the node or its button is missing, or that the click was refused. Time
    // moves on by 0.05 s in each case, so the page can react before the next check; tests that
    // measure seconds have to count this in.
    bool Press(const std::string& path) {
        auto* n = app->root().Find(path);
        const bool clicked = n && n->Get<engine::Button>() && n->Get<engine::Button>()->Click();
        app->Advance(0.05);
        return clicked;
    }
    bool Train() { return Press(std::string(kTrain) + "Buttons/TrainButton"); }
    // Asks the button without clicking it and without moving time on, so a check leaves the state
    // alone.
    bool Pressable(const std::string& path) {
        auto* n = app->root().Find(path);
        return n && n->Get<engine::Button>() && n->Get<engine::Button>()->CanClick();
    }
    // A hidden parent counts as well: a node that is active itself but sits in a hidden branch is
    // not shown.
    bool Shown(const std::string& path) {
        auto* n = app->root().Find(path);
        return n && n->activeInHierarchy();
    }
    // A missing node or label yields a text with the path in it, so a failed comparison says which
    // path was wrong instead of crashing.
    std::string Text(const std::string& path) {
        auto* n = app->root().Find(path);
        return n && n->Get<engine::Label>() ? n->Get<engine::Label>()->text() : "<missing " + path + ">";
    }
    // Expected texts go through the game's own number format, so the tests do not depend on how
    // large values are written.
    static std::string Number(double v) { return CurrencyConverter::CurrencyToString(v); }
    std::string Progress() { return Text(std::string(kTrain) + "Progress/Value"); }
    std::string DoubleText() { return Text(std::string(kTrain) + "Buttons/Double/Label"); }

    // The first training upgrade of the content, as the page holds it.
    FameImprove& FirstUpgrade() { return *Manager().skills.front(); }
    // The node is named after the id of the upgrade, not its place in the list.
    std::string UpgradePath(const FameImprove& u) {
        return std::string(kPage) + "List/Upgrades/Upgrade_" + std::to_string(u.id) + "/";
    }
};

TEST_F(Fame, The79thPressAtLevelOneRaisesTheLevelAndTheNextNeeds100) {
    Hero();
    EXPECT_EQ(Text(std::string(kTrain) + "Head/Level"), "Fame level 1");
    EXPECT_EQ(Progress(), "0 / 79");
    // A new hero trains with power 1, so 78 presses leave the progress one short of the need and
    // the next press tips it over.
    for (int i = 0; i < 78; ++i) ASSERT_TRUE(Train());
    EXPECT_EQ(Player::FameLevel, 1);
    EXPECT_EQ(Progress(), "78 / 79");
    ASSERT_TRUE(Train());
    EXPECT_EQ(Player::FameLevel, 2);
    EXPECT_EQ(Player::ActualFameLevelProgress, 0);
    EXPECT_EQ(Text(std::string(kTrain) + "Head/Level"), "Fame level 2");
    EXPECT_EQ(Progress(), "0 / 100");

    // Kept in the save.
    ASSERT_TRUE(Train());
    // The press just before makes the saved progress 1. With 0 the check after the restart could
    // not tell a loaded value from a fresh one.
    ASSERT_EQ(app->Quit(), "");
    LaunchAndLoad();
    ASSERT_TRUE(Press(kTab));
    EXPECT_EQ(Player::FameLevel, 2);
    EXPECT_EQ(Progress(), "1 / 100");
}

TEST_F(Fame, APressRaisesOneLevelAtMostLosesTheSurplusAndNeverWraps) {
    Hero();
    // Each row gives the state before one press and the state wanted after it. At level 10 with
    // power 1, progress 339 reaches 340 and raises the level, while 338 only becomes 339. In the
    // raising rows the new level starts at 0, whatever was left over.
    const struct {
        int level, progress, power;
        int wantLevel, wantProgress;
        const char* what;
    } cases[] = {
        {2, 0, 150, 3, 0, "50 past the need of 100 are lost"},
        {3, 0, 100000, 4, 0, "a press worth many levels gives one"},
        {1, 50, INT_MAX, 2, 0, "progress + power would wrap below 0 and never reach the need"},
        {10, 339, 1, 11, 0, "level 10 needs 340"},
        {10, 338, 1, 10, 339, "one short"},
    };
    // All rows share one running app, so level, progress and power are each set again and nothing
    // carries over from the row before.
    for (const auto& c : cases) {
        Player::FameLevel = c.level;
        Player::ActualFameLevelProgress = c.progress;
        Player::TrainingClickPower = c.power;
        // The values were written straight into Player, so the tab is pressed again to have the
        // page take them up before training.
        ASSERT_TRUE(Press(kTab)) << c.what;
        ASSERT_TRUE(Train()) << c.what;
        EXPECT_EQ(Player::FameLevel, c.wantLevel) << c.what;
        EXPECT_EQ(Player::ActualFameLevelProgress, c.wantProgress) << c.what;
    }
}

TEST_F(Fame, EachLevelAddsOneToExactlyOneBonusAndTheFightStatisticReadsIt) {
    // A power of 1000000 is far above the needs of the levels walked through here, so one press is
    // one level and each bonus draw can be looked at alone.
    Hero([] { Player::TrainingClickPower = 1000000; });
    // Ties a bonus field to the formula that must include it and to the node that displays it. The
    // pointer refers to the static field itself, so it keeps showing the current value from press
    // to press.
    struct Stat {
        int32_t* bonus;
        int (*read)();
        const char* chip;
        int hits = 0;
    } stats[] = {
        {&Player::FameAttackBonus, &GetPlayerStats::GetPlayerAttack, "Attack"},
        {&Player::FameDefenseBonus, &GetPlayerStats::GetPlayerDefense, "Defense"},
        {&Player::FameSpeedBonus, &GetPlayerStats::GetPlayerSpeed, "Speed"},
        {&Player::FameHealthBonus, &GetPlayerStats::GetPlayerMaxHealth, "Health"},
        {&Player::FamePernamentExpBonus, &GetPlayerStats::GetPlayerExpOnClick, "Exp"},
    };
    for (int level = 1; level <= 40; ++level) {
        // Both sides are noted before the press, because only the change counts: the formulas also
        // contain other terms, such as base values and skills.
        int bonusBefore[5], statBefore[5];
        for (int i = 0; i < 5; ++i) {
            bonusBefore[i] = *stats[i].bonus;
            statBefore[i] = stats[i].read();
        }
        ASSERT_TRUE(Train());
        ASSERT_EQ(Player::FameLevel, level + 1);
        int grown = 0;
        for (int i = 0; i < 5; ++i) {
            const int step = *stats[i].bonus - bonusBefore[i];
            ASSERT_TRUE(step == 0 || step == 1) << stats[i].chip;
            // The statistic must move by the same step as its bonus, so a bonus that stayed at 0
            // must leave its formula unchanged too.
            EXPECT_EQ(stats[i].read() - statBefore[i], step) << stats[i].chip << " at level " << level;
            grown += step;
            stats[i].hits += step;
        }
        // The steps are 0 or 1, so a sum of 1 means that one bonus grew and the other four stood
        // still.
        EXPECT_EQ(grown, 1) << "level " << level;
    }
    // Over the 40 levels each of the five must have come up at least once. The labels are compared
    // with the final totals, not with the hits.
    for (const auto& s : stats) {
        EXPECT_GT(s.hits, 0) << s.chip << ": every bonus can be drawn";
        EXPECT_EQ(Text(std::string(kPage) + "List/Bonuses/" + s.chip + "/Value"),
                  "+" + std::to_string(*s.bonus));
    }
}

TEST_F(Fame, ASponsorDoublesThePressesUntil46SecondsAfterTheStart) {
    Hero();
    EXPECT_EQ(DoubleText(), "Double for a sponsor");
    ASSERT_TRUE(Press(std::string(kTrain) + "Buttons/Double"));
    ASSERT_NE(app->root().Find("Popups/SponsorScreen"), nullptr);
    EXPECT_FALSE(Manager().isAdDouble) << "only an ad watched to the end doubles";
    // Waits in steps of 0.05 s, so the start of the doubling is noticed within one step; the
    // timing further down counts from here. The limit of 10 s keeps a doubling that does not start
    // from looping forever.
    double waited = 0;
    while (!Manager().isAdDouble && waited < 10) {
        app->Advance(0.05);
        waited += 0.05;
    }
    ASSERT_TRUE(Manager().isAdDouble);
    // Slightly less than 46 s remain and the text shows whole seconds rounded down, hence 45.
    EXPECT_EQ(DoubleText(), "Doubled 00:45");
    EXPECT_FALSE(Pressable(std::string(kTrain) + "Buttons/Double")) << "no second doubling beside the first";
    ASSERT_TRUE(Train());
    EXPECT_EQ(Player::ActualFameLevelProgress, 2);

    // The countdown runs on the ads component: it goes on behind another tab.
    ASSERT_TRUE(Press("MainCanvas/Screen/WorldCanvas/SkillDrawer/Tabs/MainSkills"));
    // The 0.1 s taken off are the two presses since the start, 0.05 s each. The tab press that
    // follows adds another 0.05 s, so roughly a quarter of a second is left and the text rounds
    // down to 00:00.
    app->Advance(45.7 - 0.1);
    ASSERT_TRUE(Press(kTab));
    EXPECT_TRUE(Manager().isAdDouble) << "still doubled 45.7 s after the start";
    EXPECT_EQ(DoubleText(), "Doubled 00:00");
    ASSERT_TRUE(Train());
    EXPECT_EQ(Player::ActualFameLevelProgress, 4);
    // Together with the training press this passes the 46 s mark. The next press is worth 1 again,
    // taking the progress from 4 to 5.
    app->Advance(0.45);
    EXPECT_FALSE(Manager().isAdDouble) << "over 46 s after the start";
    EXPECT_EQ(DoubleText(), "Double for a sponsor");
    EXPECT_TRUE(Pressable(std::string(kTrain) + "Buttons/Double"));
    ASSERT_TRUE(Train());
    EXPECT_EQ(Player::ActualFameLevelProgress, 5);
}

TEST_F(Fame, ARestartEndsTheDoubling) {
    Hero();
    ASSERT_TRUE(Press(std::string(kTrain) + "Buttons/Double"));
    // Long enough for the ad to run to its end, which the next check confirms, and far short of
    // the 46 s, so it is the restart that ends the doubling.
    app->Advance(6);
    ASSERT_TRUE(Manager().isAdDouble);
    ASSERT_EQ(app->Quit(), "");
    LaunchAndLoad();
    ASSERT_TRUE(Press(kTab));
    EXPECT_FALSE(Manager().isAdDouble);
    EXPECT_EQ(DoubleText(), "Double for a sponsor");
    // Nothing was trained before the restart, so a progress of 1 shows a single undoubled press.
    ASSERT_TRUE(Train());
    EXPECT_EQ(Player::ActualFameLevelProgress, 1);
}

TEST_F(Fame, AnUpgradeOpensByFameLevelIsBoughtOnceWithExperienceAndStaysBought) {
    Hero();
    FameImprove& first = FirstUpgrade();
    const std::string at = UpgradePath(first);
    // Copied out because they are needed after the restart below, where the old reference is not
    // used any more.
    const int cost = first.cost, power = first.PowerValue, id = first.id;
    // The test needs these two facts about the content: above level 1 the upgrade is locked for a
    // new hero, and with a price above 0 there is an amount one point short of it.
    ASSERT_GT(first.UnlockOnLevel, 1);
    ASSERT_GT(cost, 0);
    EXPECT_FALSE(Pressable(at + "Action/BuyButton"));
    EXPECT_TRUE(Shown(at + "Action/BuyButton/Locked"));
    EXPECT_EQ(Text(at + "Bonus"), "Opens at fame level " + std::to_string(first.UnlockOnLevel));
    EXPECT_EQ(Text(at + "Action/BuyButton/Cost"), "Locked");

    // Trained up to its level: open, with its bonus and price.
    Player::TrainingClickPower = 1000000;
    while (Player::FameLevel < first.UnlockOnLevel) ASSERT_TRUE(Train());
    // Back to 1 after the fast climb, so the sums after the purchase start from a known power.
    Player::TrainingClickPower = 1;
    EXPECT_TRUE(Pressable(at + "Action/BuyButton"));
    EXPECT_FALSE(Shown(at + "Action/BuyButton/Locked"));
    EXPECT_EQ(Text(at + "Bonus"), "+" + std::to_string(power) + " training power");
    EXPECT_EQ(Text(at + "Action/BuyButton/Cost"), Number(cost) + " exp");

    // One experience point short: nothing happens.
    Player::PlayerCurrentExp = cost - 1;
    // The press itself succeeds: the button goes by level and ownership, and the lack of
    // experience is refused only in the purchase.
    ASSERT_TRUE(Press(at + "Action/BuyButton"));
    EXPECT_EQ(Player::PlayerCurrentExp, cost - 1);
    EXPECT_EQ(Player::TrainingClickPower, 1);
    EXPECT_FALSE(Player::FinishedTrainUpgrades->contains(id));

    Player::PlayerCurrentExp = cost;
    ASSERT_TRUE(Press(at + "Action/BuyButton"));
    EXPECT_EQ(Player::PlayerCurrentExp, 0);
    EXPECT_EQ(Player::TrainingClickPower, 1 + power);
    EXPECT_EQ(Text(std::string(kTrain) + "Head/Power/Value"), "Power " + std::to_string(1 + power));
    EXPECT_TRUE(Player::FinishedTrainUpgrades->contains(id));
    EXPECT_FALSE(Pressable(at + "Action/BuyButton"));
    EXPECT_TRUE(Shown(at + "Action/Bought"));
    EXPECT_FALSE(Shown(at + "Action/BuyButton/Cost"));
    // Progress is compared with its value before the press. This holds as long as 1 + power stays
    // below the need of the level; otherwise the press would raise the level and reset it.
    const int progress = Player::ActualFameLevelProgress;
    ASSERT_TRUE(Train());
    EXPECT_EQ(Player::ActualFameLevelProgress, progress + 1 + power);

    // Bought once: a call past the faded button pays nothing and adds nothing, even with the price there.
    Player::PlayerCurrentExp = 2LL * cost;
    app->root().Find(at + "Action/BuyButton")->Get<engine::Button>()->Invoke();
    // Experience for two purchases is there, so a second sale could not fail for lack of it. The
    // 2LL makes the product 64 bits wide, so a large price cannot overflow an int.
    EXPECT_EQ(Player::PlayerCurrentExp, 2LL * cost);
    EXPECT_EQ(Player::TrainingClickPower, 1 + power);

    // Through a restart: still bought, the power kept, not for sale again.
    ASSERT_EQ(app->Quit(), "");
    LaunchAndLoad();
    ASSERT_TRUE(Press(kTab));
    EXPECT_TRUE(Player::FinishedTrainUpgrades->contains(id));
    EXPECT_EQ(Player::TrainingClickPower, 1 + power);
    EXPECT_FALSE(Pressable(at + "Action/BuyButton"));
    EXPECT_TRUE(Shown(at + "Action/Bought"));
    EXPECT_FALSE(Press(at + "Action/BuyButton"));
    EXPECT_EQ(Player::PlayerCurrentExp, 2LL * cost);
}

TEST_F(Fame, ALockedUpgradeSellsNothingAndTheHighestPowerStaysAtTheTop) {
    // Experience is plentiful, so the fame level alone stands in the way of the first purchase. It
    // also exceeds the int range, which checks that the price is taken from a 64-bit value.
    Hero([] {
        Player::PlayerCurrentExp = 1000000000000LL;
        Player::TrainingClickPower = INT_MAX - 1;
    });
    FameImprove& first = FirstUpgrade();
    const std::string at = UpgradePath(first);
    // Below its level: even a call past the disabled button buys nothing.
    app->root().Find(at + "Action/BuyButton")->Get<engine::Button>()->Invoke();
    EXPECT_FALSE(Player::FinishedTrainUpgrades->contains(first.id));
    EXPECT_EQ(Player::PlayerCurrentExp, 1000000000000LL);

    // Sets the level directly instead of training up to it, so the huge click power plays no part
    // in the way there.
    Player::FameLevel = first.UnlockOnLevel;
    ASSERT_TRUE(Press(kTab));
    ASSERT_TRUE(Press(at + "Action/BuyButton"));
    // Only 1 of the upgrade's power still fits below the limit, yet the full price is paid.
    EXPECT_EQ(Player::TrainingClickPower, INT_MAX) << "click power + upgrade stops at the top";
    EXPECT_EQ(Player::PlayerCurrentExp, 1000000000000LL - first.cost);
}

TEST_F(Fame, SavedValuesOutOfRangeAreMadeSound) {
    // The first four numbers go into the save, the next three are what the page shows after
    // loading, and the last two are the state after one press. For example, a saved progress of
    // 5000 shows as 79 / 79, and one press then gives level 2 with progress 0.
    const struct {
        int level, progress, power;
        int bonus;
        int shownLevel, shownProgress, shownNeed;
        int levelAfterPress, progressAfterPress;
        const char* what;
    } cases[] = {
        {0, 0, 1, 0, 1, 0, 79, 1, 1, "a save without a fame level starts at 1"},
        {-7, 0, 1, 0, 1, 0, 79, 1, 1, "a level below 0 as well"},
        {1, 5000, 1, 0, 1, 79, 79, 2, 0, "progress past the need: full, one level on the next press"},
        {1, -40, 1, 0, 1, 0, 79, 1, 1, "progress below 0 counts from 0"},
        {1, 0, 0, 0, 1, 0, 79, 1, 1, "a save without a click power trains with 1"},
        {1, 78, 1, INT_MAX, 1, 78, 79, 2, 0, "a bonus at the top stays there"},
        {INT_MAX - 1, 0, INT_MAX, 0, INT_MAX - 1, 0, INT_MAX, INT_MAX, 0,
         "the need stops at the top of the int"},
    };
    for (const auto& c : cases) {
        // Each row writes every field it depends on, bonuses included, so what the row before left
        // in the save does not matter.
        Hero([&c] {
            Player::FameLevel = c.level;
            Player::ActualFameLevelProgress = c.progress;
            Player::TrainingClickPower = c.power;
            Player::FameAttackBonus = Player::FameDefenseBonus = Player::FameSpeedBonus = c.bonus;
            Player::FameHealthBonus = Player::FamePernamentExpBonus = c.bonus;
        });
        EXPECT_EQ(Text(std::string(kTrain) + "Head/Level"), "Fame level " + Number(c.shownLevel)) << c.what;
        EXPECT_EQ(Progress(), Number(c.shownProgress) + " / " + Number(c.shownNeed)) << c.what;
        ASSERT_TRUE(Train()) << c.what;
        EXPECT_EQ(Player::FameLevel, c.levelAfterPress) << c.what;
        EXPECT_EQ(Player::ActualFameLevelProgress, c.progressAfterPress) << c.what;
        // Which bonus a new level raises is not fixed here, so all five are checked against a
        // lower bound. A bonus at INT_MAX that wrapped would turn negative and fail it.
        for (int32_t b : {Player::FameAttackBonus, Player::FameDefenseBonus, Player::FameSpeedBonus,
                          Player::FameHealthBonus, Player::FamePernamentExpBonus})
            EXPECT_GE(b, c.bonus) << c.what << ": never wraps below where it was";
    }
}

// Reads the texts of the trainer as they stand when the page opens; nothing is started or trained.
TEST_F(Fame, TheTrainerShowsItsSessionAndChance) {
    Hero();
    EXPECT_EQ(Text(std::string(kPage) + "List/Trainer/Text/Time/Value"), "05:00");
    EXPECT_EQ(Text(std::string(kPage) + "List/Trainer/Text/Chance"), "Chance to learn: 35 %");
}

}  // namespace
