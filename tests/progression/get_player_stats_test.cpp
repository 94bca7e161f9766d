// Hero statistics formulas: skill bonuses, experience, step durations, precision and missing records.
#include "progression/get_player_stats.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <string>

#include "engine/log.h"
#include "state/player.h"

// The fixture carries the class's name so the suite reads GetPlayerStats.
namespace get_player_stats_test {

using Stats = ::GetPlayerStats;

namespace {

// The spelling must match the keys the formulas look up: GetPlayer_Fencing reads "Fancing", and
// correcting it here would leave that skill without a record.
const char* const kSkillKeys[] = {"Skill_1_Base", "Skill_2_Base",  "Ranger",  "Vitality", "Heal",
                                  "Medicine",     "Swordsmanship", "Fancing", "Blocking", "Guardian"};

// Player and the log are static and shared by the whole test program, so they are reset both
// before and after each test; neither an earlier suite nor a later one sees values from here.
class GetPlayerStats : public ::testing::Test {
  protected:
    void SetUp() override {
        Player::ResetToStart();
        // Starts the log empty, since some tests count or search the warnings about missing
        // skills.
        engine::Log::Clear();
        // Every skill the formulas read exists at level 0, as after the skills screen has run.
        for (const char* key : kSkillKeys) SetSkill(key, 0);
    }
    void TearDown() override {
        Player::ResetToStart();
        engine::Log::Clear();
    }

    // Puts a whole new record in place, so artifact levels and boost fall back to 0 unless given.
    // Level means bought levels, artifact the levels added by items, and boost is a percentage.
    static void SetSkill(const std::string& key, int level, int artifact = 0, int boost = 0) {
        auto record = std::make_shared<ExplorerSkillPlayerData>();
        record->level = level;
        record->ArtifactLevels = artifact;
        record->UpgradeBoost = boost;
        (*Player::ExplorerSkillDatabase)[key] = record;
    }
    static void SetCartSkill(const std::string& key, int level) {
        auto record = std::make_shared<CartSkillData>();
        record->Level = level;
        (*Player::CartSkillsData)[key] = record;
    }
    // Only the multiplier is set; the rest of the item keeps its defaults. The mount stays in use
    // until the test removes it or the fixture resets Player.
    static void SetMount(float speedMultiplier) {
        Player::MountItem = std::make_shared<InventoryItem>();
        Player::MountItem->SpeedMultiplier = speedMultiplier;
    }
};

using IntStat = int (*)();

// One row: the skill to set, the formula to call and the whole number it must return.
struct SkillCase {
    const char* key;
    IntStat stat;
    int level;
    int artifact;
    int boost;
    int expected;
};

// Takes a pointer range so that tables of different lengths can share it. Each key must be one of
// kSkillKeys, because its record is dereferenced without a check.
void ExpectSkillCases(const SkillCase* begin, const SkillCase* end) {
    for (const SkillCase* c = begin; c != end; ++c) {
        // Brings every skill to level 0, so levels set by the test itself do not mix into the row.
        for (const char* key : kSkillKeys) (*Player::ExplorerSkillDatabase)[key]->level = 0;
        auto& r = *(*Player::ExplorerSkillDatabase)[c->key];
        r.level = c->level;
        r.ArtifactLevels = c->artifact;
        r.UpgradeBoost = c->boost;
        EXPECT_EQ(c->stat(), c->expected)
            << c->key << " L=" << c->level << " A=" << c->artifact << " B=" << c->boost;
        // Clears artifact levels and boost too, which the loop at the top leaves alone; without
        // this they would leak into a later row. The assignment goes through the reference and so
        // changes the stored record.
        r = ExplorerSkillPlayerData{};
    }
}

// Despite the name these are durations in seconds: a smaller number is a faster step.
struct StepSpeeds {
    float explorer;
    float heal;
    float fight;
};

// Sends the same nominal duration through the three formulas, so a test can see which terms apply
// to which kind of step.
StepSpeeds Steps(float current) {
    return {Stats::GetPlayerExplorerStepSpeed(current), Stats::GetPlayerHealStepSpeed(current),
            Stats::GetPlayerFightStepSpeed(current)};
}

}  // namespace

// Each addend has its own decimal place, so a missing or doubled one shows in the result: 100 + 20
// + 3 + 4000 = 4123. Current health is part of the maximum here, and no item or fame bonus is
// scaled.
TEST_F(GetPlayerStats, BaseStatisticSums) {
    Player::MaxHealth = 100;
    Player::ItemHealthBonus = 20;
    Player::Health = 3;
    Player::FameHealthBonus = 4000;
    Player::Attack = 7;
    Player::ItemAttackBonus = 50;
    Player::FameAttackBonus = 300;
    Player::Defense = 2;
    Player::ItemDefenseBonus = 40;
    Player::FameDefenseBonus = 600;
    Player::Speed = 5;
    Player::ItemSpeedBonus = 10;
    Player::FameSpeedBonus = 200;
    EXPECT_EQ(Stats::GetPlayerMaxHealth(), 4123);
    EXPECT_EQ(Stats::GetPlayerAttack(), 357);
    EXPECT_EQ(Stats::GetPlayerDefense(), 642);
    EXPECT_EQ(Stats::GetPlayerSpeed(), 215);
}

// Three shown levels give the rate of each skill: 2 per level for Blocking and Fancing, 5 for
// Swordsmanship, 10 for Ranger, 20 for Guardian, 1 for Heal and Skill_1_Base. Medicine is worth
// 0.5, so 1.5 is cut to 1.
TEST_F(GetPlayerStats, SkillBonusesAtShownLevelThreeWithoutBoost) {
    // Shown level 3 = 2 bought + 1 from artifacts.
    const SkillCase cases[] = {
        {"Blocking", Stats::GetPlayer_Blocking, 2, 1, 0, 6},
        {"Fancing", Stats::GetPlayer_Fencing, 2, 1, 0, 6},
        {"Swordsmanship", Stats::GetPlayer_Swordsmanship, 2, 1, 0, 15},
        {"Ranger", Stats::GetPlayer_Ranger, 2, 1, 0, 30},
        {"Guardian", Stats::GetPlayer_Guardian, 2, 1, 0, 60},
        {"Heal", Stats::GetPlayer_Heal, 2, 1, 0, 3},
        {"Medicine", Stats::GetPlayer_Medicine, 2, 1, 0, 1},
        {"Skill_1_Base", Stats::GetPlayer_SKILL_1_BASE, 2, 1, 0, 3},
        // The integer product passes through float: 2^24 + 1 is not a float.
        {"Heal", Stats::GetPlayer_Heal, 16777217, 0, 0, 16777216},
    };
    ExpectSkillCases(std::begin(cases), std::end(cases));
    // Checked apart from the table because this formula returns a float: 3 × 0.15 = 0.45.
    SetSkill("Skill_2_Base", 2, 1);
    EXPECT_FLOAT_EQ(Stats::GetPlayer_SKILL_2_BASE(), 0.45f);
}

// The fraction is dropped once, from the finished sum. Medicine with one level and a boost of 100
// gives 0.5 + 0.5 = 1; cutting each part first would give 0. Ranger likewise ends at 37 from 37.5.
TEST_F(GetPlayerStats, BoostScalesOnlyBoughtLevels) {
    const SkillCase cases[] = {
        {"Blocking", Stats::GetPlayer_Blocking, 4, 1, 50, 14},  // 10 + 0.5 × 8
        {"Fancing", Stats::GetPlayer_Fencing, 4, 1, 50, 14},
        {"Heal", Stats::GetPlayer_Heal, 4, 1, 50, 7},                    // 5 + 0.5 × 4
        {"Swordsmanship", Stats::GetPlayer_Swordsmanship, 1, 0, 10, 5},  // 5 + 0.5, truncated
        {"Ranger", Stats::GetPlayer_Ranger, 3, 0, 25, 37},               // 30 + 7.5
        {"Guardian", Stats::GetPlayer_Guardian, 4, 1, 50, 140},          // 100 + 0.5 × 80
        {"Guardian", Stats::GetPlayer_Guardian, 0, 5, 300, 100},         // artifacts only: no boost
        // Skill_1_Base adds B/100 itself, not per level.
        {"Skill_1_Base", Stats::GetPlayer_SKILL_1_BASE, 3, 0, 50, 3},
        {"Skill_1_Base", Stats::GetPlayer_SKILL_1_BASE, 3, 0, 100, 4},
        {"Skill_1_Base", Stats::GetPlayer_SKILL_1_BASE, 3, 2, 250, 7},
        // Medicine: P × 0.5 + (L × 0.5) × B/100.
        {"Medicine", Stats::GetPlayer_Medicine, 1, 0, 0, 0},
        {"Medicine", Stats::GetPlayer_Medicine, 1, 0, 100, 1},
        {"Medicine", Stats::GetPlayer_Medicine, 4, 0, 50, 3},
        {"Medicine", Stats::GetPlayer_Medicine, 2, 3, 50, 3},  // 2.5 + 0.5
    };
    ExpectSkillCases(std::begin(cases), std::end(cases));
}

// Unlike the other skills, a boost above 0 does not add to the value but multiplies it by boost /
// 100. So 50 halves 1.5 to 0.75, 100 leaves it as it was, and 0 means no boost rather than a
// factor of 0.
TEST_F(GetPlayerStats, Skill2BaseBoostReplacesValueByPercent) {
    const struct {
        int level;
        int boost;
        float expected;
    } cases[] = {
        {10, 0, 1.5f}, {10, 50, 0.75f}, {10, 100, 1.5f}, {10, 200, 3.0f}, {0, 200, 0.0f},
    };
    for (const auto& c : cases) {
        SetSkill("Skill_2_Base", c.level, 0, c.boost);
        EXPECT_FLOAT_EQ(Stats::GetPlayer_SKILL_2_BASE(), c.expected) << "L=" << c.level << " B=" << c.boost;
    }
}

// The sum is 3 + 20 + 5 + 7 = 35, from two skills and two permanent bonuses. CartSkill_2 then adds
// 1 per level, making 39.
TEST_F(GetPlayerStats, ExperiencePerStep) {
    SetSkill("Skill_1_Base", 3);
    SetSkill("Ranger", 1, 1);  // 20
    Player::ExpPermanentBonus = 5;
    Player::FamePernamentExpBonus = 7;
    EXPECT_EQ(Stats::GetPlayerExpOnClick(), 35);
    SetCartSkill("CartSkill_1", 9);  // other cartography skills add nothing here
    SetCartSkill("CartSkill_3", 9);
    EXPECT_EQ(Stats::GetPlayerExpOnClick(), 35);
    SetCartSkill("CartSkill_2", 4);
    EXPECT_EQ(Stats::GetPlayerExpOnClick(), 39);
}

// The boost is divided by 100 as a whole number, so 99 counts as 0 and 150 as 1. At level 0 with
// no artifacts even a boost of 500 adds nothing, which leaves 10 + 1.
TEST_F(GetPlayerStats, HealExpAddsWholeHundredsOfBoost) {
    const struct {
        int level;
        int artifact;
        int boost;
        int expected;
    } cases[] = {
        {1, 1, 0, 23},    // 2 × 6 + 10 + 1
        {1, 1, 99, 23},   // below 100 adds nothing
        {1, 1, 150, 35},  // + 2 × 1 × 6
        {1, 1, 200, 47},  // + 2 × 2 × 6
        {0, 0, 500, 11},
    };
    for (const auto& c : cases) {
        SetSkill("Vitality", c.level, c.artifact, c.boost);
        EXPECT_EQ(Stats::GetHealExp(10), c.expected)
            << "L=" << c.level << " A=" << c.artifact << " B=" << c.boost;
    }
    SetSkill("Vitality", 1, 1, 150);
    Player::ExpPermanentBonus = 100;
    Player::FamePernamentExpBonus = 1000;
    SetCartSkill("CartSkill_2", 4);
    // The boosted 35 from the table plus 100, 1000 and 4: the permanent bonuses and CartSkill_2
    // are added unscaled.
    EXPECT_EQ(Stats::GetHealExp(10), 1139);
}

TEST_F(GetPlayerStats, StepTermsPerStepKind) {
    // Only the exploration step reads Skill_2_Base and only the rest step reads Medicine.
    SetSkill("Skill_2_Base", 10);  // 1.5 s
    SetSkill("Medicine", 4);       // 2 s
    // Speed is 0 and no mount is in use, so the whole difference from 10 comes from the two
    // skills, and the fight step keeps its full length.
    StepSpeeds s = Steps(10.0f);
    EXPECT_FLOAT_EQ(s.explorer, 8.5f);
    EXPECT_FLOAT_EQ(s.heal, 8.0f);
    EXPECT_FLOAT_EQ(s.fight, 10.0f);

    // CartSkill_1 at level 2 removes a further 0.6 s from each.
    SetCartSkill("CartSkill_1", 2);
    s = Steps(10.0f);
    EXPECT_FLOAT_EQ(s.explorer, 7.9f);
    EXPECT_FLOAT_EQ(s.heal, 7.4f);
    EXPECT_FLOAT_EQ(s.fight, 9.4f);
}

// Each point of speed takes 0.2 s off, with base speed and fame bonus counted together: 20 × 0.2 =
// 4.
TEST_F(GetPlayerStats, MountRemovesSpeedShareFromEveryStep) {
    Player::Speed = 15;
    Player::FameSpeedBonus = 5;  // S = 20: 4 s from speed alone
    StepSpeeds s = Steps(10.0f);
    EXPECT_FLOAT_EQ(s.explorer, 6.0f);
    EXPECT_FLOAT_EQ(s.heal, 6.0f);
    EXPECT_FLOAT_EQ(s.fight, 6.0f);

    SetMount(10.0f);
    EXPECT_FLOAT_EQ(Stats::GetMountBonus(), 2.0f);
    // The mount's 2 s come on top of the 4 s that speed already removes: 10 - 4 - 2 = 4.
    s = Steps(10.0f);
    EXPECT_FLOAT_EQ(s.explorer, 4.0f);
    EXPECT_FLOAT_EQ(s.heal, 4.0f);
    EXPECT_FLOAT_EQ(s.fight, 4.0f);

    // No mount in use: no bonus, no crash.
    Player::MountItem = nullptr;
    EXPECT_EQ(Stats::GetMountBonus(), 0.0f);
    s = Steps(10.0f);
    EXPECT_FLOAT_EQ(s.explorer, 6.0f);
    EXPECT_FLOAT_EQ(s.heal, 6.0f);
    EXPECT_FLOAT_EQ(s.fight, 6.0f);
}

// The results must equal the floor of 0.3 s exactly, not just come near it. The NaN row matters
// for how the limit is written: a comparison with NaN is false, so a plain "if shorter than the
// floor" would let it through.
TEST_F(GetPlayerStats, StepNeverShorterThanFloor) {
    const struct {
        int speed;
        float current;
    } cases[] = {
        {100, 5.0f},  // reduction 20 s of a 5 s step
        {25, 5.0f},   // reduction equals the step
        {0, 0.1f},    // nominal already below the floor
        {0, -3.0f},  {0, std::numeric_limits<float>::quiet_NaN()},
    };
    for (const auto& c : cases) {
        Player::Speed = c.speed;
        const StepSpeeds s = Steps(c.current);
        EXPECT_EQ(s.explorer, 0.3f) << "S=" << c.speed << " current=" << c.current;
        EXPECT_EQ(s.heal, 0.3f) << "S=" << c.speed << " current=" << c.current;
        EXPECT_EQ(s.fight, 0.3f) << "S=" << c.speed << " current=" << c.current;
    }
}

// The two results differ by a single float step, so the comparison has to be EXPECT_EQ;
// EXPECT_FLOAT_EQ accepts four steps and would pass with either arithmetic. The exploration step
// multiplies in float, the other two in double, and changing the type in any of them breaks this
// test.
TEST_F(GetPlayerStats, RestAndFightSpeedTermInDouble) {
    // 0.2f × 9 rounds to 0x1.cccccep+0 in float; 9 × 0.2 in double converts to 0x1.ccccccp+0.
    Player::Speed = 9;
    const StepSpeeds s = Steps(3.0f);
    EXPECT_EQ(s.explorer, 0x1.333332p+0f);  // 1.19999993
    EXPECT_EQ(s.heal, 0x1.333334p+0f);      // 1.20000005
    EXPECT_EQ(s.fight, 0x1.333334p+0f);
}

// A missing record must give the same numbers as level 0 while the other terms still count:
// healing experience is 10 + 1 + 4 = 15, and a 5 s step loses 10 × 0.2 = 2 s.
TEST_F(GetPlayerStats, MissingSkillRecordCountsAsLevelZero) {
    Player::ResetToStart();  // no skill records at all
    Player::Speed = 10;
    EXPECT_EQ(Stats::GetPlayer_Heal(), 0);
    EXPECT_EQ(Stats::GetPlayer_Medicine(), 0);
    EXPECT_EQ(Stats::GetPlayer_Blocking(), 0);
    EXPECT_EQ(Stats::GetPlayer_Fencing(), 0);
    EXPECT_EQ(Stats::GetPlayer_Swordsmanship(), 0);
    EXPECT_EQ(Stats::GetPlayer_Guardian(), 0);
    EXPECT_EQ(Stats::GetPlayer_SKILL_1_BASE(), 0);
    EXPECT_EQ(Stats::GetPlayer_SKILL_2_BASE(), 0.0f);
    Player::ExpPermanentBonus = 4;
    EXPECT_EQ(Stats::GetPlayerExpOnClick(), 4);
    EXPECT_EQ(Stats::GetHealExp(10), 15);
    const StepSpeeds s = Steps(5.0f);
    EXPECT_FLOAT_EQ(s.explorer, 3.0f);
    EXPECT_FLOAT_EQ(s.heal, 3.0f);
    EXPECT_FLOAT_EQ(s.fight, 3.0f);

    // One warning per missing key, however often the formulas run.
    const auto mentions = [](const std::string& key) {
        // The key is searched with its quotation marks, so a longer name that merely contains it
        // is not counted.
        const auto& lines = engine::Log::Lines();
        return std::count_if(lines.begin(), lines.end(), [&](const std::string& l) {
            return l.find("\"" + key + "\"") != std::string::npos;
        });
    };
    // Medicine is read twice above, by its own formula and by the rest step, and Skill_2_Base
    // likewise by the exploration step, so a warning on each read would make their count 2.
    for (const char* key : {"Heal", "Medicine", "Fancing", "Skill_2_Base", "Vitality", "Ranger"})
        EXPECT_EQ(mentions(key), 1) << key;

    // Records that exist are read again as soon as they appear.
    SetSkill("Heal", 3);
    // Having warned about a key must not mark it as absent for good.
    EXPECT_EQ(Stats::GetPlayer_Heal(), 3);
}

TEST_F(GetPlayerStats, NullCollectionsAndRecordsCountAsAbsent) {
    (*Player::ExplorerSkillDatabase)["Ranger"] = nullptr;
    (*Player::CartSkillsData)["CartSkill_2"] = nullptr;
    // Ranger has an entry that holds null and adds 0, so the experience per step is the 2 from
    // this skill alone.
    SetSkill("Skill_1_Base", 2);
    EXPECT_EQ(Stats::GetPlayer_Ranger(), 0);
    EXPECT_EQ(Stats::GetPlayerExpOnClick(), 2);

    // Now the collections themselves are gone. The fixture relies on ResetToStart to bring the
    // skill collection back, because SetSkill dereferences it in the next SetUp.
    Player::ExplorerSkillDatabase = nullptr;
    Player::CartSkillsData = nullptr;
    Player::Speed = 5;
    EXPECT_EQ(Stats::GetPlayerExpOnClick(), 0);
    // Speed does not come from the collections and still counts: 3 - 5 × 0.2 = 2.
    EXPECT_FLOAT_EQ(Stats::GetPlayerExplorerStepSpeed(3.0f), 2.0f);
    EXPECT_TRUE(engine::Log::Contains("\"Skill_1_Base\""));
}

}  // namespace get_player_stats_test
