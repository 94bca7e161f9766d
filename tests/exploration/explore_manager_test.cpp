// The exploration loop: step choice, step actions, taps, the step routine, rests and traps.
#include "exploration/explore_manager.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "exploration/ad_tresure_template.h"
#include "exploration/explore_fixture.h"
#include "exploration/trap_template_parent.h"

namespace {

using testing_support::ExploreFixture;
using Step = ExploreManager::StepType;

// Adds two helpers to the scene: one looks ahead at the next random value, the other counts the
// entries now in the log.
struct ExploreManagerTest : ExploreFixture {
    // The value the next Random::Value() call will return, without using it up.
    static float PeekValue() {
        // Copies the whole generator and puts it back afterwards, so looking ahead does not shift
        // the draws of the code under test.
        const auto saved = engine::Random::Generator();
        const float r = engine::Random::Value();
        engine::Random::Generator() = saved;
        return r;
    }
    // Entries already marked destroyed are left out, even if the node still lists them.
    int CountEntries() { return static_cast<int>(Live(*log).size()); }
};

// ---- the step choice -------------------------------------------------------------------------

struct BandCase {
    const char* name;
    float belowS;  // S = r - belowS
    // Widths of the ad-treasure, collection and fight bands, which lie one after another above the
    // explore band.
    float A, C, F;
    // Matters for the collection band, which keeps the step type that was set before.
    Step previous;
    bool fighting;
    Step expected;
};

// Each case puts the draw at a known distance S above the explore band. For the fight case S is
// 0.03, the first two bands end at 0.02 and the fight band at 0.04, so a fight is chosen; with S
// at 0.04 and bands ending at 0.03, the step falls back to exploring.
TEST_F(ExploreManagerTest, StepBandsChooseTheStepType) {
    const BandCase cases[] = {
        {"r on the explore band's edge explores", 0.f, 0.1f, 0.1f, 0.1f, Step::Fight, false, Step::Explore},
        {"ad-treasure band", 0.01f, 0.02f, 0.f, 0.f, Step::Explore, false, Step::ExploreTresure},
        {"collection band repeats an ad treasure", 0.02f, 0.01f, 0.02f, 0.f, Step::ExploreTresure, false,
         Step::ExploreTresure},
        {"collection band repeats the first Explore", 0.02f, 0.01f, 0.02f, 0.f, Step::Explore, false,
         Step::Explore},
        {"fight band", 0.03f, 0.01f, 0.01f, 0.02f, Step::Explore, false, Step::Fight},
        {"fight band during a fight explores", 0.03f, 0.01f, 0.01f, 0.02f, Step::Explore, true,
         Step::Explore},
        {"remainder above every band explores", 0.04f, 0.01f, 0.01f, 0.01f, Step::ExploreTresure, false,
         Step::Explore},
    };
    engine::Random::Seed(5);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Keep r away from 0 so every band can lie below it.
        while (PeekValue() < 0.1f) engine::Random::Value();
        const float r = PeekValue();
        // Sets the edge from the coming draw, so S does not depend on the seed: with r at 0.5 and
        // belowS at 0.02 the edge is 0.48.
        Level().ExplorerStepChance = r - c.belowS;
        Level().ChanceOn_AdTresureFound = c.A;
        Level().ChanceOn_CollectionTresureFound = c.C;
        Level().ChanceOn_Fight = c.F;
        explore->SetStepType(c.previous);
        // Both states are set explicitly, so a fight from one case does not carry over into the
        // next.
        c.fighting ? explore->BeginFight() : explore->EndFight();
        explore->NextStepType();
        EXPECT_EQ(explore->stepType(), c.expected);
        // A different next value shows that the peeked one was used up.
        EXPECT_NE(PeekValue(), r) << "the choice draws once";
    }
}

TEST_F(ExploreManagerTest, HealthOffTheMaximumAlwaysRestsAndTintsTheLogGreen) {
    // One below the maximum, zero, and one above it: the rule is "not equal", not "less than".
    for (int health : {9, 0, 11}) {
        SCOPED_TRACE(health);
        Player::CurrentHealth = health;
        // Type and tint are put back on each pass, because the pass before left Rest and the rest
        // colour behind.
        explore->SetStepType(Step::Explore);
        explore->StoryLog->color = explore->NormalLogColor;
        explore->NextStepType();
        EXPECT_EQ(explore->stepType(), Step::Rest);
        EXPECT_EQ(explore->StoryLog->color, explore->RestLogColor);
    }
    // At full health the level's explore chance of 1 decides again, so the same call gives
    // Explore.
    Player::CurrentHealth = 10;
    explore->NextStepType();
    EXPECT_EQ(explore->stepType(), Step::Explore);
}

// ---- step actions ----------------------------------------------------------------------------

TEST_F(ExploreManagerTest, JunkLootIsStoredOrSaidToStayBehindWhenTheInventoryIsFull) {
    for (bool full : {false, true}) {
        SCOPED_TRACE(full ? "full inventory" : "room left");
        Player::Inventory->clear();
        // Zero slots make the inventory full although it is empty, so the check below can still
        // expect no item.
        Player::NumberOfSlotsInInventory = full ? 0 : 10;
        // The first draw decides on a find (91 or more), the second on its kind: 95 then 30 gives
        // junk, 95 then 70 a crystal.
        SeedWhere([] { return engine::Random::Range(0, 100) >= 91 && engine::Random::Range(0, 100) < 61; });
        explore->SetStepType(Step::Explore);
        explore->StepAction();

        auto* story = Story(explore->exploreLog->LastEntry());
        ASSERT_NE(story, nullptr);
        EXPECT_EQ(story->ItemPreviewPrefab->picture, "InventoryItems/Crap/Nail")
            << "the last junk item is never drawn";
        EXPECT_TRUE(story->ItemPreviewPrefab->node()->activeSelf());
        const std::string& found = story->StoryText->term();
        // The reward label shows the level's ExpForStep of 3 whether or not the item was kept.
        EXPECT_EQ(RewardOf(explore->exploreLog->LastEntry()), "+3");
        if (full) {
            EXPECT_EQ(found, ExploreManager::kJunkBagFullTerm) << "a find that is not kept says so";
            EXPECT_TRUE(Player::Inventory->empty());
        } else {
            // Only the middle texts are accepted; neither the first nor the last of the four may
            // appear for junk.
            EXPECT_TRUE(found == "FOUND_1" || found == "FOUND_2") << found;
            ASSERT_EQ(Player::Inventory->size(), 1u);
            const auto& item = *Player::Inventory->front();
            EXPECT_EQ(item.id, 7);
            EXPECT_EQ(item.name.value_or(""), "JUNK_NAIL");
            // The item's picture path is split at its last slash: "InventoryItems/Crap/Nail"
            // becomes the name "Nail" and the path "InventoryItems/Crap".
            EXPECT_EQ(item.IconName.value_or(""), "Nail");
            EXPECT_EQ(item.IconPath.value_or(""), "InventoryItems/Crap");
            EXPECT_EQ(item.SellCostInSilver, 4);
            EXPECT_EQ(item.type, Item::Type::Crap);
            EXPECT_EQ(item.DamageBonus + item.ArmorBonus + item.LifeBonus + item.SpeedBonus, 0);
        }
    }
}

TEST_F(ExploreManagerTest, CrystalFindCountsTheLocationsCrystalWithoutAnExperienceLabel) {
    // A new game has no crystal records yet: the first find must still count.
    ASSERT_TRUE(Player::CrystalsData->empty());
    for (auto type : {LocationData::CrystalType::Frylite, LocationData::CrystalType::Uldar}) {
        // Changed after the scene has travelled here, so the find must read the type from this
        // location at the time of the step.
        location.crystalType = type;
        const char* name = LocationData::CrystalName(type);
        SCOPED_TRACE(name);
        SeedWhere([] { return engine::Random::Range(0, 100) >= 91 && engine::Random::Range(0, 100) >= 61; });
        const auto exp = Player::PlayerCurrentExp;
        explore->SetStepType(Step::Explore);
        explore->StepAction();
        EXPECT_EQ((*Player::CrystalsData)[name]->collected, 1);
        EXPECT_EQ((*Player::CrystalsData)[name]->NameKey.value_or(""), name);
        // Both passes show the same picture, because it comes from the location's crystalIcon and
        // not from the crystal type.
        EXPECT_EQ(Story(explore->exploreLog->LastEntry())->ItemPreviewPrefab->picture, "Crystals/Frylite");
        EXPECT_EQ(RewardOf(explore->exploreLog->LastEntry()), "");
        EXPECT_EQ(Player::PlayerCurrentExp, exp) << "the step's experience came with the end of the step";
        EXPECT_TRUE(Player::Inventory->empty());
    }
    // Two types were found, yet there are four records: the find also creates those of the types
    // not collected.
    EXPECT_EQ(Player::CrystalsData->size(), 4u);
}

TEST_F(ExploreManagerTest, FindsFromEmptyContentListsShowNoTextAndStillCount) {
    // Empties each list a step takes content from: find texts, step stories and junk items.
    // Picking from an empty list must give an empty term and no item.
    location.ExploreTresuresFoundTexts.clear();
    Level().StepDatapbase.clear();
    Level().TrashItemsToFind.clear();
    struct Case {
        const char* name;
        bool (*draws)();
    };
    const Case cases[] = {
        {"crystal",
         [] { return engine::Random::Range(0, 100) >= 91 && engine::Random::Range(0, 100) >= 61; }},
        {"junk", [] { return engine::Random::Range(0, 100) >= 91 && engine::Random::Range(0, 100) < 61; }},
        {"plain step",
         [] {
             // A plain step takes three draws. The first must be 90 or less (no find) and the
             // third below 96 (no item treasure); the middle one is ignored but has to be drawn to
             // keep the sequence in line.
             const int d1 = engine::Random::Range(0, 100);
             engine::Random::Range(0, 100);
             return d1 <= 90 && engine::Random::Range(0, 100) < 96;
         }},
    };
    int crystals = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SeedWhere(c.draws);
        explore->SetStepType(Step::Explore);
        explore->StepAction();
        auto* story = Story(explore->exploreLog->LastEntry());
        ASSERT_NE(story, nullptr);
        EXPECT_EQ(story->StoryText->term(), "");
        if (std::string(c.name) == "crystal") ++crystals;
    }
    // Only the crystal case adds to the count, and the junk case must leave no half-made item in
    // the inventory.
    EXPECT_EQ((*Player::CrystalsData)["Frylite"]->collected, crystals);
    EXPECT_TRUE(Player::Inventory->empty());

    // A treasure step and a tap with nothing to tell still leave an entry and pay the tap.
    explore->SetStepType(Step::Tresure);
    explore->StepAction();
    const auto exp = Player::PlayerCurrentExp;
    explore->ExploreButtonAction();
    EXPECT_GT(Player::PlayerCurrentExp, exp);
}

// The same draws run twice. Outside a fight a third draw of 96 or more leaves a chest entry, which
// has no reward label; during a fight it becomes an ordinary entry with "+3".
TEST_F(ExploreManagerTest, ItemTreasureIsNeverProducedDuringAFight) {
    for (bool fighting : {false, true}) {
        SCOPED_TRACE(fighting ? "fighting" : "exploring");
        SeedWhere([] {
            const int d1 = engine::Random::Range(0, 100);
            engine::Random::Range(0, 100);
            const int d3 = engine::Random::Range(0, 100);
            return d1 <= 90 && d3 >= 96;
        });
        fighting ? explore->BeginFight() : explore->EndFight();
        explore->SetStepType(Step::Explore);
        explore->StepAction();
        auto* chest = explore->exploreLog->LastEntry()->FindInChildren<AdTresureTemplate>();
        EXPECT_EQ(chest != nullptr, !fighting);
        EXPECT_EQ(RewardOf(explore->exploreLog->LastEntry()), fighting ? "+3" : "<no reward label>");
    }
}

// Level points are paid only where current equals maxUnlocked, while experience and wisdom are
// paid in each case.
TEST_F(ExploreManagerTest, TapsGiveExperienceEverywhereButLevelPointsOnlyOnTheHighestUnlockedLevel) {
    const struct {
        int current, maxUnlocked;
        bool points;
    } cases[] = {{0, 0, true}, {0, 1, false}, {2, 2, true}, {1, 2, false}};
    LearnSkill("Skill_1_Base", 2);  // two more experience per tap
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.current) + " of " + std::to_string(c.maxUnlocked));
        // A fresh record drops the points of the case before; UseLevel() follows so that the
        // manager and the record agree on the level.
        Record() = LocationSaveData{};
        Record().currentLocation = c.current;
        Record().maxUnlockedLocation = c.maxUnlocked;
        UseLevel(c.current);
        const int expForStep = Level(c.current).ExpForStep;
        // Player is not reset between cases, so gains are measured from here.
        const auto exp = Player::PlayerCurrentExp;
        const auto wisdom = Player::PlayerCurrentWisdom;

        explore->ExploreButtonAction();  // a tap: ExpForStep + the click bonus
        EXPECT_EQ(Player::PlayerCurrentExp - exp, expForStep + 2);
        EXPECT_EQ(RewardOf(explore->exploreLog->LastEntry()), "+" + std::to_string(expForStep + 2));
        EXPECT_EQ(explore->StepText(), Story(explore->exploreLog->LastEntry())->StoryText->term());

        explore->GetLocationLevelExplorePoints();  // the end of an automatic step: ExpForStep only
        // On level 2, for example, ExpForStep is 5: the tap pays 7 and the step 5, which makes 12.
        EXPECT_EQ(Player::PlayerCurrentExp - exp, 2 * expForStep + 2);
        // The tap and the step each give the level's WisdomForStep of 1.
        EXPECT_EQ(Player::PlayerCurrentWisdom - wisdom, 2);
        EXPECT_EQ(Record().currentPoints, c.points ? 2 * expForStep + 2 : 0);
    }
}

// ---- the step routine ------------------------------------------------------------------------

TEST_F(ExploreManagerTest, WithoutSkill2BaseNoAutomaticStepRunsButTapsDo) {
    // -1 stands for no skill record at all and 0 for a record at level 0; both must keep the
    // routine from stepping.
    for (int level : {-1, 0}) {
        SCOPED_TRACE(level);
        if (level >= 0) LearnSkill("Skill_2_Base", level);
        explore->StartExplore();
        // Long enough for about ten steps of 2 s if the routine did run.
        rt.Advance(20);
        EXPECT_EQ(explore->CurrentCycle(), 0);
        EXPECT_EQ(CountEntries(), 0);
        EXPECT_FALSE(explore->CurrentTimeLabel->node()->activeSelf());
        EXPECT_EQ(explore->CurrentTimeLabel->text(), "");
    }
    explore->ExploreButtonAction();
    EXPECT_EQ(CountEntries(), 1);
    EXPECT_EQ(Player::PlayerCurrentExp, 3);
}

TEST_F(ExploreManagerTest, AutomaticStepsRunOneAfterAnotherAndGrantExperience) {
    LearnSkill("Skill_2_Base", 1);  // 2 s - 0.15 s = 1.85 s per step
    explore->StartExplore();
    EXPECT_TRUE(explore->ExplorerModeRun());
    EXPECT_EQ(explore->LocationNameLabel->term(), "LEVEL_0");
    rt.Advance(1.0);
    EXPECT_FLOAT_EQ(explore->CurrentStep(), 1.85f);
    EXPECT_TRUE(explore->CurrentTimeLabel->node()->activeSelf());
    // After 1 s of 1.85 s the bar stands near 54 of 100.
    EXPECT_GT(explore->ProgressSlider->value(), 40.f);
    EXPECT_LT(explore->ProgressSlider->value(), 60.f);
    rt.Advance(9.5);  // 10.5 s: five whole steps
    EXPECT_EQ(explore->CurrentCycle(), 5);
    EXPECT_EQ(Player::PlayerCurrentExp, 5 * 3);
    // The record has its default values, so level 0 counts as the highest unlocked level and
    // points match experience.
    EXPECT_EQ(Record().currentPoints, 5 * 3);
    EXPECT_EQ(CountEntries(), 5);
}

// A new start replaces the running routine instead of joining it. Two routines side by side would
// finish about ten steps here instead of five.
TEST_F(ExploreManagerTest, StartExploreNeverRunsTwoStepRoutines) {
    LearnSkill("Skill_2_Base", 1);
    explore->StartExplore();
    rt.Advance(1.0);
    explore->StartExplore();                       // a level control calling it again
    explore->StartCoroutine(explore->NextStep());  // and the end of a fight starting its own
    rt.Advance(9.5);
    // One routine from the last start at 1 s: steps end at 2.85, 4.7, 6.55, 8.4 and 10.25 s.
    EXPECT_EQ(explore->CurrentCycle(), 5);

    // Called during a fight it leaves the restart to the fight.
    explore->BeginFight();
    // Clears the routines left from above, so any further step could only come from the
    // StartExplore() call below.
    explore->StopAllCoroutines();
    const int cycles = explore->CurrentCycle();
    explore->StartExplore();
    rt.Advance(6);
    EXPECT_EQ(explore->CurrentCycle(), cycles);
}

TEST_F(ExploreManagerTest, ShortStepsHideTheCountdownButFillTheBar) {
    LearnSkill("Skill_2_Base", 1);
    Level().StartExplorationStepTime = 1.0f;  // 0.85 s
    // Shown by hand first, since the scene starts with it hidden and the test must see the step
    // hide it.
    explore->CurrentTimeLabel->node()->Show();
    explore->StartExplore();
    rt.Advance(0.5);
    EXPECT_FALSE(explore->CurrentTimeLabel->node()->activeSelf());
    // Half a second of 0.85 s puts the bar near 59, so it fills although no countdown is shown.
    EXPECT_GT(explore->ProgressSlider->value(), 30.f);
}

TEST_F(ExploreManagerTest, CountdownLabelCountsInRealTime) {
    LearnSkill("Skill_2_Base", 1);
    Level().StartExplorationStepTime = 8.0f;  // 7.85 s of game time
    rt.time().setTimeScale(4);
    explore->StartExplore();
    rt.Advance(0.5);  // 2 s of game time, 0.5 s of real time
    const double shown = std::atof(explore->CurrentTimeLabel->text().c_str());
    // The label should read about 7.35. Counting down in game time would give 5.85, far outside
    // the tolerance.
    EXPECT_NEAR(shown, 7.85 - 0.5, 0.11) << explore->CurrentTimeLabel->text();
    // In "7.35" the dot is at index 1 and the length is 4, so index + 3 equals the length only
    // with two digits after the dot.
    EXPECT_EQ(explore->CurrentTimeLabel->text().find('.') + 3, explore->CurrentTimeLabel->text().size())
        << "two decimals";
}

// ---- rest ------------------------------------------------------------------------------------

TEST_F(ExploreManagerTest, RestOneBelowTheMaximumTakesExactlyOneTick) {
    LearnSkill("Skill_2_Base", 1);
    Player::CurrentHealth = 9;
    explore->StartExplore();
    rt.Advance(1.9);  // the first step ends at 1.85 s and turns into a rest
    EXPECT_TRUE(explore->isRest());
    // Taps are blocked for the whole rest; the button comes back together with the normal tint.
    EXPECT_FALSE(explore->MainExploreButton->interactable);
    EXPECT_EQ(explore->StoryLog->color, explore->RestLogColor);
    ASSERT_EQ(CountEntries(), 1);
    EXPECT_EQ(Story(explore->exploreLog->LastEntry())->StoryText->term(), "EXPLORE_REST");
    EXPECT_EQ(RewardOf(explore->exploreLog->LastEntry()), "+3");

    // The rest began at 1.85 s, so its tick falls at 3.85 s, just before the 3.9 s reached here.
    rt.Advance(2.0);  // one tick of 2 s
    EXPECT_FALSE(explore->isRest());
    EXPECT_EQ(Player::CurrentHealth, 10);
    EXPECT_TRUE(explore->MainExploreButton->interactable);
    EXPECT_EQ(explore->StoryLog->color, explore->NormalLogColor);
    EXPECT_EQ(CountEntries(), 1) << "a single heal entry";
    // Step 3, the tick ExpForStep + 1 (no Vitality record); level progress gets the tick twice.
    EXPECT_EQ(Player::PlayerCurrentExp, 3 + 4);
    EXPECT_EQ(Player::CurrentLevelProgress, 4 + 4);
    // The next step runs from 3.85 s to 5.7 s and the clock now stands at 5.8 s, so exactly one
    // more cycle is complete.
    rt.Advance(1.9);
    EXPECT_EQ(explore->CurrentCycle(), 2) << "exploring goes on";
}

TEST_F(ExploreManagerTest, RestAboveTheMaximumSetsHealthToTheMaximumInOneTick) {
    LearnSkill("Skill_2_Base", 1);
    Player::CurrentHealth = 15;
    explore->StartExplore();
    // Covers the first step (1.85 s) and one rest tick (2 s). Five points too many go at once, not
    // one per tick.
    rt.Advance(1.9 + 2.0);
    EXPECT_FALSE(explore->isRest());
    EXPECT_EQ(Player::CurrentHealth, 10);
}

// ---- trap ------------------------------------------------------------------------------------

TEST_F(ExploreManagerTest, TrapHurtsAfterItsDelay) {
    // A maximum of 0 or 1 still costs one point, and the maximum itself is never reached: 5 gives
    // 1 to 4.
    const struct { int maxDamage, lo, hi; } cases[] = {{1, 1, 1}, {0, 1, 1}, {5, 1, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.maxDamage);
        Level().MaxTrapDamage = c.maxDamage;
        // Refilled for each case, because the damage below is reckoned from 10.
        Player::CurrentHealth = 10;
        explore->SetStepType(Step::Trap);
        explore->StepAction();
        EXPECT_TRUE(explore->isTrapActive());
        EXPECT_EQ(explore->StoryLog->color, explore->TrapLogColor);
        auto* trap = explore->exploreLog->LastEntry()->FindInChildren<TrapTemplateParent>();
        ASSERT_NE(trap, nullptr);
        // Halfway through the 2 s delay: the bar is half full and no health is lost yet.
        rt.Advance(1.0);
        EXPECT_NEAR(trap->ProgressBar->fillAmount, 0.5f, 0.05f);
        EXPECT_EQ(Player::CurrentHealth, 10);
        rt.Advance(1.05);
        const int dmg = 10 - Player::CurrentHealth;
        EXPECT_GE(dmg, c.lo);
        EXPECT_LE(dmg, c.hi);
        EXPECT_FALSE(explore->isTrapActive());
        EXPECT_EQ(trap->Reward->text(), "-" + std::to_string(dmg) + " HP");
        EXPECT_EQ(explore->StoryLog->color, explore->TrapLogColor) << "the tint stays until the rest";
    }
}

TEST_F(ExploreManagerTest, TrapWhoseEntryLeftTheLogStillHurts) {
    explore->SetStepType(Step::Trap);
    explore->StepAction();
    // Ten new entries push the trap's own entry out of the log while its delay is still running.
    for (int i = 0; i < 10; ++i) explore->exploreLog->NewText();
    rt.Frame(0.016);  // the trap entry is gone
    // Runs past the 2 s delay; the damage and the end of the trap must not need the entry's
    // widgets.
    rt.Advance(2.1);
    EXPECT_LT(Player::CurrentHealth, 10);
    EXPECT_FALSE(explore->isTrapActive());
}

// ---- levels ----------------------------------------------------------------------------------

TEST_F(ExploreManagerTest, SelectCurrentLocationTakesTheSavedLevelOrTheLast) {
    LocationDatabase db;
    // The database holds its own copy of the location, so the pointers below are compared with db
    // and not with the fixture's location.
    db.Missions = {location};
    explore->locationDatabase = &db;
    // Saved levels out of range are clamped: 7 gives the last level, 2, and -3 gives level 0.
    for (auto [saved, expected] : {std::pair{0, 0}, {2, 2}, {7, 2}, {-3, 0}}) {
        SCOPED_TRACE(saved);
        Record().currentLocation = saved;
        // Clears the level chosen by the pass before, so each pass has to choose for itself.
        explore->SetCurrentLevel(nullptr);
        explore->SelectCurrentLocation();
        EXPECT_EQ(explore->CurrentLocation(), &db.Missions[0]);
        EXPECT_EQ(explore->CurrentData(),
                  &db.Missions[0].ExloperDevelData[static_cast<std::size_t>(expected)]);
    }
    EXPECT_EQ(Player::CrystalsData->size(), 4u);

    // An old save without the record (the version check makes it later) takes the old progress.
    db.Missions[0].LocationName = "Apulia";
    Player::CurrentWorldLocationLevel = std::string("Apulia");
    Player::CurrentLevel = 1;
    explore->SelectCurrentLocation();
    EXPECT_EQ(explore->CurrentData(), &db.Missions[0].ExloperDevelData[1]);
    // Selecting only reads the old progress; it must not create a record as a side effect.
    EXPECT_FALSE(Player::locationData->contains("Apulia"));
}

TEST_F(ExploreManagerTest, ChangeLocationSwitchesTheLevelButNotTheStepTime) {
    // Differs from the 2 s of level 0, so the unchanged StepTime() below shows that the new
    // level's time was not taken over.
    Level(2).StartExplorationStepTime = 5.0f;
    explore->ChangeLocation(2);
    EXPECT_EQ(explore->CurrentData(), &Level(2));
    EXPECT_EQ(explore->LocationNameLabel->term(), "LEVEL_2");
    EXPECT_FLOAT_EQ(explore->StepTime(), 2.0f);
    // 3 and -1 lie just outside the valid indexes 0 to 2, one on each side.
    explore->ChangeLocation(3);  // no such level: nothing changes
    explore->ChangeLocation(-1);
    EXPECT_EQ(explore->CurrentData(), &Level(2));
}

}  // namespace
