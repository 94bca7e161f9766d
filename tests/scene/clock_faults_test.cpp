// Clock faults through the whole game: the wall clock moved forwards and back by hours and days,
// across midnight and across the changes of summer time, while the game runs and while it is
// closed. No timed reward is paid twice, lost, or paid for time that did not pass.
//
// The wall clock is the game's only measure of time away, so a clock moved forwards counts as
// time that passed and a clock moved back as none; what was running never runs longer than its
// own length. A change of summer time moves the local clock but no time passes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "engine/button.h"
#include "engine/clock.h"
#include "engine/date_time.h"
#include "engine/label.h"
#include "missions/mission_manager.h"
#include "missions/missions_fixture.h"
#include "monetisation/ad_manager.h"
#include "progression/book.h"
#include "progression/book_parent.h"
#include "progression/boost_elixir_manager.h"
#include "progression/explorer_skill.h"
#include "progression/get_player_stats.h"
#include "scene/game_app.h"
#include "session/quit_game_manager.h"
#include "session/save_load_data.h"
#include "session/welcome_back.h"
#include "state/player.h"
#include "support/temp_dir.h"
#include "ui/canvas_manager.h"

namespace {

using engine::DateTime;
using engine::DateTimeKind;

// Central European time in 2027: UTC+1, and UTC+2 (summer time) from 28 March 01:00 UTC to
// 31 October 01:00 UTC. In the hour that October repeats, a local time is read as summer time.
class CentralEuropeanTime final : public engine::TimeZoneProvider {
  public:
    int64_t OffsetSecondsForUtc(int64_t utcTicks) const override { return Summer(utcTicks) ? 7200 : 3600; }
    int64_t OffsetSecondsForLocal(int64_t localTicks) const override {
        return Summer(localTicks - 7200 * engine::TimeSpan::TicksPerSecond) ? 7200 : 3600;
    }

  private:
    static bool Summer(int64_t utcTicks) {
        static const int64_t from = DateTime::FromParts(2027, 3, 28, 1, 0, 0, 0, DateTimeKind::Utc).ticks;
        static const int64_t to = DateTime::FromParts(2027, 10, 31, 1, 0, 0, 0, DateTimeKind::Utc).ticks;
        return utcTicks >= from && utcTicks < to;
    }
};

DateTime LocalTime(int month, int day, int hour, int minute = 0) {
    return DateTime::FromParts(2027, month, day, hour, minute, 0, 0, DateTimeKind::Local);
}

constexpr double kHour = 3600;
constexpr double kDay = 86400;

// How the wall clock moves while a reward runs: where it stands at the start, how much time really
// passes, and how far it is moved by hand on top. `passed` is what the wall clock tells the game.
struct ClockMove {
    const char* name;
    DateTime start;
    double real;
    double jump;
    double passed() const { return real + jump; }
};

void PrintTo(const ClockMove& move, std::ostream* out) {
    *out << move.name;
}

const ClockMove kMoves[] = {
    {"AnHourForwards", LocalTime(6, 1, 10), 0, kHour},
    {"AnHourBack", LocalTime(6, 1, 10), 0, -kHour},
    {"ADayForwards", LocalTime(6, 1, 10), 0, kDay},
    {"ADayBack", LocalTime(6, 1, 10), 0, -kDay},
    {"TwentyMinutesAcrossMidnight", LocalTime(6, 1, 23, 50), 20 * 60, 0},
    {"BackAcrossMidnight", LocalTime(6, 2, 0, 10), 0, -20 * 60},
    // An hour passes while the local clock goes from 01:30 to 03:30.
    {"AnHourIntoSummerTime", LocalTime(3, 28, 1, 30), kHour, 0},
    // An hour passes while the local clock goes from 02:30 to 02:30.
    {"AnHourOutOfSummerTime", LocalTime(10, 31, 2, 30), kHour, 0},
};

// Whether the game is closed while the clock moves, or plays on.
enum class While { Closed, Playing };

struct ClockFaults : ::testing::TestWithParam<ClockMove> {
    testing_support::TempDir dir;
    std::shared_ptr<engine::FakeClock> clock = std::make_shared<engine::FakeClock>(DateTime{});
    std::unique_ptr<GameApp> app;

    void SetUp() override {
        engine::SetTimeZone(std::make_shared<CentralEuropeanTime>());
        clock->SetLocal(GetParam().start);
        Launch();
        Player::PlayerSilver = 1000000;
        Player::PlayerGold = 1000;
        Player::isNextStart = true;  // the profile is made and the guide done: restarts skip both
        Player::isTutorialFinish = true;
    }
    void TearDown() override {
        app.reset();
        engine::SetTimeZone(nullptr);
    }

    // A launch and its loading sequence, the wall clock moving along.
    void Launch() {
        GameOptions o;
        o.dataDir = dir.str();
        o.clock = clock;
        o.seed = 9;
        o.language = "en";
        app = std::make_unique<GameApp>(o);
        ASSERT_EQ(app->error(), "");
        Play(6);
    }
    // Game time with the wall clock moving along, a second at a time in frames of half a second:
    // hours of play stay quick, and every timer of a second still runs once a second.
    void Play(double seconds) {
        for (double left = seconds; left > 1e-9; left -= 1) {
            const double step = std::min(left, 1.0);
            clock->AdvanceSeconds(step);
            app->Advance(step, 0.5);
        }
    }
    // What is left of a reward of `length` seconds after the move, as far as either measure of the
    // time that passed allows: the wall clock, and (while playing) the time played. Never more than
    // the reward's length, whatever the clock says.
    struct Left {
        double least, most;
    };
    Left LeftOf(double length, While how) const {
        const ClockMove& m = GetParam();
        const double wall = std::clamp(m.passed(), 0.0, length);
        const double played = how == While::Playing ? std::clamp(std::max(m.real, 2.0), 0.0, length) : wall;
        return {length - std::max(wall, played), length - std::min(wall, played)};
    }
    // The clock move, with the game closed (and launched again) or playing on.
    void Move(While how) {
        const ClockMove& m = GetParam();
        if (how == While::Closed) {
            ASSERT_EQ(app->Quit(), "");
            app.reset();
            clock->AdvanceSeconds(m.real + m.jump);
            Launch();
        } else {
            // The player plays on a little at least, as anyone whose clock changes does.
            clock->AdvanceSeconds(m.jump);
            Play(std::max(m.real, 2.0));
        }
    }

    static ExplorerSkillPlayerData& Skill(const char* key) {
        auto& rec = (*Player::ExplorerSkillDatabase)[key];
        if (!rec) rec = std::make_shared<ExplorerSkillPlayerData>();
        return *rec;
    }
    template <class T>
    T* Find() {
        return app->runtime().FindObjectOfType<T>();
    }
    engine::Button* Btn(const std::string& path) {
        auto* n = app->root().Find(path);
        return n ? n->Get<engine::Button>() : nullptr;
    }
    bool Press(const std::string& path) {
        auto* b = Btn(path);
        const bool pressed = b && b->Click();
        app->Advance(0.05);
        return pressed;
    }
    bool Shows(const std::string& path) {
        auto* n = app->root().Find(path);
        return n && n->activeInHierarchy();
    }
};

// ---- the welcome back: time away, counted once ----------------------------------------------

TEST_P(ClockFaults, WelcomeBackCountsTheTimeAwayOnce) {
    const ClockMove& m = GetParam();
    Skill("Skill_2_Base").level = 1;  // a hero that explores on its own: only then is there a welcome back
    Move(While::Closed);
    // The launch shows it two seconds of game time in; the loading took six.
    auto* wb = Find<WelcomeBack>();
    const double expected = std::clamp(m.passed(), 0.0, 7200.0);
    if (m.passed() <= 15) {
        EXPECT_EQ(wb, nullptr) << "no time passed, nothing is offered";
        return;
    }
    ASSERT_NE(wb, nullptr);
    EXPECT_NEAR(wb->countedSeconds, expected, 8) << "counted from the quit, not from the local clock";
    const auto exp = Player::PlayerCurrentExp;
    const auto reward = wb->reward;
    ASSERT_TRUE(wb->NormalButton->Click());
    app->Advance(0.05);
    EXPECT_EQ(Player::PlayerCurrentExp, exp + reward);
    // The game plays on past an autosave and ends without leaving (it is killed): the absence is not
    // paid again at the next launch, nor the time played taken for time away.
    Play(SaveLoadData::kAutosaveSeconds + 1);
    app.reset();
    Launch();
    EXPECT_EQ(Find<WelcomeBack>(), nullptr);
    EXPECT_GE(Player::PlayerCurrentExp, exp + reward) << "the claim was saved";
}

// ---- missions: a mission of an hour and a half
// ---------------------------------------------------------------

constexpr double kMissionSeconds = 1.5 * kHour;
const std::string kMission = "MainCanvas/Screen/MissionsCanvas/List/Available/Mission_0";

struct MissionClock : ClockFaults {
    void StartMission() {
        Find<MissionManager>()->Database.Missions = {
            missions_test::MakeMission(0, kMissionSeconds, 1, 0, 500, 40, 3)};
        ASSERT_TRUE(Press("MainCanvas/NavBar/Missions"));
        ASSERT_TRUE(Press(kMission + "/Body/Buttons/Start"));
    }
    // The missions screen, as the player opens it (its list is made again after a launch).
    MissionPrefab* Open() {
        Find<MissionManager>()->Database.Missions = {
            missions_test::MakeMission(0, kMissionSeconds, 1, 0, 500, 40, 3)};
        Press("MainCanvas/NavBar/Missions");
        auto* n = app->root().Find(kMission);
        return n ? n->Get<MissionPrefab>() : nullptr;
    }
    // Seconds the mission still needs, 0 once its reward waits.
    double Left(MissionPrefab* m) {
        return Shows(kMission + "/Body/Buttons/TakeReward") ? 0 : m->MissionTime;
    }

    void CheckTheMissionRunsItsTimeAndPaysOnce(While how) {
        StartMission();
        Move(how);
        auto* mission = Open();
        ASSERT_NE(mission, nullptr);
        const auto expected = LeftOf(kMissionSeconds, how);
        // The loading and the screens opened take a few seconds of their own.
        EXPECT_LE(Left(mission), expected.most + 1) << "a clock set back does not lengthen the mission";
        EXPECT_GE(Left(mission), expected.least - 10)
            << "the mission does not end for time that did not pass";
        // The time left passes while the game is closed.
        const double left = Left(mission);
        ASSERT_EQ(app->Quit(), "");
        app.reset();
        clock->AdvanceSeconds(left + 2);
        Launch();
        ASSERT_NE(Open(), nullptr);
        ASSERT_TRUE(Shows(kMission + "/Body/Buttons/TakeReward")) << "the mission is not lost";
        const auto exp = Player::PlayerCurrentExp;
        ASSERT_TRUE(Press(kMission + "/Body/Buttons/TakeReward"));
        EXPECT_EQ(Player::PlayerCurrentExp, exp + 500);
        EXPECT_FALSE(Press(kMission + "/Body/Buttons/TakeReward"));
        EXPECT_EQ(Player::PlayerCurrentExp, exp + 500) << "paid once";
    }
};

TEST_P(MissionClock, WhileClosed) {
    CheckTheMissionRunsItsTimeAndPaysOnce(While::Closed);
}
TEST_P(MissionClock, WhilePlaying) {
    CheckTheMissionRunsItsTimeAndPaysOnce(While::Playing);
}

// ---- the book of the books panel: a reading of an hour and a half
// ------------------------------------------

constexpr double kBookSeconds = 1.5 * kHour;
const std::string kBook = "MainCanvas/Screen/WorldCanvas/SkillDrawer/Pages/Books/List/CurrentBook/Book/";

struct BookClock : ClockFaults {
    BookParent* Books() {
        // What the Books tab does once its content lock has opened.
        Find<CanvasManager>()->ChangeSubPanel(CanvasManager::SubPanels::Books);
        app->Advance(0.05);
        auto* books = Find<BookParent>();
        if (books) books->data.Books[0].TimeInSec = static_cast<float>(kBookSeconds);
        return books;
    }
    void CheckTheReadingRunsItsTimeAndPaysOnce(While how) {
        ASSERT_NE(Books(), nullptr);
        ASSERT_TRUE(Press(kBook + "Buttons/Start"));
        Move(how);
        auto* books = Books();
        ASSERT_NE(books, nullptr);
        const double left = Player::CurrentBookData->isFinished ? 0 : books->currentTime;
        const auto expected = LeftOf(kBookSeconds, how);
        EXPECT_LE(left, expected.most + 1) << "a clock set back does not lengthen the reading";
        EXPECT_GE(left, expected.least - 10) << "the reading does not end for time that did not pass";
        // The time left passes while the game is closed.
        ASSERT_EQ(app->Quit(), "");
        app.reset();
        clock->AdvanceSeconds(left + 2);
        Launch();
        ASSERT_NE(Books(), nullptr);
        ASSERT_TRUE(Shows(kBook + "Buttons/Claim")) << "the reading is not lost";
        const int bonus = Player::ExpPermanentBonus;
        ASSERT_TRUE(Press(kBook + "Buttons/Claim"));
        EXPECT_GT(Player::ExpPermanentBonus, bonus);
        const int paid = Player::ExpPermanentBonus;
        Press(kBook + "Buttons/Claim");
        EXPECT_EQ(Player::ExpPermanentBonus, paid) << "paid once";
    }
};

TEST_P(BookClock, WhileClosed) {
    CheckTheReadingRunsItsTimeAndPaysOnce(While::Closed);
}
TEST_P(BookClock, WhilePlaying) {
    CheckTheReadingRunsItsTimeAndPaysOnce(While::Playing);
}

// ---- a book of a skill: a reading of an hour and a half ----------------------------------------

const std::string kRanger = "MainCanvas/Screen/WorldCanvas/SkillDrawer/Pages/Books/List/Book_Ranger";

struct SkillBookClock : ClockFaults {
    Book* Ranger() {
        auto* n = app->root().Find(kRanger);
        return n ? n->Get<Book>() : nullptr;
    }
    void CheckTheReadingRunsItsTimeAndRaisesTheBookOnce(While how) {
        // The Books tab opens at the third level of Murgia, and a book with a level of its skill.
        (*Player::locationData)["Murgia"]->maxUnlockedLocation = 2;
        ASSERT_EQ(app->Quit(), "");
        app.reset();
        Launch();
        ASSERT_NE(Ranger(), nullptr);
        Ranger()->ConnectSkill->Record()->currentCost += 1;
        Ranger()->TimeToLevelUp = static_cast<float>(kBookSeconds);
        ASSERT_TRUE(Press("MainCanvas/Screen/WorldCanvas/SkillDrawer/Tabs/Books"));
        ASSERT_TRUE(Press(kRanger + "/Row/Read"));
        Move(how);
        const auto expected = LeftOf(kBookSeconds, how);
        const double left = Ranger()->isReading() ? Ranger()->CurrentTimeToLevelUp : 0;
        EXPECT_LE(left, expected.most + 1) << "a clock set back does not lengthen the reading";
        EXPECT_GE(left, expected.least - 10) << "the reading does not end for time that did not pass";
        // The time left passes while the game is closed.
        ASSERT_EQ(app->Quit(), "");
        app.reset();
        clock->AdvanceSeconds(left + 2);
        Launch();
        EXPECT_FALSE(Ranger()->isReading()) << "the reading is not lost";
        EXPECT_EQ(Ranger()->ConnectSkill->BookLevel, 1);
        ASSERT_EQ(app->Quit(), "");
        app.reset();
        Launch();
        EXPECT_EQ(Ranger()->ConnectSkill->BookLevel, 1) << "raised once";
    }
};

TEST_P(SkillBookClock, WhileClosed) {
    CheckTheReadingRunsItsTimeAndRaisesTheBookOnce(While::Closed);
}
TEST_P(SkillBookClock, WhilePlaying) {
    CheckTheReadingRunsItsTimeAndRaisesTheBookOnce(While::Playing);
}

// ---- the experience elixir: an hour of payments, one a second -----------------------------------

constexpr double kElixirSeconds = kHour;

struct ElixirClock : ClockFaults {
    void Drink() {
        Player::ExpPermanentBonus = 1;  // a payment of one experience a second
        Find<CanvasManager>()->ChangeSubPanel(CanvasManager::SubPanels::Elixir);
        app->Advance(0.05);
        ASSERT_TRUE(Press("Popups/UniversalPopup/ElixirPanel/Drink"));
        ASSERT_EQ(Find<AdManager>()->adType(), AdManager::AdType::ElixirBoost);
        // The sponsor break is watched to its end.
        for (int s = 0; s < 60 && !Player::isBoostElixirActive; ++s) Play(1);
        ASSERT_TRUE(Player::isBoostElixirActive);
    }
    // Payments made while `seconds` are played: what the experience grew by, in steps of one.
    long long PaymentsIn(double seconds) {
        const long long before = Player::PlayerCurrentExp;
        const int step = GetPlayerStats::GetPlayerExpOnClick();
        Play(seconds);
        return (Player::PlayerCurrentExp - before) / std::max(step, 1);
    }
    // What is left of the elixir, once its timer has run a second since the clock moved.
    double LeftNow() {
        Play(2);
        return Player::isBoostElixirActive ? std::max(0.0, BoostElixirManager::Remaining().TotalSeconds())
                                           : 0.0;
    }
    // The elixir pays a second at a time until what is left has passed, and then no more.
    void CheckItPaysToItsEnd(double left) {
        if (left > 10) {
            clock->AdvanceSeconds(left - 10);  // the time passes on another screen
            EXPECT_GE(PaymentsIn(5), 4) << "the elixir is not lost";
        }
        PaymentsIn(12);
        EXPECT_FALSE(Player::isBoostElixirActive);
        EXPECT_EQ(PaymentsIn(5), 0);
    }
    void CheckTheElixirPaysForItsHourOnly(While how) {
        Drink();
        Move(how);
        const auto expected = LeftOf(kElixirSeconds, how);
        const double left = LeftNow();
        EXPECT_LE(left, expected.most + 1) << "a clock set back does not lengthen the elixir";
        EXPECT_GE(left, expected.least - 10) << "the elixir does not end for time that did not pass";
        CheckItPaysToItsEnd(left);
    }
};

TEST_P(ElixirClock, WhileClosed) {
    CheckTheElixirPaysForItsHourOnly(While::Closed);
}
TEST_P(ElixirClock, WhilePlaying) {
    CheckTheElixirPaysForItsHourOnly(While::Playing);
}
TEST_P(ElixirClock, WhilePlayingItsSecondHalfHour) {
    Drink();
    clock->AdvanceSeconds(kElixirSeconds / 2);  // half its hour passes on another screen
    Play(1);
    Move(While::Playing);
    const auto expected = LeftOf(kElixirSeconds / 2, While::Playing);
    const double left = LeftNow();
    EXPECT_LE(left, expected.most + 1) << "the half hour that passed is not given back";
    EXPECT_GE(left, expected.least - 10) << "the elixir does not end for time that did not pass";
    CheckItPaysToItsEnd(left);
}

// ---- the daily reward: one claim a day of the local calendar ------------------------------------

struct DailyClock : ClockFaults {
    const std::string kDaily = "Popups/UniversalPopup/DailyRewardPanel/Buttons/Claim";
    // Opens the daily reward from the top bar and claims it; false when it cannot be claimed.
    bool Claim() {
        EXPECT_TRUE(Press("MainCanvas/TopBar/Row/DailyReward"));
        const bool claimed = Press(kDaily);
        for (auto& w : app->root().Find("Popups")->children()) w->Destroy();
        app->Advance(0.05);
        return claimed;
    }
    void CheckOneClaimADay(While how) {
        const DateTime before = engine::LocalNow();
        ASSERT_TRUE(Claim());
        const int silver = Player::PlayerSilver;
        const int day = Player::DailyDayNumber;
        Move(how);
        const bool newDay = engine::LocalNow().Date() > before.Date();
        EXPECT_EQ(Claim(), newDay) << "one claim for each day the clock shows";
        EXPECT_FALSE(Claim()) << "and not a second one";
        EXPECT_EQ(Player::DailyDayNumber, newDay ? day + 1 : day);
        if (!newDay) {
            EXPECT_EQ(Player::PlayerSilver, silver);
        }
    }
};

TEST_P(DailyClock, WhileClosed) {
    CheckOneClaimADay(While::Closed);
}
TEST_P(DailyClock, WhilePlaying) {
    CheckOneClaimADay(While::Playing);
}

// ---- cartography income ---------------------------------------------------------------------------
// Cartography income does not exist yet; its clock cases (income for the time away, once) go here
// with the income itself.

const auto kName = [](const ::testing::TestParamInfo<ClockMove>& info) {
    return std::string(info.param.name);
};
INSTANTIATE_TEST_SUITE_P(Moves, ClockFaults, ::testing::ValuesIn(kMoves), kName);
INSTANTIATE_TEST_SUITE_P(Moves, MissionClock, ::testing::ValuesIn(kMoves), kName);
INSTANTIATE_TEST_SUITE_P(Moves, BookClock, ::testing::ValuesIn(kMoves), kName);
INSTANTIATE_TEST_SUITE_P(Moves, SkillBookClock, ::testing::ValuesIn(kMoves), kName);
INSTANTIATE_TEST_SUITE_P(Moves, ElixirClock, ::testing::ValuesIn(kMoves), kName);
INSTANTIATE_TEST_SUITE_P(Moves, DailyClock, ::testing::ValuesIn(kMoves), kName);

}  // namespace
