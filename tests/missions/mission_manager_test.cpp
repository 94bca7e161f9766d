// The missions panel: listing rules, one mission at a time, the experience bonus, the mark.
#include "missions/mission_manager.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <map>

#include "missions/missions_fixture.h"
#include "state/player.h"

namespace {

using missions_test::MakeMission;
using missions_test::MissionsScene;

// Four missions cover the ways of being locked: mission 0 is open from the start, 1 needs hero
// level 3, 2 needs Murgia level 2, and 3 needs hero level 5 together with Murgia level 4.
struct MissionManagerTest : MissionsScene {
    void SetUp() override {
        // Must be filled before the base SetUp, which brings up the scene with this list.
        missions = {MakeMission(0, 60, 1, 0), MakeMission(1, 60, 3, 0), MakeMission(2, 60, 1, 2),
                    MakeMission(3, 60, 5, 4)};
        MissionsScene::SetUp();
        Player::PlayerLevel = 1;
        SetMurgiaLevel(0);
    }
    // Reads the number off the label by dropping the leading "x", so "x110" gives 110. Together
    // with ExpRew it shows whether the text and the value behind it agree.
    int ExpShown(int id) {
        return std::stoi(Entry(id)->Find("Body/Rewards/Exp/Value")->Get<engine::Label>()->text().substr(1));
    }
};

}  // namespace

TEST_F(MissionManagerTest, ListsTheMissionsWhoseHeroAndMurgiaLevelsAreReached) {
    // The last rows probe the limits of mission 3: hero 5 with Murgia 3 and hero 4 with Murgia 4
    // each miss one requirement by a single level, and both must be met.
    const struct {
        int hero, murgia;
        std::vector<int> listed;
    } cases[] = {
        {1, 0, {0}},       {3, 0, {0, 1}},       {1, 2, {0, 2}},
        {5, 3, {0, 1, 2}}, {5, 4, {0, 1, 2, 3}}, {4, 4, {0, 1, 2}},
    };
    for (const auto& c : cases) {
        // Pressing the button again keeps entries that are already listed, so each case begins
        // with a freshly started scene. The levels are set after the restart and before the
        // listing.
        Restart();
        Player::PlayerLevel = c.hero;
        SetMurgiaLevel(c.murgia);
        OpenMissions();
        EXPECT_EQ(ListedIds(), c.listed) << "hero " << c.hero << ", Murgia " << c.murgia;
    }
}

TEST_F(MissionManagerTest, PressingAgainAddsOnlyNewlyAvailableMissionsInContentOrder) {
    OpenMissions();
    OpenMissions();
    // The second press found nothing new, so there is still one entry and not two for mission 0.
    EXPECT_EQ(manager->CurrentMission.size(), 1u);
    Player::PlayerLevel = 3;
    SetMurgiaLevel(2);
    OpenMissions();
    EXPECT_EQ(ListedIds(), (std::vector<int>{0, 1, 2}));
    // Counts the scene nodes as well as the ids, so a duplicate entry node would show up here.
    EXPECT_EQ(app->root().Find("MainCanvas/Screen/MissionsCanvas/List/Available")->children().size(), 3u);
}

TEST_F(MissionManagerTest, WithoutAMurgiaRecordOnlyLevelZeroMissionsAreListed) {
    // A missing record counts as level 0. Missions 0 and 1 ask for no more than that, while 2 and
    // 3 stay out although the hero level is high enough.
    Player::locationData->erase("Murgia");
    Player::PlayerLevel = 5;
    OpenMissions();
    EXPECT_EQ(ListedIds(), (std::vector<int>{0, 1}));
}

TEST_F(MissionManagerTest, ListingWaitsOneFrameAfterTheButton) {
    // Clicks the button directly instead of using OpenMissions, so the state before the next frame
    // can be seen.
    ASSERT_TRUE(Btn("MainCanvas/NavBar/Missions")->Click());
    EXPECT_TRUE(manager->CurrentMission.empty());
    app->Frame(0.016);
    app->Frame(0.016);
    EXPECT_EQ(ListedIds(), (std::vector<int>{0}));
}

TEST_F(MissionManagerTest, OneMissionAtATime) {
    Player::PlayerLevel = 3;
    OpenMissions();
    ASSERT_TRUE(EntryButton(0, "Start")->Click());
    // Click returns false because the button is disabled while mission 0 runs, so mission 1 gets
    // no record and the size below stays 1.
    EXPECT_FALSE(EntryButton(1, "Start")->Click());
    EXPECT_FALSE((*Player::PlayerMissions)[0]->isComplete);
    EXPECT_EQ(Player::PlayerMissions->size(), 1u);
    // A mission that becomes available while one runs waits as well.
    SetMurgiaLevel(2);
    OpenMissions();
    EXPECT_FALSE(EntryButton(2, "Start")->interactable);
    // Even a direct call does not start a second one.
    Prefab(2)->StartMission();
    // Records are indexed by mission id. Either the list was not extended as far as id 2, or its
    // record is there but not started; the size is tested first so that index 2 is not read beyond
    // the end.
    EXPECT_TRUE(Player::PlayerMissions->size() < 3u || !(*Player::PlayerMissions)[2]->isStart);
    // Completion frees them all.
    Play(60);
    EXPECT_TRUE(EntryButton(1, "Start")->interactable);
    EXPECT_TRUE(EntryButton(2, "Start")->interactable);
    EXPECT_TRUE(EntryButton(1, "Start")->Click());
}

TEST_F(MissionManagerTest, SpecialSkill2RaisesTheExperienceReward) {
    // The base reward is 100. The figures fit 10 percent of it per level, doubled from level 10
    // on: level 3 gives 130, and level 10 gives 200 * 2 = 400.
    const struct {
        int level;
        int shown;
    } cases[] = {{0, 100}, {1, 110}, {3, 130}, {10, 400}};
    for (const auto& c : cases) {
        Restart();
        SetSkillLevel("Special_Skill_2", c.level);
        OpenMissions();
        EXPECT_EQ(Prefab(0)->ExpRew, c.shown) << "level " << c.level;
        EXPECT_EQ(ExpShown(0), c.shown) << "level " << c.level;
    }
}

// The entry stays listed while the skill is bought level by level, so its reward must be worked
// out from the base again after each purchase. Raising the already raised value would give 110 and
// then 132 at level 2, where 120 is due.
TEST_F(MissionManagerTest, EachSpecialSkill2PurchaseGivesTheRewardOfItsLevelNotACompoundedOne) {
    const std::string drawer = "MainCanvas/Screen/WorldCanvas/SkillDrawer/";
    const std::string buy = drawer + "Pages/SpecialSkills/List/Special_Skill_2/Content/Row/LevelUpButton";
    SetMurgiaLevel(1);  // the special skills open at the second level
    Restart();
    // Enough gold for twelve purchases in a row; a button press that is refused ends the test at
    // that level.
    Player::PlayerGold = 100000;
    OpenMissions();
    ASSERT_EQ(Prefab(0)->ExpRew, 100);
    OpenMissions();
    EXPECT_EQ(Prefab(0)->ExpRew, 100) << "listing again changes nothing";
    // What an entry listed fresh at that level shows.
    const std::map<int, int> expected = {{1, 110}, {3, 130}, {9, 190}, {10, 400}, {11, 420}, {12, 440}};
    for (int level = 1; level <= 12; ++level) {
        // Each round leaves the missions screen, buys one level in the skill drawer and comes
        // back. The short advances let a press take effect before the next button is looked up.
        ASSERT_TRUE(Btn("MainCanvas/NavBar/Explore")->Click());
        app->Advance(0.05);
        ASSERT_TRUE(Btn(drawer + "Tabs/SpecialSkills")->Click());
        app->Advance(0.05);
        ASSERT_TRUE(Btn(buy)->Click()) << "level " << level;
        // Ties the loop counter to the stored level, so the expected rewards below are compared at
        // the right level.
        ASSERT_EQ(Player::ExplorerSkillDatabase->at("Special_Skill_2")->level, level);
        OpenMissions();
        EXPECT_GT(Prefab(0)->ExpRew, 0) << "level " << level;
        // Levels without an entry in the map are checked just for a positive reward.
        if (auto it = expected.find(level); it != expected.end()) {
            EXPECT_EQ(Prefab(0)->ExpRew, it->second) << "level " << level;
            EXPECT_EQ(ExpShown(0), it->second) << "level " << level;
        }
    }
}

TEST_F(MissionManagerTest, RewardAtAHugeSkillLevelStopsAtTheTopAndCollectingAddsIt) {
    // With the largest possible level the raised reward lies far beyond 32 bits; it has to stop at
    // 2147483647 and not wrap to a negative number.
    SetSkillLevel("Special_Skill_2", std::numeric_limits<int32_t>::max());
    Player::PlayerGold = 100;
    OpenMissions();
    EXPECT_EQ(Prefab(0)->ExpRew, std::numeric_limits<int32_t>::max());
    ASSERT_TRUE(EntryButton(0, "Start")->Click());
    app->Advance(0.05);
    ASSERT_TRUE(EntryButton(0, "SkipForGold")->Click());
    app->Advance(0.05);
    // Read after the gold skip and just before collecting, so the difference is the reward alone.
    const auto exp = Player::PlayerCurrentExp;
    ASSERT_TRUE(EntryButton(0, "TakeReward")->Click());
    EXPECT_EQ(Player::PlayerCurrentExp, exp + std::numeric_limits<int32_t>::max());
}

TEST_F(MissionManagerTest, NewContentMarkShowsForALevelWithMissionsAndListingHidesIt) {
    auto* mark = app->root().Find("MainCanvas/NavBar/Missions/NewContent");
    ASSERT_NE(mark, nullptr);
    EXPECT_FALSE(mark->activeSelf());
    // No mission asks for exactly level 3, so the mark stays hidden although mission 2, at level
    // 2, lies below it. At level 2 there is an exact match and the mark appears.
    Player::CurrentLevel = 3;
    manager->CheckNewQuestAvaiable();
    EXPECT_FALSE(mark->activeSelf());
    Player::CurrentLevel = 2;
    manager->CheckNewQuestAvaiable();
    EXPECT_TRUE(mark->activeSelf());
    OpenMissions();
    EXPECT_FALSE(mark->activeSelf());
}

TEST_F(MissionManagerTest, LockedMissionsShowTheLevelsTheyNeed) {
    // Hero level 3 with Murgia at 0 leaves missions 0 and 1 open and 2 and 3 locked.
    Player::PlayerLevel = 3;
    OpenMissions();
    auto* locked = app->root().Find("MainCanvas/Screen/MissionsCanvas/List/Locked");
    ASSERT_NE(locked, nullptr);
    ASSERT_NE(locked->Child("Locked_2"), nullptr);
    // Murgia levels are stored from 0 but shown from 1, so a requirement of 2 reads as level 3.
    // Hero levels are shown as stored.
    EXPECT_EQ(locked->Child("Locked_2")->Find("Body/Needs/LocationLevel")->Get<engine::Label>()->text(),
              "Murgia level 3");
    // A requirement that is already met gets no label: mission 2 asks for hero level 1, which the
    // hero has passed.
    EXPECT_EQ(locked->Child("Locked_2")->Find("Body/Needs/HeroLevel"), nullptr);
    EXPECT_EQ(locked->Child("Locked_3")->Find("Body/Needs/HeroLevel")->Get<engine::Label>()->text(),
              "Hero level 5");
    EXPECT_EQ(locked->Child("Locked_0"), nullptr);
    EXPECT_EQ(locked->Child("Locked_1"), nullptr);
    Player::PlayerLevel = 5;
    SetMurgiaLevel(4);
    OpenMissions();
    app->Advance(0.05);
    // Removed rows may still be among the children with their destroyed flag set, so both an empty
    // list and one of destroyed nodes are accepted.
    EXPECT_TRUE(locked->children().empty() ||
                std::all_of(locked->children().begin(), locked->children().end(),
                            [](auto& c) { return c->destroyed(); }));
    EXPECT_FALSE(app->root().Find("MainCanvas/Screen/MissionsCanvas/List/LockedHeader")->activeSelf());
}

TEST_F(MissionManagerTest, UnlistedRunningMissionStillBlocksTheOthersAfterARestart) {
    Player::PlayerLevel = 3;
    SetMurgiaLevel(2);
    OpenMissions();
    // Mission 2 is started while Murgia is at level 2; lowering the level after the restart is
    // what keeps it off the list.
    ASSERT_TRUE(EntryButton(2, "Start")->Click());
    Restart();
    // Back on a lower level the running mission is not listed, but it still runs.
    Player::PlayerLevel = 3;
    SetMurgiaLevel(0);
    OpenMissions();
    ASSERT_EQ(Entry(2), nullptr);
    // There is no entry for mission 2 to do the blocking, so it comes from the saved record of the
    // running mission.
    EXPECT_FALSE(EntryButton(0, "Start")->interactable);
    EXPECT_FALSE(EntryButton(1, "Start")->interactable);
    // Once its finish time has passed, the next press frees the others.
    clock->AdvanceSeconds(61);
    OpenMissions();
    EXPECT_TRUE(EntryButton(0, "Start")->interactable);
    EXPECT_TRUE(EntryButton(1, "Start")->Click());
}
