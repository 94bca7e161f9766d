// Fights: experience of a won fight, the armour pool, blows, the end check, taps, defeat, victory,
// kill records, the daily kill submission and the opening text.
#include "exploration/fight_manager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <utility>
#include <vector>

#include "engine/clock.h"
#include "engine/localization.h"
#include "engine/platform.h"
#include "exploration/fight_scene.h"
#include "ui/game_hooks.h"

namespace {

using fight_test::Scene;
using fight_test::SetSkill;

// Plays the fight out by taps, as the player would; the hero must be able to win.
void WinByTaps(Scene& s) {
    // Each tap plays the turn that is due at once and no game time passes, so the fight's own
    // routine never gets to act. The cap of 500 stops a fight that can't be won from looping
    // forever; the assertion then fails, but it leaves only this helper, not the calling test.
    for (int i = 0; i < 500 && s.explore->isFightMode(); ++i) s.explore->ExploreButtonAction();
    ASSERT_FALSE(s.explore->isFightMode());
}

// Runs game time until the fight is over.
void RunFight(Scene& s) {
    // At most 400 steps of 0.25 s, which is 100 s of game time or about 50 turns at 2 s each. The
    // short steps end the loop soon after the fight does, so little else can be logged afterwards.
    for (int i = 0; i < 400 && s.explore->isFightMode(); ++i) s.runtime->Advance(0.25);
    ASSERT_FALSE(s.explore->isFightMode());
}

// Looks for the marker child that the scene's Entry adds, because the entry's own name changes in
// the log. An empty log gives false.
bool NewestIs(Scene& s, const std::string& kind) {
    return s.explore->exploreLog->LastEntry() &&
           s.explore->exploreLog->LastEntry()->Child("Is" + kind) != nullptr;
}

// Checks the total experience of a whole fight by counting the blows from the log and adding up
// what each must pay. In the second case a hero blow pays 10 + 6 + 3 + 1 = 20, an enemy blow 2 + 3
// + 1 = 6, and the victory 24 + 0 + 3 = 27.
TEST(FightManager, WonFightPaysEveryBlowAndTheVictory) {
    const struct {
        int swordsmanship, blocking, guardian, permanentBonus, expForKill, enemyMaxHealth;
    } cases[] = {{0, 0, 0, 0, 12, 20}, {2, 1, 0, 3, 12, 20}, {0, 3, 4, 1, 30, 40}, {1, 2, 2, 5, 12, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE("swordsmanship " + std::to_string(c.swordsmanship) + ", blocking " +
                     std::to_string(c.blocking) + ", guardian " + std::to_string(c.guardian) + ", bonus " +
                     std::to_string(c.permanentBonus) + ", enemy health " + std::to_string(c.enemyMaxHealth));
        // A new scene for each case resets the player and the log. The skills must be set after
        // it, because its constructor puts them back to level 0.
        Scene s;
        SetSkill("Swordsmanship", c.swordsmanship);
        SetSkill("Blocking", c.blocking);
        SetSkill("Guardian", c.guardian);
        SetSkill("Fancing", 3);  // paid with every hero blow
        Player::ExpPermanentBonus = c.permanentBonus;
        Player::Defense = 100000;  // the pool takes every blow: the hero stays at full health
        s.level().EnemyMaxHealth = c.enemyMaxHealth;
        s.level().Enemy[0].ExpForKill = c.expForKill;
        s.drop->ChanceOnCashDrop = -1;  // silver only

        s.BeginFight();
        // Taken after the opening text is logged, so the difference later counts only the blows,
        // the victory and the drop.
        const int firstEntry = s.explore->exploreLog->StepIndex();
        const auto exp0 = Player::PlayerCurrentExp;
        RunFight(s);

        // Blows, then the victory and the drop entry. The enemy strikes first and the hero last.
        const int blows = s.explore->exploreLog->StepIndex() - firstEntry - 2;
        ASSERT_GE(blows, 1);
        // The rounding covers both ways a fight can go. Six blows split into 3 and 3; the single
        // blow of an enemy born without health splits into 1 for the enemy and 0 for the hero.
        const int enemyBlows = (blows + 1) / 2, heroBlows = blows / 2;
        if (c.enemyMaxHealth == 1) {
            EXPECT_EQ(heroBlows, 0);
        }
        // The factor 3 is the "Fancing" level set above, and the final 1 is paid for a blow even
        // with no skill and no bonus.
        const int64_t perHeroBlow = 5 * c.swordsmanship + 2 * 3 + c.permanentBonus + 1;
        const int64_t perEnemyBlow = 2 * c.blocking + c.permanentBonus + 1;
        // The victory doubles the enemy's ExpForKill and adds the bonus once, without the extra 1
        // of a blow. In the third case that is 60 + 80 + 1 = 141.
        const int64_t victory = 2 * c.expForKill + 20 * c.guardian + c.permanentBonus;
        EXPECT_EQ(Player::PlayerCurrentExp - exp0,
                  heroBlows * perHeroBlow + enemyBlows * perEnemyBlow + victory);
        EXPECT_EQ(Player::MonstersKilled, 1);

        // The victory entry shows the whole victory.
        const auto& log = s.explore->exploreLog->CurrentExplorerSteps();
        ASSERT_GE(log.size(), 2u);
        // The drop entry is the newest, so the victory is the one before it.
        auto* win = log[log.size() - 2]->FindInChildren<StoryTemplateParent>();
        ASSERT_NE(win, nullptr);
        EXPECT_EQ(win->StoryText->term(), "FIGHT_PLAYER_VICTORY");
        EXPECT_EQ(win->RewardText->Parameter("EXP"), "+" + std::to_string(victory));
    }
}

// Compares three things for one hero blow: the experience gained, the progress within the level
// and the number shown in the log. For the last case all of them are 100 + 36 + 7 + 1 = 144.
TEST(FightManager, HeroBlowPaysTheExperienceItsEntryShows) {
    const struct {
        int swordsmanship, fencing, permanentBonus;
    } cases[] = {{0, 0, 0}, {0, 3, 0}, {2, 1, 3}, {20, 18, 7}};
    for (const auto& c : cases) {
        SCOPED_TRACE("swordsmanship " + std::to_string(c.swordsmanship) + ", fencing " +
                     std::to_string(c.fencing) + ", bonus " + std::to_string(c.permanentBonus));
        Scene s;
        SetSkill("Swordsmanship", c.swordsmanship);
        SetSkill("Fancing", c.fencing);
        Player::ExpPermanentBonus = c.permanentBonus;
        Player::Defense = 100;
        s.level().EnemyMaxHealth = 40;
        s.BeginFight();
        s.explore->ExploreButtonAction();  // the enemy strikes first
        ASSERT_EQ(s.fight->turn, FightManager::Turn::PlayerTurn);
        // Read after the enemy's blow, which pays experience too and would otherwise be counted
        // in.
        const auto exp0 = Player::PlayerCurrentExp;
        const auto progress0 = Player::CurrentLevelProgress;
        s.explore->ExploreButtonAction();
        const int64_t expected = 5 * c.swordsmanship + 2 * c.fencing + c.permanentBonus + 1;
        EXPECT_EQ(Player::PlayerCurrentExp - exp0, expected);
        EXPECT_EQ(Player::CurrentLevelProgress - progress0, expected);
        auto* entry = s.explore->exploreLog->LastEntry()->FindInChildren<StoryTemplateParent>();
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->StoryText->term(), "FIGHT_PLAYER_DEAL");
        EXPECT_EQ(entry->RewardText->Parameter("EXP"), "+" + std::to_string(expected));
    }
}

// The pool is checked before a blow, not after it: while it is above zero it takes the whole blow,
// however large. With 26 and blows of 25 it goes to 1, then to -24, and only the third blow
// reaches the health.
TEST(FightManager, ArmourPoolTakesWholeBlowsUntilItIsUsedUp) {
    const struct {
        int defence;
        std::vector<int> healthAfterBlow;
        std::vector<std::string> terms;
    } cases[] = {
        {10, {100, 75}, {"FIGHT_ARMOR", "FIGHT_DAMAGE_DEAL"}},  // 10 - 25 = -15: the rest of the blow is lost
        {0, {75, 50}, {"FIGHT_DAMAGE_DEAL", "FIGHT_DAMAGE_DEAL"}},
        {26, {100, 100, 75}, {"FIGHT_ARMOR", "FIGHT_ARMOR", "FIGHT_DAMAGE_DEAL"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("defence " + std::to_string(c.defence));
        Scene s;
        Player::Defense = c.defence;
        // Equal limits leave nothing to chance, so the health after each blow can be stated
        // exactly.
        s.level().EnemyMinDMG = s.level().EnemyMaxDMG = 25;
        s.BeginFight();
        EXPECT_EQ(s.fight->CurrentArmor, c.defence);
        for (std::size_t i = 0; i < c.healthAfterBlow.size(); ++i) {
            // The turn is forced back to the enemy because the test calls EnemyTurn directly,
            // several times in a row, with no hero blow between.
            s.fight->turn = FightManager::Turn::EnemyTurn;
            s.fight->EnemyTurn();
            EXPECT_EQ(Player::CurrentHealth, c.healthAfterBlow[i]) << "blow " << i;
            EXPECT_EQ(s.Story()->term(), c.terms[i]) << "blow " << i;
            EXPECT_EQ(s.Story()->Parameter("ENEMYNAME"), "ENEMY_WOLF");
            if (c.terms[i] == "FIGHT_DAMAGE_DEAL") {
                EXPECT_EQ(s.Story()->Parameter("DAMAGE"), "25");
            }
        }
        if (c.defence == 10) {
            // The pool isn't clamped at zero, so a negative value is a normal state that means it
            // is used up.
            EXPECT_EQ(s.fight->CurrentArmor, -15);
        }
    }
}

// A blow never falls below 1, so a hero with zero or negative attack can still wear an enemy down
// instead of healing it or fighting forever.
TEST(FightManager, AttackOfOneOrLessGivesBlowsOfOne) {
    for (int attack : {1, 0, -4}) {
        SCOPED_TRACE("attack " + std::to_string(attack));
        Scene s;
        Player::Attack = attack;
        s.level().EnemyMaxHealth = 40;
        s.BeginFight();
        for (int i = 0; i < 5; ++i) {
            const int before = s.fight->CurrentHP;
            // Called directly, so the hero strikes five times running with no enemy turn or wait
            // between.
            s.fight->PlayerTurn();
            EXPECT_EQ(s.fight->CurrentHP, before - 1);
            EXPECT_EQ(s.Story()->term(), "FIGHT_PLAYER_DEAL");
            EXPECT_EQ(s.Story()->Parameter("DAMAGE"), "1");
            EXPECT_EQ(s.Story()->Parameter("PLAYERNAME"), "Aria");
        }
    }
}

// The end of the fight is checked after a blow and not at the start, so an enemy with 0 health
// still gets its first strike at 2 s and the victory follows at 4 s.
TEST(FightManager, EnemyBornWithoutHealthStrikesFirstAndFallsOneStepLater) {
    Scene s;
    Player::Defense = 1000;
    s.level().EnemyMaxHealth = 1;  // health drawn from [0, 0]
    s.BeginFight();
    EXPECT_EQ(s.fight->CurrentHP, 0);
    EXPECT_EQ(s.fight->turn, FightManager::Turn::EnemyTurn);

    s.runtime->Advance(1.9);
    // The pool of 1000 serves as a detector: it is still full before the 2 s mark and lower after
    // it, which dates the blow without touching the hero's health.
    EXPECT_EQ(s.fight->CurrentArmor, 1000);
    s.runtime->Advance(0.2);  // 2.1 s: the enemy's blow
    EXPECT_LT(s.fight->CurrentArmor, 1000);
    EXPECT_TRUE(s.explore->isFightMode());
    EXPECT_EQ(Player::MonstersKilled, 0);

    s.runtime->Advance(1.7);  // 3.8 s: victory pending
    EXPECT_TRUE(s.explore->isFightMode());
    s.runtime->Advance(0.3);  // 4.1 s: one fight step after the blow
    EXPECT_FALSE(s.explore->isFightMode());
    EXPECT_EQ(Player::MonstersKilled, 1);
    EXPECT_EQ(s.fight->CurrentHP, 0) << "no hero blow on a fallen enemy";
}

// Covers the overlap of two timers. The routine struck at 2 s and is due again at 4 s, while the
// tap at 2.5 s sets the victory for 4.5 s. When the routine wakes at 4 s it has to leave the
// fallen enemy alone, or the hero would be paid for an extra blow.
TEST(FightManager, EnemyFelledByATapTakesNoFurtherBlowBeforeTheVictory) {
    Scene s;
    Player::Defense = 1000;
    s.level().EnemyMaxHealth = 2;  // health 1: one hero blow fells it
    s.BeginFight();
    s.runtime->Advance(2.05);  // the enemy's blow
    s.runtime->Advance(0.45);
    const auto exp0 = Player::PlayerCurrentExp;
    s.explore->ExploreButtonAction();  // 2.5 s: the hero's blow fells it; victory 2 s later
    ASSERT_LE(s.fight->CurrentHP, 0);
    const int hp = s.fight->CurrentHP;
    const auto afterBlow = Player::PlayerCurrentExp;
    EXPECT_GT(afterBlow, exp0);

    s.runtime->Advance(1.7);  // 4.2 s: the routine's own wait is over
    // Unchanged health and experience at 4.2 s show that the routine added no blow while the
    // victory was pending.
    EXPECT_EQ(s.fight->CurrentHP, hp);
    EXPECT_EQ(Player::PlayerCurrentExp, afterBlow);
    EXPECT_TRUE(s.explore->isFightMode());
    s.runtime->Advance(0.4);  // 4.6 s
    // By now 4.6 s have passed, just over the 4.5 s at which the victory was due. The kill must be
    // counted once, although both timers have run out.
    EXPECT_FALSE(s.explore->isFightMode());
    EXPECT_EQ(Player::MonstersKilled, 1);
}

// Taps and the routine share `turn`: whichever acts plays the side that is due and hands the turn
// over. Two taps at 0.5 s therefore give it back to the enemy, and the routine finds the enemy's
// turn when it wakes.
TEST(FightManager, TapOnTheEnemysTurnStrikesAtOnceAndTheRoutineKeepsItsPace) {
    Scene s;
    Player::Defense = 100;
    s.level().EnemyMaxHealth = 40;
    s.BeginFight();
    const int hp = s.fight->CurrentHP;

    s.runtime->Advance(0.5);
    s.explore->ExploreButtonAction();
    EXPECT_LT(s.fight->CurrentArmor, 100);
    EXPECT_EQ(s.fight->turn, FightManager::Turn::PlayerTurn);
    // A fresh reading is needed here because the first tap has already lowered the pool, so only a
    // further drop shows the routine's own blow.
    const int armour = s.fight->CurrentArmor;

    s.explore->ExploreButtonAction();
    EXPECT_LT(s.fight->CurrentHP, hp);
    EXPECT_EQ(s.fight->turn, FightManager::Turn::EnemyTurn);

    // The routine's wait started at 0 s and was not reset: at 2 s it plays the enemy's turn.
    s.runtime->Advance(1.6);
    EXPECT_LT(s.fight->CurrentArmor, armour);
    EXPECT_EQ(s.fight->turn, FightManager::Turn::PlayerTurn);
}

// With no armour and 3 health, the first blow of 50 at 2 s ends the fight. The health stops at 0
// instead of going to -47, so the rest that follows has exactly 3 points to restore.
TEST(FightManager, DefeatCountsNoKillDropsNothingAndBlocksTheButtonUntilRested) {
    Scene s;
    SetSkill("Skill_2_Base", 1);
    Player::MaxHealth = 3;
    Player::CurrentHealth = 3;
    s.level().EnemyMinDMG = s.level().EnemyMaxDMG = 50;
    s.drop->ChanceOnCashDrop = 99;  // a kill would drop an item
    // Silver and items are noted before the fight so that the checks after the defeat can show
    // that nothing was paid out.
    const int silver = Player::PlayerSilver;
    const auto items = Player::Inventory->size();

    s.BeginFight();
    EXPECT_EQ(s.exploreButtonIcon->picture, s.fight->FightButtonSkin);
    s.runtime->Advance(2.05);

    EXPECT_EQ(Player::CurrentHealth, 0);
    EXPECT_FALSE(s.explore->isFightMode());
    EXPECT_TRUE(s.explore->isRest());
    EXPECT_EQ(s.explore->stepType(), ExploreManager::StepType::Rest);
    // The explore button must stay locked while the hero has no health; it is released only when
    // the rest is finished.
    EXPECT_FALSE(s.explore->MainExploreButton->interactable);
    EXPECT_EQ(s.exploreButtonIcon->picture, s.fight->ExploreButtonSkin);
    EXPECT_EQ(s.explore->StoryLog->color, s.explore->RestLogColor);
    EXPECT_TRUE(NewestIs(s, "Death"));
    EXPECT_EQ(Player::MonstersKilled, 0);
    EXPECT_EQ(Player::todayMonsterKilled, 0);
    EXPECT_TRUE(Player::EnemyKilledData->empty());
    EXPECT_EQ(Player::PlayerSilver, silver);
    EXPECT_EQ(Player::Inventory->size(), items);
    EXPECT_EQ(Player::ItemsCollected, 0);

    s.runtime->Advance(4.0);  // one exploration step, then the rest heals 1 a tick
    EXPECT_FALSE(s.explore->MainExploreButton->interactable);
    // The rest may or may not have healed a point by now, so only the lower limit is checked; the
    // locked button is the point that matters.
    EXPECT_GE(Player::CurrentHealth, 0);
    s.runtime->Advance(6.0);
    EXPECT_EQ(Player::CurrentHealth, 3);
    EXPECT_FALSE(s.explore->isRest());
    EXPECT_TRUE(s.explore->MainExploreButton->interactable);
}

// The tap ends the fight while the routine is still waiting for its 2 s mark, and that routine
// must not strike a hero who is already down.
TEST(FightManager, HeroFelledByATapTakesNoBlowFromTheWaitingRoutine) {
    Scene s;
    SetSkill("Skill_2_Base", 1);
    s.level().EnemyMinDMG = s.level().EnemyMaxDMG = 150;
    s.BeginFight();
    s.runtime->Advance(0.5);
    s.explore->ExploreButtonAction();  // the enemy's blow, at once
    ASSERT_EQ(Player::CurrentHealth, 0);
    ASSERT_FALSE(s.explore->isFightMode());

    // This moment lies in a narrow gap: the routine was due at 2 s, and the rest starts after one
    // exploration step of 1.85 s, at about 2.35 s. Any later and healing would change the health
    // being checked.
    s.runtime->Advance(1.7);  // 2.2 s: the fight routine's wait is over, the rest has not begun
    EXPECT_EQ(Player::CurrentHealth, 0);
    EXPECT_TRUE(NewestIs(s, "Death"));
}

// One missing point is enough to send the hero to rest. The armour of 1000 takes the enemy's
// blows, so the health set before the fight is the health after it.
TEST(FightManager, VictoryResumesExploringAtFullHealthAndRestsWhenHurt) {
    for (int missing : {0, 1}) {
        SCOPED_TRACE("health below the maximum " + std::to_string(missing));
        Scene s;
        SetSkill("Skill_2_Base", 1);
        Player::Defense = 1000;
        Player::CurrentHealth = Player::MaxHealth - missing;
        s.level().EnemyMaxHealth = 2;  // one hero blow fells it
        s.BeginFight();
        WinByTaps(s);

        EXPECT_EQ(Player::MonstersKilled, 1);
        EXPECT_EQ(s.exploreButtonIcon->picture, s.fight->ExploreButtonSkin);
        // No fight routine may be left running, or it would go on playing turns once the fight is
        // over.
        EXPECT_EQ(s.fight->RunningCoroutines(), 0u);
        if (missing == 0) {
            EXPECT_FALSE(s.explore->isRest());
            EXPECT_TRUE(s.explore->MainExploreButton->interactable);
            // BeginFight stopped the explorer's routines, so a running one here must have been
            // started by the victory.
            EXPECT_GT(s.explore->RunningCoroutines(), 0u);
            const int entries = s.explore->exploreLog->StepIndex();
            s.runtime->Advance(2.0);  // the next exploration step (1.85 s with "Skill_2_Base" at level 1)
            EXPECT_GT(s.explore->exploreLog->StepIndex(), entries);
            EXPECT_FALSE(NewestIs(s, "Heal"));
        } else {
            EXPECT_TRUE(s.explore->isRest());
            EXPECT_EQ(s.explore->stepType(), ExploreManager::StepType::Rest);
            EXPECT_FALSE(s.explore->MainExploreButton->interactable);
            EXPECT_EQ(s.explore->StoryLog->color, s.explore->RestLogColor);
            EXPECT_TRUE(NewestIs(s, "Heal"));
        }
    }
}

// Kills are recorded under the enemy's name, with its id and a counter: a first kill creates the
// record at 1 and a second raises it, while another kind of enemy gets its own.
TEST(FightManager, KillRecordsStartAtOneAndCountUp) {
    Scene s;
    Player::Defense = 100000;
    auto clock = std::make_shared<engine::FakeClock>(
        engine::DateTime::FromParts(2026, 3, 14, 23, 59, 0, 0, engine::DateTimeKind::Utc));
    engine::SetWallClock(clock);

    s.BeginFight(0);
    WinByTaps(s);
    ASSERT_TRUE(Player::EnemyKilledData->contains("ENEMY_WOLF"));
    EXPECT_EQ(Player::EnemyKilledData->at("ENEMY_WOLF")->id, 7);
    EXPECT_EQ(Player::EnemyKilledData->at("ENEMY_WOLF")->DeathCounter, 1);

    // From 23:59:00 this moves the clock to 00:00:30, so the later kills fall after midnight. The
    // time stamp follows the latest kill and the count goes on from 1 to 3.
    clock->AdvanceSeconds(90);
    s.BeginFight(0);
    WinByTaps(s);
    s.BeginFight(1);
    WinByTaps(s);
    EXPECT_EQ(Player::EnemyKilledData->at("ENEMY_WOLF")->DeathCounter, 2);
    EXPECT_EQ(Player::EnemyKilledData->at("ENEMY_BOAR")->id, 9);
    EXPECT_EQ(Player::EnemyKilledData->at("ENEMY_BOAR")->DeathCounter, 1);
    EXPECT_EQ(Player::EnemyKilledData->size(), 2u);
    EXPECT_TRUE(Player::EnemyKilledLists->empty());
    EXPECT_EQ(Player::MonstersKilled, 3);
    EXPECT_EQ(Player::todayMonsterKilled, 3);
    EXPECT_EQ(Player::todayMonsterKilledDay.ticks, clock->UtcTicks());
    // The fake clock was set outside the scene and would outlast it, so it is taken out before
    // other tests run.
    engine::SetWallClock(nullptr);
}

// Stands in for the device's network state. `up` is read on each call of Reachable, so a test can
// set it after creating the object.
struct FakeNetwork : engine::Connectivity {
    bool up = false;
    bool Reachable() const override { return up; }
};

// Two kills on top of the earlier 4 must send the running totals 5 and 6, not 1 each. The count
// itself rises to 6 in all four cases, so being offline or logged out loses nothing locally.
TEST(FightManager, DailyKillCountIsSubmittedOnlyOnlineAndLoggedIn) {
    const struct {
        bool online, loggedIn, submitted;
    } cases[] = {{true, true, true}, {true, false, false}, {false, true, false}, {false, false, false}};
    // The platform object is shared by the whole process, so its connectivity is kept here and put
    // back after the loop.
    auto saved = engine::Platform::Instance().connectivity;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.online ? "online" : "offline") +
                     (c.loggedIn ? ", logged in" : ", logged out"));
        Scene s;
        Player::Defense = 100000;
        auto net = std::make_shared<FakeNetwork>();
        net->up = c.online;
        engine::Platform::Instance().connectivity = net;
        std::vector<std::pair<int, std::string>> sent;
        auto& hooks = GameHooks::Running();
        hooks.isLoggedIn = [&c] { return c.loggedIn; };
        // The lambda refers to `sent`, which lives for one pass of the loop, so it must not be
        // called after that pass ends.
        hooks.submitScore = [&sent](int score, const std::string& board) { sent.emplace_back(score, board); };
        Player::todayMonsterKilled = 4;  // earlier kills of the day

        s.BeginFight();
        WinByTaps(s);
        s.BeginFight(1);
        WinByTaps(s);

        if (c.submitted) {
            ASSERT_EQ(sent.size(), 2u);
            EXPECT_EQ(sent[0], std::make_pair(5, std::string("MonsterKilled")));
            EXPECT_EQ(sent[1], std::make_pair(6, std::string("MonsterKilled")));
        } else {
            EXPECT_TRUE(sent.empty());
        }
        // The message depends on the connection alone: being logged out while online is not
        // reported. The scene clears the log, so an earlier case can't supply the message.
        EXPECT_EQ(engine::Log::Contains("Error. Check internet connection!"), !c.online);
        EXPECT_EQ(Player::todayMonsterKilled, 6);
    }
    engine::Platform::Instance().connectivity = saved;
}

// Entries keep terms and parameters instead of finished text, so entries already in the log change
// with the language. The enemy's name is a term as well, which is why "ENEMY_WOLF" can turn from
// "Wolf" into "Wilk" inside the sentence.
TEST(FightManager, NamesInTheLogFollowTheLanguageOfThePlayer) {
    auto& loc = engine::Localization::Instance();
    const std::string language = loc.CurrentLanguage();
    loc.SetTable("en", {{"FIGHT_START", "You face {ENEMYNAME}."},
                        {"FIGHT_ARMOR", "{ENEMYNAME} hits armour."},
                        {"ENEMY_WOLF", "Wolf"},
                        {"FIGHT_PLAYER_DEAL", "{PLAYERNAME} hits."},
                        {"FIGHT_NAMELESS_HERO", "The hero"}});
    loc.SetTable("pl", {{"FIGHT_START", "Przeciwnik: {ENEMYNAME}"},
                        {"FIGHT_ARMOR", "{ENEMYNAME} w pancerz."},
                        {"ENEMY_WOLF", "Wilk"},
                        {"FIGHT_PLAYER_DEAL", "{PLAYERNAME} uderza."},
                        {"FIGHT_NAMELESS_HERO", "Bohater"}});
    loc.SetCurrentLanguage("en");
    {
        Scene s;
        Player::Defense = 100;
        s.BeginFight();
        engine::Label* opening = s.Story();
        EXPECT_EQ(opening->term(), "FIGHT_START");
        EXPECT_EQ(opening->text(), "You face Wolf.");
        // Guards against Polish text built into the opening entry, which would show whatever
        // language is chosen.
        EXPECT_EQ(opening->text().find("Rozpoczynasz"), std::string::npos);
        s.fight->EnemyTurn();
        engine::Label* blow = s.Story();
        EXPECT_EQ(blow->text(), "Wolf hits armour.");
        // Without a name the hero is shown through the term FIGHT_NAMELESS_HERO, so this
        // placeholder follows the language too.
        Player::PlayerName.reset();  // no profile yet
        s.fight->PlayerTurn();
        engine::Label* heroBlow = s.Story();
        EXPECT_EQ(heroBlow->text(), "The hero hits.");

        loc.SetCurrentLanguage("pl");
        // The labels pick up the new language on a frame, so their texts are compared only after
        // one has run.
        s.runtime->Frame(0.016);
        EXPECT_EQ(opening->text(), "Przeciwnik: Wilk");
        EXPECT_EQ(blow->text(), "Wilk w pancerz.");
        EXPECT_EQ(heroBlow->text(), "Bohater uderza.");
    }
    // Put the shipped tables back for the tests that follow.
    EXPECT_EQ(loc.LoadFolder(std::filesystem::path(WAYFARER_SOURCE_CONTENT_DIR) / "lang"), "");
    loc.SetCurrentLanguage(language);
}

}  // namespace
