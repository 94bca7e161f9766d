// Leaving and coming back through the whole scene: the offline reward, notifications, the ad flag.
#include "state/welcome_back.h"

#include <gtest/gtest.h>

#include "engine/button.h"
#include "engine/clock.h"
#include "engine/label.h"
#include "engine/platform.h"
#include "engine/toggle.h"
#include "exploration/explore_manager.h"
#include "monetisation/ad_manager.h"
#include "scene/game_app.h"
#include "state/player.h"
#include "state/quit_game_manager.h"
#include "support/temp_dir.h"

namespace {

using testing_support::TempDir;

// Runs the whole game without a player and tests what happens when it loses focus and gets it
// back. SetUp builds the app on a fake clock and finishes the loading sequence; AwayFor then takes
// focus away, moves the clock and gives focus back. The tests look at the window that results, at
// the reward it pays into Player and at the notifications waiting on the platform. The hero's
// skills and location live in static Player data, which the tests change directly before leaving.
struct WelcomeBackTest : ::testing::Test {
    TempDir dir;
    // The test and the app hold the same clock, so moving it here moves the game's time too.
    std::shared_ptr<engine::FakeClock> clock = std::make_shared<engine::FakeClock>(
        engine::DateTime::FromParts(2026, 6, 1, 10, 0, 0, 0, engine::DateTimeKind::Utc));
    std::unique_ptr<GameApp> app;

    void SetUp() override {
        // The time zone is global. An offset of zero makes local time equal UTC, so results do not
        // depend on the machine; TearDown takes it away again.
        engine::SetTimeZone(std::make_shared<engine::FixedOffsetTimeZone>(0));
        GameOptions o;
        o.dataDir = dir.str();
        o.clock = clock;
        o.seed = 5;
        o.language = "en";
        app = std::make_unique<GameApp>(o);
        ASSERT_EQ(app->error(), "");
        app->Advance(6);  // loading done
        // A hero that explores on its own: the welcome back only exists then.
        Skill("Skill_2_Base").level = 1;
    }
    void TearDown() override {
        // The app goes first, while the time zone it was started with is still set.
        app.reset();
        engine::SetTimeZone(nullptr);
    }

    // Leaves, stays away `seconds` and comes back; returns the welcome-back window, if any.
    WelcomeBack* AwayFor(double seconds) {
        app->Focus(false);
        // The clock must move between the two focus changes, as only that counts as absence. A
        // negative value sets it back.
        clock->AdvanceSeconds(seconds);
        app->Focus(true);
        app->Advance(0.05);
        return app->runtime().FindObjectOfType<WelcomeBack>();
    }
    static ExplorerSkillPlayerData& Skill(const char* key) {
        auto& rec = (*Player::ExplorerSkillDatabase)[key];
        // operator[] adds a null entry for an unknown key, so it is filled before a reference to
        // it is handed out.
        if (!rec) rec = std::make_shared<ExplorerSkillPlayerData>();
        return *rec;
    }
    std::size_t PendingNotifications() {
        return engine::Platform::Instance().notifications->Pending().size();
    }
};

}  // namespace

TEST_F(WelcomeBackTest, OneHourCountsThreeThousandSixHundredSecondsWithFewerThanTheMostFights) {
    // Levels count from 0, so 4 is the fifth, the first from which fights are offered as well as
    // experience.
    Player::locationData->at("Murgia")->maxUnlockedLocation = 4;
    auto* wb = AwayFor(3600);
    ASSERT_NE(wb, nullptr);
    EXPECT_FLOAT_EQ(wb->countedSeconds, 3600.f);
    EXPECT_GE(wb->numberOfFight, 1);
    EXPECT_LT(wb->numberOfFight, Player::MaxFightsOffline);
    EXPECT_EQ(Player::CurrentHealth, 10);
}

TEST_F(WelcomeBackTest, LongAbsencesStopAtTheCapWithEveryFightAndShowTheHoursOfTheDay) {
    Player::locationData->at("Murgia")->maxUnlockedLocation = 4;
    // Three hours are 10800 s, of which 7200 count.
    auto* wb = AwayFor(3 * 3600);
    ASSERT_NE(wb, nullptr);
    EXPECT_FLOAT_EQ(wb->countedSeconds, 7200.f);
    EXPECT_EQ(wb->numberOfFight, Player::MaxFightsOffline);
    // The old window has to be gone before the next absence, or the search could return it in
    // place of the new one.
    wb->node()->Destroy();
    app->Advance(0.05);
    // 24 h 30 min: the window shows the hours within the day, so the full day drops out and 0
    // hours 30 minutes remain.
    auto* day = AwayFor(24 * 3600 + 30 * 60);
    ASSERT_NE(day, nullptr);
    EXPECT_FLOAT_EQ(day->countedSeconds, 7200.f);
    EXPECT_EQ(day->timePara->Parameter("HOURS"), "0");
    EXPECT_EQ(day->timePara->Parameter("MINUTES"), "30");
}

TEST_F(WelcomeBackTest, ShortAbsenceAndClockSetBackOfferNothing) {
    EXPECT_EQ(AwayFor(10), nullptr);
    EXPECT_EQ(AwayFor(-3600), nullptr);
}

TEST_F(WelcomeBackTest, BelowTheFifthLevelOnlyExperienceIsOffered) {
    auto* wb = AwayFor(3600);
    ASSERT_NE(wb, nullptr);
    EXPECT_EQ(wb->numberOfFight, 0);
    EXPECT_EQ(wb->numberOfFightItems, 0);
}

TEST_F(WelcomeBackTest, ClaimPaysTheRewardCapsLevelPointsAndShowsThePopup) {
    auto* wb = AwayFor(3600);
    ASSERT_NE(wb, nullptr);
    ASSERT_GT(wb->reward, 0) << "the first level grants experience per step";
    // Both values are copied before the click, because the click changes the experience and
    // removes the window that wb points to.
    const auto before = Player::PlayerCurrentExp;
    const auto reward = wb->reward;
    ASSERT_TRUE(wb->NormalButton->Click());
    app->Advance(0.05);
    EXPECT_EQ(Player::PlayerCurrentExp - before, reward);
    const auto& rec = *Player::locationData->at("Murgia");
    EXPECT_LE(rec.currentPoints, rec.currentMaxPoints);
    EXPECT_EQ(app->runtime().FindObjectOfType<WelcomeBack>(), nullptr);
    EXPECT_NE(app->root().Find("Popups/UniversalPopup"), nullptr);
}

TEST_F(WelcomeBackTest, NotificationsAreScheduledOnlyWhenLeavingAndCancelledOnEveryFocusChange) {
    app->Focus(false);
    EXPECT_EQ(PendingNotifications(), 4u);
    app->Focus(true);
    EXPECT_EQ(PendingNotifications(), 0u);
    // With the option off, leaving schedules nothing, so the count stays at 0 where it was 4
    // before.
    Player::isNotyficationOff = true;
    app->Focus(false);
    EXPECT_EQ(PendingNotifications(), 0u);
}

TEST_F(WelcomeBackTest, FirstReminderArrivesWhenTheOfflineRewardStopsGrowing) {
    // Each level of this skill adds 1200 s to the 7200 s cap, so level 2 gives 9600 s, and the
    // first reminder is due exactly then.
    Skill("Special_Skill_1").level = 2;
    app->Focus(false);
    const auto pending = engine::Platform::Instance().notifications->Pending();
    ASSERT_FALSE(pending.empty());
    const double delay = (pending.front().dueUtc - engine::UtcNow()).TotalSeconds();
    EXPECT_NEAR(delay, 7200 + 2 * 1200, 1.0);
    EXPECT_EQ(pending.front().title, "Your hero is waiting");
}

TEST_F(WelcomeBackTest, FocusBackFromAnAdShowsNothingAndClearsTheFlag) {
    auto* ads = app->runtime().FindObjectOfType<AdManager>();
    ASSERT_NE(ads, nullptr);
    // The flag excuses one return only: the first absence shows nothing and clears it, and the
    // second, of the same length, brings the window again.
    ads->isAd = true;
    EXPECT_EQ(AwayFor(3600), nullptr);
    EXPECT_FALSE(ads->isAd);
    EXPECT_NE(AwayFor(3600), nullptr);
}

TEST_F(WelcomeBackTest, NotificationOptionCheckboxShowsTheOppositeOfTheFlag) {
    ASSERT_TRUE(app->root().Find("MainCanvas/TopBar/Row/Options")->Get<engine::Button>()->Click());
    app->Advance(0.05);
    auto* toggle = app->root().Find("Popups/Options/Notifications/Toggle")->Get<engine::Toggle>();
    // The box shows whether notifications are on while the flag says they are off, so a false flag
    // means a ticked box.
    EXPECT_TRUE(toggle->isOn());
    ASSERT_TRUE(toggle->Click());
    EXPECT_TRUE(Player::isNotyficationOff);
    EXPECT_FALSE(toggle->isOn());
    ASSERT_TRUE(toggle->Click());
    EXPECT_FALSE(Player::isNotyficationOff);
}

TEST_F(WelcomeBackTest, WorkedExampleTenMinutesOfFiveSecondStepsGives228) {
    // A level of 10 experience per step and 5 s steps, and a hero whose speed removes nothing.
    static LocationData loc;
    loc.LocationName = "Murgia";
    loc.ExloperDevelData.assign(1, ExplorerLevelData{});
    loc.ExloperDevelData[0].ExpForStep = 10;
    loc.ExloperDevelData[0].StartExplorationStepTime = 5.f;
    auto* explore = app->runtime().FindObjectOfType<ExploreManager>();
    ASSERT_NE(explore, nullptr);
    // The manager keeps a plain pointer, so loc is static and outlives the app that TearDown
    // destroys.
    explore->CurrentLocation = &loc;
    // Cancels the item bonus so that the hero's total speed is 0 and the step keeps its full 5 s;
    // 600 s then hold 120 steps.
    Player::Speed = -Player::ItemSpeedBonus;
    Skill("Skill_2_Base").ArtifactLevels = -1;  // shown level 0
    Player::OrbExpForBackBonus = 0;
    auto* wb = AwayFor(600);
    ASSERT_NE(wb, nullptr);
    EXPECT_FLOAT_EQ(wb->timeOfStep, 5.f);
    EXPECT_EQ(wb->reward, 228);
    wb->node()->Destroy();
    app->Advance(0.05);
    Skill("Special_Skill_3").level = 10;  // + trunc(10 x 0.03 x 120) = 36
    auto* withSkill = AwayFor(600);
    ASSERT_NE(withSkill, nullptr);
    EXPECT_EQ(withSkill->reward, 228 + 36);
}
