// Leaving and coming back through the whole game as the runners drive it: a run ends with Quit,
// the next launch brings the offline reward; notifications, the ad flag, focus changes.
#include "session/welcome_back.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "engine/button.h"
#include "engine/clock.h"
#include "engine/label.h"
#include "engine/platform.h"
#include "engine/toggle.h"
#include "exploration/explore_manager.h"
#include "monetisation/ad_manager.h"
#include "scene/game_app.h"
#include "session/quit_game_manager.h"
#include "session/save_load_data.h"
#include "state/player.h"
#include "state/save_file.h"
#include "support/temp_dir.h"

namespace {

using testing_support::TempDir;

// The machine running the tests may have no network; the sponsor ads need one.
class Online final : public engine::Connectivity {
  public:
    bool Reachable() const override { return true; }
};

// The folder and the clock belong to the fixture, not to the game, so both carry over from one
// launch to the next: the save holds when the last run ended, and the clock tells how long ago
// that was. Advance plays game time, while time away is made by moving the clock by hand.
struct WelcomeBackTest : ::testing::Test {
    TempDir dir;
    std::shared_ptr<engine::FakeClock> clock = std::make_shared<engine::FakeClock>(
        engine::DateTime::FromParts(2026, 6, 1, 10, 0, 0, 0, engine::DateTimeKind::Utc));
    std::unique_ptr<GameApp> app;

    void SetUp() override {
        // The zone is global to the process, so it is set before the launch and put back in
        // TearDown. With offset 0, local and UTC times agree.
        engine::SetTimeZone(std::make_shared<engine::FixedOffsetTimeZone>(0));
        Launch();
        app->Advance(6);  // loading done
        Player::isNextStart = true;
        // A hero that explores on its own: the welcome back only exists then.
        Skill("Skill_2_Base").level = 1;
    }
    void TearDown() override {
        // The game is closed while the test's zone is still in force.
        app.reset();
        engine::SetTimeZone(nullptr);
    }

    // Later launches are preceded by app.reset(), so the old game is gone before the new one is
    // built on the same folder.
    void Launch() {
        GameOptions o;
        o.dataDir = dir.str();
        o.clock = clock;
        o.seed = 5;
        o.language = "en";
        app = std::make_unique<GameApp>(o);
        ASSERT_EQ(app->error(), "");
        engine::Platform::Instance().connectivity = std::make_shared<Online>();
    }
    // Closes the game, stays away `seconds` and launches it again; returns the welcome-back window
    // the launch brings, if any. `beforeFirstFrame` runs on the new game before its first frame.
    WelcomeBack* AwayFor(double seconds, const std::function<void()>& beforeFirstFrame = {}) {
        // Quitting comes before the clock moves, so the save carries the old time and the next
        // launch sees the whole gap. A negative number of seconds puts the clock before the saved
        // quit time.
        app->Quit();
        app.reset();
        clock->AdvanceSeconds(seconds);
        Launch();
        // Runs after the save's owner is constructed but before any Advance, so what it changes is
        // in place when the window works out its reward.
        if (beforeFirstFrame) beforeFirstFrame();
        app->Advance(QuitGameManager::kWelcomeBackDelay + 0.1);
        return Window();
    }
    // Null when no window is open. The window belongs to the running game, so the pointer is void
    // after the next AwayFor.
    WelcomeBack* Window() { return app->runtime().FindObjectOfType<WelcomeBack>(); }
    static ExplorerSkillPlayerData& Skill(const char* key) {
        // Looking up an unknown key adds a null entry, which is filled at once so that the
        // reference returned is valid.
        auto& rec = (*Player::ExplorerSkillDatabase)[key];
        if (!rec) rec = std::make_shared<ExplorerSkillPlayerData>();
        return *rec;
    }
    std::size_t PendingNotifications() {
        return engine::Platform::Instance().notifications->Pending().size();
    }
    // False for a missing node, a node without a button and a click the button refuses, so one
    // ASSERT covers all three.
    bool Press(const std::string& path) {
        auto* n = app->root().Find(path);
        return n && n->Get<engine::Button>() && n->Get<engine::Button>()->Click();
    }
};

}  // namespace

TEST_F(WelcomeBackTest, LaunchAnHourAfterQuittingShowsTheRewardTwoSecondsIn) {
    // Steps of exactly the level's 2 s: no speed, Skill_2_Base shown at level 0.
    Player::Speed = -Player::ItemSpeedBonus;
    // The level itself stays at 1, so the hero still explores on its own, while 1 - 1 = 0 is the
    // level shown.
    Skill("Skill_2_Base").ArtifactLevels = -1;
    app->Quit();
    // The clock stands still between Quit and this line, so it reads the very moment the game has
    // saved.
    const engine::DateTime quitAt = engine::LocalNow();
    app.reset();
    clock->AdvanceSeconds(3600);
    Launch();
    app->Advance(QuitGameManager::kWelcomeBackDelay - 0.1);
    EXPECT_TRUE(Player::SessionQuitTime == quitAt) << "the previous run's quit time was loaded";
    EXPECT_EQ(Window(), nullptr) << "2 s of game time after the launch";
    // Goes from 0.1 s before the delay to 0.1 s after it, which pins the moment the window
    // appears.
    app->Advance(0.2);
    auto* wb = Window();
    ASSERT_NE(wb, nullptr);
    ASSERT_NE(app->root().Find("Popups/WelcomeBack"), nullptr);
    // 3600 s of 2 s steps = 1800 steps of 5 experience (Murgia's first level), x 0.19.
    EXPECT_EQ(wb->reward, 1710);
    // 1710 is 1.710 thousand, and the closing zero is dropped.
    EXPECT_EQ(app->root().Find("Popups/WelcomeBack/Reward/Value")->Get<engine::Label>()->text(), "1.71k");
    EXPECT_EQ(app->root().Find("Popups/WelcomeBack/Time")->Get<engine::Label>()->text(),
              "You were away for 1 h 0 min 0 s");
}

TEST_F(WelcomeBackTest, OneHourCountsThreeThousandSixHundredSecondsWithFewerThanTheMostFights) {
    Player::locationData->at("Murgia")->maxUnlockedLocation = 4;
    // Set low on purpose, so that the refill to 10 checked at the end can be seen.
    Player::CurrentHealth = 3;
    auto* wb = AwayFor(3600);
    ASSERT_NE(wb, nullptr);
    EXPECT_FLOAT_EQ(wb->countedSeconds, 3600.f);
    EXPECT_GE(wb->numberOfFight, 1);
    EXPECT_LT(wb->numberOfFight, Player::MaxFightsOffline);
    EXPECT_EQ(Player::CurrentHealth, 10);
}

TEST_F(WelcomeBackTest, LongAbsencesStopAtTheCapWithEveryFightAndShowTheHoursOfTheDay) {
    Player::locationData->at("Murgia")->maxUnlockedLocation = 4;
    auto* wb = AwayFor(3 * 3600);
    ASSERT_NE(wb, nullptr);
    // Three hours are 10800 s, of which the base cap counts 7200.
    EXPECT_FLOAT_EQ(wb->countedSeconds, 7200.f);
    EXPECT_EQ(wb->numberOfFight, Player::MaxFightsOffline);
    // Closes the window without claiming; the short Advance lets the removal take effect before
    // the game is quit again.
    wb->node()->Destroy();
    app->Advance(0.05);
    auto* day = AwayFor(24 * 3600 + 30 * 60);
    ASSERT_NE(day, nullptr);
    EXPECT_FLOAT_EQ(day->countedSeconds, 7200.f);
    // 24 h 30 min is split into whole days first, so the hours are what remains after the day: 0,
    // not 24.
    EXPECT_EQ(day->timePara->Parameter("DAYS"), "1");
    EXPECT_EQ(day->timePara->Parameter("HOURS"), "0");
    EXPECT_EQ(day->timePara->Parameter("MINUTES"), "30");
}

TEST_F(WelcomeBackTest, TheScreenShowsWholeDaysAndWhereTheRewardStopsGrowing) {
    struct Case {
        double away;
        int capSkillLevel;  // Special_Skill_1: 20 minutes more per level
        const char* time;
        const char* cap;
    };
    // The cap is 7200 s plus 1200 s per level, so level 1 gives 2 h 20 min and level 3 gives 3 h.
    // An absence below the cap gets the "grows" wording, one above it "stopped growing": the third
    // case is over by just 61 s. Days appear only when there is at least one, with their own
    // singular.
    const Case cases[] = {
        {3600, 1, "You were away for 1 h 0 min 0 s", "The reward grows for up to 2 h 20 min of absence."},
        {3 * 86400 + 2 * 3600, 0, "You were away for 3 days 2 h 0 min 0 s",
         "The reward stopped growing at 2 h 0 min."},
        {2 * 3600 + 61, 0, "You were away for 2 h 1 min 1 s", "The reward stopped growing at 2 h 0 min."},
        {86400, 3, "You were away for 1 day 0 h 0 min 0 s", "The reward stopped growing at 3 h 0 min."},
    };
    for (const auto& c : cases) {
        // Set before leaving, because quitting saves it for the launch that computes the cap. The
        // level stays in the save, so the cases without extra time set it back to 0.
        Skill("Special_Skill_1").level = c.capSkillLevel;
        auto* wb = AwayFor(c.away);
        ASSERT_NE(wb, nullptr) << c.time;
        EXPECT_EQ(app->root().Find("Popups/WelcomeBack/Time")->Get<engine::Label>()->text(), c.time);
        EXPECT_EQ(app->root().Find("Popups/WelcomeBack/Cap")->Get<engine::Label>()->text(), c.cap) << c.time;
    }
}

TEST_F(WelcomeBackTest, ShortAbsenceAndClockSetBackOfferNothing) {
    EXPECT_EQ(AwayFor(10), nullptr);
    // The clock now reads an hour earlier than the saved quit time, so the absence comes out
    // negative and is not rewarded.
    EXPECT_EQ(AwayFor(-3600), nullptr);
}

TEST_F(WelcomeBackTest, BelowTheFifthLevelOnlyExperienceIsOffered) {
    auto* wb = AwayFor(3600);
    ASSERT_NE(wb, nullptr);
    // The tests with fights raise maxUnlockedLocation to 4 first. Here the new game's own value
    // stays, and the same hour brings none.
    EXPECT_EQ(wb->numberOfFight, 0);
    EXPECT_EQ(wb->numberOfFightItems, 0);
}

TEST_F(WelcomeBackTest, ClaimPaysTheRewardCapsLevelPointsAndShowsThePopup) {
    auto* wb = AwayFor(3600);
    ASSERT_NE(wb, nullptr);
    ASSERT_GT(wb->reward, 0) << "the first level grants experience per step";
    const auto before = Player::PlayerCurrentExp;
    // Copied before the click, because claiming closes the window that holds it.
    const auto reward = wb->reward;
    ASSERT_TRUE(wb->NormalButton->Click());
    app->Advance(0.05);
    EXPECT_EQ(Player::PlayerCurrentExp - before, reward);
    const auto& rec = *Player::locationData->at("Murgia");
    // The reward also counts as points of the level, but these stop at the level's maximum.
    EXPECT_LE(rec.currentPoints, rec.currentMaxPoints);
    EXPECT_EQ(app->runtime().FindObjectOfType<WelcomeBack>(), nullptr);
    EXPECT_NE(app->root().Find("Popups/UniversalPopup"), nullptr);
}

TEST_F(WelcomeBackTest, NotificationsAreScheduledOnlyWhenLeavingAndCancelledOnEveryFocusChange) {
    app->Focus(false);  // behind another window: the game plays on
    EXPECT_EQ(PendingNotifications(), 0u);
    app->Focus(true);
    app->Quit();
    EXPECT_EQ(PendingNotifications(), 4u);
    app.reset();
    Launch();
    app->Advance(0.05);
    EXPECT_EQ(PendingNotifications(), 0u) << "the launch cancels the reminders of the last run";
    // The flag is negative: true means that no reminders are wanted, so the Quit below schedules
    // none.
    Player::isNotyficationOff = true;
    app->Quit();
    EXPECT_EQ(PendingNotifications(), 0u);
}

TEST_F(WelcomeBackTest, FirstReminderArrivesWhenTheOfflineRewardStopsGrowing) {
    Skill("Special_Skill_1").level = 2;
    app->Quit();
    const auto pending = engine::Platform::Instance().notifications->Pending();
    ASSERT_FALSE(pending.empty());
    const double delay = (pending.front().dueUtc - engine::UtcNow()).TotalSeconds();
    // Two levels add 2 x 1200 s to the base of 7200 s, so the reminder is due 9600 s, or 2 h 40
    // min, after quitting.
    EXPECT_NEAR(delay, 7200 + 2 * 1200, 1.0);
    EXPECT_EQ(pending.front().title, "Your hero is waiting");
}

TEST_F(WelcomeBackTest, FocusBackFromAnAdShowsNothingAndClearsTheFlag) {
    auto* ads = app->runtime().FindObjectOfType<AdManager>();
    ASSERT_NE(ads, nullptr);
    // Stands in for an ad that takes the focus away from the game.
    ads->isAd = true;
    app->Focus(false);
    // An hour is long enough to earn a window, so its absence below is due to the ad and not to a
    // short wait.
    clock->AdvanceSeconds(3600);
    app->Focus(true);
    app->Advance(QuitGameManager::kWelcomeBackDelay + 0.1);
    EXPECT_EQ(Window(), nullptr);
    EXPECT_FALSE(ads->isAd);
    // With the flag cleared, the next real absence is rewarded as usual.
    EXPECT_NE(AwayFor(3600), nullptr);
}

TEST_F(WelcomeBackTest, AnAltTabIsNotLeavingTheGameKeepsPlayingAndPaysNoWelcomeBack) {
    ASSERT_EQ(AwayFor(10), nullptr);  // a run that explores on its own from its start
    app->Advance(4);                  // loading done
    auto* explore = app->runtime().FindObjectOfType<ExploreManager>();
    ASSERT_NE(explore, nullptr);
    const engine::DateTime quitBefore = Player::SessionQuitTime;
    Player::PlayerGold = 4321;
    app->Focus(false);
    EXPECT_TRUE(Player::SessionQuitTime == quitBefore);
    EXPECT_EQ(PendingNotifications(), 0u);
    // The save made on losing focus is written by another thread; this waits for it before the
    // file is read back.
    app->runtime().FindObjectOfType<SaveLoadData>()->Flush();
    {
        SaveFile file(dir.path());
        auto saved = file.Load();
        ASSERT_EQ(saved.outcome, SaveLoadOutcome::Loaded) << saved.message;
        EXPECT_EQ(saved.save->PlayerGold, 4321) << "losing focus saves";
    }
    // Ten minutes behind other windows: the hero explores all along.
    const int cycles = explore->CurrentCycle();
    // Game time and clock move together, a minute of each per round, so the clock shows ten
    // minutes gone just as the play does.
    for (int minute = 0; minute < 10; ++minute) {
        app->Advance(60);
        clock->AdvanceSeconds(60);
    }
    // More than 100 steps in 600 s means that a step came at least every six seconds on average.
    EXPECT_GT(explore->CurrentCycle(), cycles + 100) << "automatic steps while unfocused";
    app->Focus(true);
    app->Advance(QuitGameManager::kWelcomeBackDelay + 0.1);
    EXPECT_EQ(Window(), nullptr) << "the time away from the window was played, not paid again";
}

TEST_F(WelcomeBackTest, SponsorAdsBeforeLeavingDoNotSuppressTheNextWelcomeBack) {
    auto* ads = app->runtime().FindObjectOfType<AdManager>();
    ASSERT_NE(ads, nullptr);
    // Watched to the end: the doubled claim of a welcome back.
    auto* wb = AwayFor(3600);
    ASSERT_NE(wb, nullptr);
    // Fetched again, because AwayFor has replaced the game that the first pointer came from.
    ads = app->runtime().FindObjectOfType<AdManager>();
    ASSERT_TRUE(Press("Popups/WelcomeBack/Buttons/ClaimAds"));
    ASSERT_NE(app->root().Find("Popups/SponsorScreen"), nullptr);
    EXPECT_TRUE(ads->isAd);
    // Long enough for the ad to run to its end, which pays the doubled reward and closes both
    // screens.
    app->Advance(5.5);
    EXPECT_EQ(app->root().Find("Popups/SponsorScreen"), nullptr);
    EXPECT_EQ(Window(), nullptr) << "the doubled reward was paid";
    EXPECT_FALSE(ads->isAd) << "the sponsor screen took no focus; its end clears the flag";
    ASSERT_NE(AwayFor(3600), nullptr);

    // Closed early.
    ads = app->runtime().FindObjectOfType<AdManager>();
    ASSERT_TRUE(Press("Popups/WelcomeBack/Buttons/ClaimAds"));
    ASSERT_TRUE(Press("Popups/SponsorScreen/Card/Close"));
    // The ad ended early, so nothing was claimed, yet its flag must be cleared all the same or it
    // would stand in the way of the next return.
    app->Advance(0.05);
    EXPECT_FALSE(ads->isAd);
    EXPECT_NE(AwayFor(3600), nullptr);
}

TEST_F(WelcomeBackTest, NotificationOptionCheckboxShowsTheOppositeOfTheFlag) {
    ASSERT_TRUE(app->root().Find("MainCanvas/TopBar/Row/Options")->Get<engine::Button>()->Click());
    app->Advance(0.05);
    auto* toggle =
        app->root().Find("Popups/Options/Body/Reminders/Notifications/Toggle")->Get<engine::Toggle>();
    // The checkbox says that reminders are wanted and the flag that they are off, so one is the
    // inverse of the other and each click turns both.
    EXPECT_TRUE(toggle->isOn());
    ASSERT_TRUE(toggle->Click());
    EXPECT_TRUE(Player::isNotyficationOff);
    EXPECT_FALSE(toggle->isOn());
    ASSERT_TRUE(toggle->Click());
    EXPECT_FALSE(Player::isNotyficationOff);
}

TEST_F(WelcomeBackTest, WorkedExampleTenMinutesOfFiveSecondStepsGives228) {
    // A level of 10 experience per step and 5 s steps, and a hero whose speed removes nothing.
    Player::Speed = -Player::ItemSpeedBonus;
    Skill("Skill_2_Base").ArtifactLevels = -1;  // shown level 0
    Player::OrbExpForBackBonus = 0;
    LocationDatabase locations;  // the game's locations with a first level of its own
    auto tenExpFiveSecondSteps = [this, &locations] {
        auto* explore = app->runtime().FindObjectOfType<ExploreManager>();
        ASSERT_NE(explore, nullptr);
        // The change is made to a copy, so the game's own database keeps its values. Every launch
        // brings a new exploration manager, which is why this is passed to each AwayFor.
        locations = *explore->locationDatabase;
        auto& level = locations.Missions.front().ExloperDevelData.front();
        level.ExpForStep = 10;
        level.StartExplorationStepTime = 5.f;
        explore->locationDatabase = &locations;
    };
    auto* wb = AwayFor(600, tenExpFiveSecondSteps);
    ASSERT_NE(wb, nullptr);
    EXPECT_FLOAT_EQ(wb->timeOfStep, 5.f);
    // 600 s in steps of 5 s are 120 steps, at 10 experience each 1200, and 1200 x 0.19 = 228.
    EXPECT_EQ(wb->reward, 228);
    wb->node()->Destroy();
    app->Advance(0.05);
    Skill("Special_Skill_3").level = 10;  // + trunc(10 x 0.03 x 120) = 36
    auto* withSkill = AwayFor(600, tenExpFiveSecondSteps);
    ASSERT_NE(withSkill, nullptr);
    EXPECT_EQ(withSkill->reward, 228 + 36);
}

// The maps earn while the hero is away, over the same counted time as the experience: claimed
// plain once, through the sponsor screen twice; none on the first return after an update.
TEST_F(WelcomeBackTest, TheMapsEarnTheirIncomeForTheCountedTimeUnlessTheGameWasUpdated) {
    // The bonus is a percentage: 40 raised by 25 percent is 40 x 1.25 = 50.
    Player::CartographyIncome = 40;
    Player::CartMapBonus = 25.f;  // 50 points a second
    const auto& murgia = Player::locationData->at("Murgia");
    // Set far above what is earned here, so that the level's maximum does not cut the points
    // compared below.
    murgia->currentMaxPoints = 1000000000;
    auto* wb = AwayFor(5 * 3600);
    ASSERT_NE(wb, nullptr);
    // The cap: 7200 s at 50 a second.
    EXPECT_EQ(wb->bonusCart, 360000);
    auto* line = app->root().Find("Popups/WelcomeBack/Cartography");
    ASSERT_NE(line, nullptr);
    EXPECT_TRUE(line->activeSelf());
    EXPECT_EQ(line->Get<engine::Label>()->text(), "Your maps earned 360000 cartography points");
    const auto ascension = Player::ThisAscensionCartographyIncome;
    const auto total = Player::AllCartographyIncome;
    // Looked up again by its key, because the launch in between has loaded the state anew.
    const auto points = Player::locationData->at("Murgia")->currentPoints;
    ASSERT_TRUE(Press("Popups/WelcomeBack/Buttons/Claim"));
    EXPECT_EQ(Player::ThisAscensionCartographyIncome, ascension + 360000);
    EXPECT_EQ(Player::AllCartographyIncome, total + 360000);
    // The level receives both sums, the experience reward and the map points, while the two income
    // totals above take the map points alone.
    EXPECT_EQ(Player::locationData->at("Murgia")->currentPoints, points + wb->reward + 360000);

    // Doubled through the sponsor screen.
    wb = AwayFor(3600);
    ASSERT_NE(wb, nullptr);
    EXPECT_EQ(wb->bonusCart, 180000);
    Player::CartographyIncome = 0;  // the running maps would add to the figures while the ad plays
    const auto before = Player::ThisAscensionCartographyIncome;
    const auto totalBefore = Player::AllCartographyIncome;
    ASSERT_TRUE(Press("Popups/WelcomeBack/Buttons/ClaimAds"));
    app->Advance(5.5);
    EXPECT_EQ(Window(), nullptr);
    // An hour at 50 a second is 180000, and the watched ad pays it twice.
    EXPECT_EQ(Player::ThisAscensionCartographyIncome, before + 2 * 180000);
    EXPECT_EQ(Player::AllCartographyIncome, totalBefore + 2 * 180000);
    // Set back before leaving, since the next launch works from the saved income.
    Player::CartographyIncome = 40;

    // A save of another version: that return pays no map points, the next one does again.
    Player::GameVersion = "0.0.1";
    wb = AwayFor(3600);
    ASSERT_NE(wb, nullptr);
    EXPECT_EQ(wb->bonusCart, 0);
    // The line stays in the window's tree but is switched off when there is nothing to report.
    EXPECT_FALSE(app->root().Find("Popups/WelcomeBack/Cartography")->activeSelf());
    ASSERT_TRUE(Press("Popups/WelcomeBack/Buttons/Claim"));
    wb = AwayFor(3600);
    ASSERT_NE(wb, nullptr);
    EXPECT_EQ(wb->bonusCart, 180000);
}
