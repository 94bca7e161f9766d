// One mission entry through the whole scene: start, countdown, skips, reward, restarts.
#include "missions/mission_prefab.h"

#include <gtest/gtest.h>

#include "engine/label.h"
#include "exploration/explore_log.h"
#include "exploration/explore_manager.h"
#include "missions/missions_fixture.h"
#include "monetisation/ad_manager.h"
#include "state/player.h"

namespace {

using missions_test::MakeMission;
using missions_test::MissionsScene;

// The three lengths serve different tests: an hour for closing and resuming, 300 seconds for skip
// prices, and 20 seconds for a mission below the 30-second limit of the ad button. Mission 0 also
// pays 500 experience, 40 silver and 3 gold, so each reward can be recognised by its number.
struct MissionPrefabTest : MissionsScene {
    void SetUp() override {
        missions = {MakeMission(0, 3600, 1, 0, 500, 40, 3), MakeMission(1, 300), MakeMission(2, 20)};
        MissionsScene::SetUp();
        Player::PlayerLevel = 1;
        SetMurgiaLevel(0);
    }
    std::string SkipText(int id) {
        return Entry(id)->Find("Body/Buttons/SkipForGold/Label")->Get<engine::Label>()->text();
    }
    // Labels of the exploration log that name a finished mission.
    int LogEntriesNaming(const std::string& missionName) {
        int n = 0;
        auto* explore = app->runtime().FindObjectOfType<ExploreManager>();
        // Returns -1 when the scene has no ExploreManager, which keeps "no log" apart from "log
        // without this name", which is 0.
        if (!explore) return -1;
        for (auto* entry : explore->exploreLog->CurrentExplorerSteps()) {
            // Walks the whole subtree of a log entry with an explicit stack, because the label may
            // sit at any depth. It counts matching labels, so an entry with two of them would
            // count twice.
            std::vector<engine::Node*> todo{entry};
            while (!todo.empty()) {
                auto* node = todo.back();
                todo.pop_back();
                if (auto* l = node->Get<engine::Label>(); l && l->Parameter("MISSIONNAME") == missionName)
                    ++n;
                for (auto& c : node->children()) todo.push_back(c.get());
            }
        }
        return n;
    }
};

}  // namespace

TEST(MissionPrefab, FormatTimeShowsMinutesAndSecondsWithTwoDigitsAtLeast) {
    // Minutes are not turned into hours and may take three digits: 6000 seconds is 100:00.
    // Negative time is shown as zero.
    const struct {
        float seconds;
        const char* text;
    } cases[] = {{300, "05:00"},  {59, "00:59"},    {0, "00:00"},
                 {3599, "59:59"}, {6000, "100:00"}, {-1, "00:00"}};
    for (const auto& c : cases) EXPECT_EQ(MissionPrefab::FormatTime(c.seconds), c.text) << c.seconds;
}

TEST_F(MissionPrefabTest, ListedEntryShowsItsDurationRewardsAndOnlyTheStartButton) {
    OpenMissions();
    ASSERT_NE(Entry(1), nullptr);
    // Before the start the timer shows the full length, 300 seconds.
    EXPECT_EQ(TimerText(1), "05:00");
    EXPECT_EQ(Entry(0)->Find("Body/Rewards/Gold/Value")->Get<engine::Label>()->text(), "x3");
    EXPECT_EQ(Entry(0)->Find("Body/Rewards/Silver/Value")->Get<engine::Label>()->text(), "x40");
    EXPECT_EQ(Entry(0)->Find("Body/Rewards/Exp/Value")->Get<engine::Label>()->text(), "x500");
    EXPECT_TRUE(Shows(1, "Body/Buttons/Start"));
    EXPECT_FALSE(Shows(1, "Body/Buttons/SkipForGold"));
    EXPECT_FALSE(Shows(1, "Body/Buttons/Ad"));
    EXPECT_FALSE(Shows(1, "Body/Buttons/TakeReward"));
}

TEST_F(MissionPrefabTest, ZeroRewardsHideTheirChips) {
    missions = {MakeMission(0, 60, 1, 0, 0, 25, 0)};
    // The scene has already been started with the list from SetUp, so the new list is also put
    // into the manager's database before the first listing.
    manager->Database.Missions = missions;
    OpenMissions();
    EXPECT_FALSE(Shows(0, "Body/Rewards/Gold"));
    EXPECT_TRUE(Shows(0, "Body/Rewards/Silver"));
    EXPECT_FALSE(Shows(0, "Body/Rewards/Exp"));
    EXPECT_EQ(Prefab(0)->GoldRew, 0);
    EXPECT_EQ(Prefab(0)->ExpRew, 0);
}

TEST_F(MissionPrefabTest, StartingSavesTheFinishTimeAndOffersTheSkips) {
    OpenMissions();
    EXPECT_FALSE(Shows(1, "Body/Time/Progress"));
    // Taken before the press and compared for equality below, which relies on the scene's clock
    // standing still until the test moves it.
    const auto startedAt = engine::LocalNow();
    ASSERT_TRUE(EntryButton(1, "Start")->Click());
    // Records are stored at the index of the mission id, so starting mission 1 needs a list of at
    // least two. The assertion guards the access on the next line.
    ASSERT_GE(Player::PlayerMissions->size(), 2u);
    const auto& rec = *(*Player::PlayerMissions)[1];
    EXPECT_TRUE(rec.isStart);
    EXPECT_FALSE(rec.isComplete);
    EXPECT_EQ(rec.StartTime, startedAt);
    // The finish time is saved as a point in time, which is what lets a restarted game work out
    // the seconds left.
    EXPECT_EQ((rec.FinishTime - rec.StartTime).TotalSeconds(), 300);
    EXPECT_FALSE(Shows(1, "Body/Buttons/Start"));
    EXPECT_TRUE(Shows(1, "Body/Buttons/SkipForGold"));
    EXPECT_TRUE(Shows(1, "Body/Buttons/Ad"));
    EXPECT_TRUE(EntryButton(1, "Ad")->interactable);
    // The skip costs one gold per 30 seconds left, so 300 seconds cost 10.
    EXPECT_EQ(SkipText(1), "Finish 10");
}

TEST_F(MissionPrefabTest, GoldSkipChargesWhatIsLeftWhileTheTextKeepsTheStartPrice) {
    OpenMissions();
    ASSERT_TRUE(EntryButton(1, "Start")->Click());
    Play(30);
    EXPECT_EQ(TimerText(1), "04:30");
    EXPECT_TRUE(Shows(1, "Body/Time/Progress"));
    // 30 of 300 seconds have passed, which fills a tenth of the bar.
    EXPECT_FLOAT_EQ(Prefab(1)->ProgressBar->fillAmount, 0.1f);
    // The price follows the 270 seconds left, 270 / 30 = 9, while the label keeps the 10 it got at
    // the start.
    EXPECT_EQ(Prefab(1)->SetSkipGoldCost(), 9);
    EXPECT_EQ(SkipText(1), "Finish 10");
    // Exactly the current price. A charge based on the label would need 10 and be refused.
    Player::PlayerGold = 9;
    ASSERT_TRUE(EntryButton(1, "SkipForGold")->Click());
    EXPECT_EQ(Player::PlayerGold, 0);
    EXPECT_TRUE((*Player::PlayerMissions)[1]->isComplete);
    EXPECT_FALSE((*Player::PlayerMissions)[1]->isStart);
    EXPECT_TRUE(Shows(1, "Body/Buttons/TakeReward"));
    EXPECT_FALSE(Shows(1, "Body/Time"));
    // A skip is no countdown: the log does not announce it.
    EXPECT_LE(LogEntriesNaming("MISSION_TEST_1"), 0);
}

TEST_F(MissionPrefabTest, GoldSkipWithoutEnoughGoldSaysSoAndChangesNothing) {
    OpenMissions();
    ASSERT_TRUE(EntryButton(1, "Start")->Click());
    // One gold short of the price of 10, as no time has passed since the start.
    Player::PlayerGold = 9;
    // There must be no popup yet, so the text found later belongs to this press.
    ASSERT_TRUE(PopupTexts().empty());
    // The button accepts the press even without enough gold; the refusal comes from the handler as
    // a popup.
    ASSERT_TRUE(EntryButton(1, "SkipForGold")->Click());
    app->Advance(0.05);
    EXPECT_EQ(PopupTexts(), std::vector<std::string>{"Not enough gold."});
    EXPECT_EQ(Player::PlayerGold, 9);
    EXPECT_TRUE((*Player::PlayerMissions)[1]->isStart);
    EXPECT_FALSE(Shows(1, "Body/Buttons/TakeReward"));
    // With the gold there, the skip finishes it and says nothing more.
    Player::PlayerGold = 10;
    ASSERT_TRUE(EntryButton(1, "SkipForGold")->Click());
    app->Advance(0.05);
    // The popup from the refused press is still there, and the successful skip has added none.
    EXPECT_EQ(PopupTexts().size(), 1u);
    EXPECT_TRUE(Shows(1, "Body/Buttons/TakeReward"));
}

TEST_F(MissionPrefabTest, MissionShorterThanThirtySecondsHasNoAdButtonAndAFreeSkip) {
    OpenMissions();
    ASSERT_TRUE(EntryButton(2, "Start")->Click());
    EXPECT_FALSE(Shows(2, "Body/Buttons/Ad"));
    // 20 seconds make no full 30, so the price rounds down to 0 and the skip works without any
    // gold.
    EXPECT_EQ(SkipText(2), "Finish 0");
    Player::PlayerGold = 0;
    ASSERT_TRUE(EntryButton(2, "SkipForGold")->Click());
    EXPECT_TRUE(Shows(2, "Body/Buttons/TakeReward"));
}

TEST_F(MissionPrefabTest, CountdownCompletesAtZeroAndWritesTheLogEntry) {
    OpenMissions();
    ASSERT_TRUE(EntryButton(2, "Start")->Click());
    // Stops one second before the end to show that the reward is not offered early.
    Play(19);
    EXPECT_EQ(TimerText(2), "00:01");
    EXPECT_FALSE(Shows(2, "Body/Buttons/TakeReward"));
    Play(1);
    EXPECT_TRUE((*Player::PlayerMissions)[2]->isComplete);
    EXPECT_TRUE(Shows(2, "Body/Buttons/TakeReward"));
    EXPECT_FALSE(Shows(2, "Body/Buttons/SkipForGold"));
    EXPECT_EQ(LogEntriesNaming("MISSION_TEST_2"), 1);
    // The countdown ended: later seconds change nothing and log nothing more.
    Play(3);
    EXPECT_EQ(LogEntriesNaming("MISSION_TEST_2"), 1);
    // The countdown coroutine has ended by itself and does not go on in the background.
    EXPECT_EQ(Prefab(2)->RunningCoroutines(), 0u);
}

TEST_F(MissionPrefabTest, AdFinishesTheMissionThroughTheAdManager) {
    OpenMissions();
    ASSERT_TRUE(EntryButton(1, "Start")->Click());
    auto* ads = app->runtime().FindObjectOfType<AdManager>();
    ASSERT_NE(ads, nullptr);
    // Calls the action directly instead of pressing the Ad button. It tells the ad manager that
    // the next completed ad belongs to a mission.
    Prefab(1)->FinishFaster();
    EXPECT_EQ(ads->adType(), AdManager::AdType::Mission);
    // Plays the part of the ad service reporting a watched ad; the mission is finished by this
    // callback, not by the request before it.
    ads->RewardedAdCompletedHandler("sponsor", "default");
    EXPECT_TRUE((*Player::PlayerMissions)[1]->isComplete);
    EXPECT_EQ(Prefab(1)->MissionTime, 0);
    EXPECT_TRUE(Shows(1, "Body/Buttons/TakeReward"));
    EXPECT_TRUE(EntryButton(0, "Start")->interactable);
    // Gives the countdown that was running when the ad ended time to notice and stop.
    Play(2);
    EXPECT_EQ(Prefab(1)->RunningCoroutines(), 0u);
}

TEST_F(MissionPrefabTest, AnEntryGoneBeforeItsAdEndsIsFinishedByNothing) {
    OpenMissions();
    ASSERT_TRUE(EntryButton(1, "Start")->Click());
    auto* ads = app->runtime().FindObjectOfType<AdManager>();
    ASSERT_NE(ads, nullptr);
    Prefab(1)->FinishFaster();
    Prefab(1)->node()->Destroy();
    // Lets the destruction take effect before the ad reports back.
    app->Advance(0.05);
    const int orb = Player::OrbCurrentProgress;
    ads->RewardedAdCompletedHandler("sponsor", "default");
    // The mission record is left unfinished because the entry that asked for the ad is gone. The
    // ad manager still has to cope with the callback and count the ad.
    EXPECT_FALSE((*Player::PlayerMissions)[1]->isComplete);
    EXPECT_EQ(Player::OrbCurrentProgress, orb + 1) << "the ad was watched all the same";
}

TEST_F(MissionPrefabTest, CollectingPaysOnceAndAddsTheExperienceToTheExploredLocation) {
    SetMurgiaLevel(3);
    auto& rec = *(*Player::locationData)["Murgia"];
    // The highest unlocked level is 3, and the test later moves back to level 1 before collecting.
    rec.maxUnlockedLocation = 3;
    OpenMissions();
    ASSERT_TRUE(EntryButton(0, "Start")->Click());
    // More than enough for the skip, which costs 3600 / 30 = 120.
    Player::PlayerGold = 500;
    ASSERT_TRUE(EntryButton(0, "SkipForGold")->Click());
    // Standing on a lower level than the highest unlocked one still earns the points.
    SetMurgiaLevel(1);
    // The balances are read after the skip has been paid, so the differences below contain just
    // the reward.
    const auto gold = Player::PlayerGold;
    const auto silver = Player::PlayerSilver;
    const auto exp = Player::PlayerCurrentExp;
    const auto points = rec.currentPoints;
    ASSERT_TRUE(EntryButton(0, "TakeReward")->Click());
    EXPECT_EQ(Player::PlayerGold, gold + 3);
    EXPECT_EQ(Player::PlayerSilver, silver + 40);
    EXPECT_EQ(Player::PlayerCurrentExp, exp + 500);
    // The 500 experience counts twice: for the hero and, as points, for the location.
    EXPECT_EQ(rec.currentPoints, points + 500);
    EXPECT_TRUE(Player::FinishedMissions->contains(0));
    EXPECT_FALSE(Entry(0)->activeSelf());
    // The entry is hidden by now, so the second attempt goes straight to the method. It must pay
    // nothing.
    Prefab(0)->AddReward();
    EXPECT_EQ(Player::PlayerGold, gold + 3);
}

TEST_F(MissionPrefabTest, CollectedMissionIsNeverListedAgainAlsoAfterARestart) {
    OpenMissions();
    ASSERT_TRUE(EntryButton(2, "Start")->Click());
    // The 20-second mission is free to skip, so this test needs no gold.
    ASSERT_TRUE(EntryButton(2, "SkipForGold")->Click());
    ASSERT_TRUE(EntryButton(2, "TakeReward")->Click());
    OpenMissions();
    EXPECT_EQ(ListedIds(), (std::vector<int>{0, 1}));
    // The restart shows that the collected state is saved and does not live just in the panel.
    Restart();
    OpenMissions();
    EXPECT_EQ(ListedIds(), (std::vector<int>{0, 1}));
    EXPECT_EQ(Entry(2), nullptr);
}

TEST_F(MissionPrefabTest, HourMissionClosedAfterTenMinutesResumesWithFiftyMinutesAndEndsWhileAway) {
    OpenMissions();
    ASSERT_TRUE(EntryButton(0, "Start")->Click());
    Play(600);
    EXPECT_EQ(TimerText(0), "50:00");
    Restart();
    OpenMissions();
    ASSERT_NE(Prefab(0), nullptr);
    // 3600 seconds less the 600 already played.
    EXPECT_EQ(Prefab(0)->MissionTime, 3000);
    EXPECT_EQ(TimerText(0), "50:00");
    EXPECT_FALSE(Shows(0, "Body/Buttons/Start"));
    EXPECT_TRUE(Shows(0, "Body/Buttons/SkipForGold"));
    // The price text is set afresh when the entry is listed after the restart: 3000 / 30 = 100,
    // not the 120 of the start.
    EXPECT_EQ(SkipText(0), "Finish 100");
    // The other missions wait for the resumed one.
    EXPECT_FALSE(EntryButton(1, "Start")->interactable);
    Play(5);
    EXPECT_EQ(TimerText(0), "49:55");

    // Closing and starting are separate here, so the clock can move while the game is not running.
    // The 3600 seconds are more than the 2995 still left.
    Close();
    clock->AdvanceSeconds(3600);
    Start();
    OpenMissions();
    EXPECT_TRUE(Shows(0, "Body/Buttons/TakeReward"));
    EXPECT_FALSE(Shows(0, "Body/Buttons/SkipForGold"));
    EXPECT_FALSE(Shows(0, "Body/Buttons/Ad"));
    EXPECT_TRUE(EntryButton(1, "Start")->interactable);
    const auto exp = Player::PlayerCurrentExp;
    ASSERT_TRUE(EntryButton(0, "TakeReward")->Click());
    EXPECT_EQ(Player::PlayerCurrentExp, exp + 500);
}

TEST_F(MissionPrefabTest, MissionResumedWithNoSecondLeftCompletesAtOnce) {
    OpenMissions();
    ASSERT_TRUE(EntryButton(1, "Start")->Click());
    Close();
    // Less than one whole second past the finish time, or exactly on it: remain is 0.
    clock->AdvanceSeconds(300.4);
    Start();
    OpenMissions();
    EXPECT_TRUE((*Player::PlayerMissions)[1]->isComplete);
    EXPECT_FALSE((*Player::PlayerMissions)[1]->isStart);
    EXPECT_TRUE(Shows(1, "Body/Buttons/TakeReward"));
    // Completing on resume has to free the other missions too, just as a countdown that reaches
    // zero does.
    EXPECT_TRUE(EntryButton(0, "Start")->interactable);
    // No countdown may have been left running by the resume.
    Play(2);
    EXPECT_EQ(Prefab(1)->RunningCoroutines(), 0u);
}

TEST_F(MissionPrefabTest, CompletedButUncollectedMissionStillOffersItsRewardAfterARestart) {
    OpenMissions();
    ASSERT_TRUE(EntryButton(2, "Start")->Click());
    // Runs the full 20 seconds, so the mission completes by its countdown and its reward is left
    // uncollected.
    Play(20);
    ASSERT_TRUE(Shows(2, "Body/Buttons/TakeReward"));
    Restart();
    OpenMissions();
    // The saved record alone decides what is offered: a completed mission goes straight to its
    // reward, without a timer or a second start.
    EXPECT_TRUE(Shows(2, "Body/Buttons/TakeReward"));
    EXPECT_FALSE(Shows(2, "Body/Buttons/Start"));
    EXPECT_FALSE(Shows(2, "Body/Time"));
}

TEST_F(MissionPrefabTest, AdButtonIsDisabledOffline) {
    // Set before the restart, so the new scene comes up without a connection.
    offline = true;
    Restart();
    OpenMissions();
    ASSERT_TRUE(EntryButton(1, "Start")->Click());
    // The mission is long enough for an ad, so the button is shown but cannot be pressed while
    // offline. The gold skip does not depend on the connection.
    EXPECT_TRUE(Shows(1, "Body/Buttons/Ad"));
    EXPECT_FALSE(EntryButton(1, "Ad")->interactable);
    EXPECT_TRUE(EntryButton(1, "SkipForGold")->interactable);
}
