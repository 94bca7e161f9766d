// The web server's date header, and the daily kill count restarting with the UTC day.
#include "session/date.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/clock.h"
#include "engine/platform.h"
#include "scene/game_app.h"
#include "state/player.h"
#include "support/game_fixture.h"

TEST(Date, ParsesTheHttpDateAsUtcAndRefusesOtherText) {
    auto d = Date::ParseHttpDate("Wed, 23 Dec 2026 07:28:01 GMT");
    ASSERT_TRUE(d.has_value());
    EXPECT_EQ(d->kind, engine::DateTimeKind::Utc);
    EXPECT_EQ(d->Year(), 2026);
    EXPECT_EQ(d->Month(), 12);
    EXPECT_EQ(d->Day(), 23);
    EXPECT_EQ(d->Hour(), 7);
    EXPECT_EQ(d->Second(), 1);
    for (const char* bad :
         {"", "yesterday", "Wed, 23 Foo 2026 07:28:01 GMT", "Wed, 31 Feb 2026 07:28:01 GMT"})
        EXPECT_FALSE(Date::ParseHttpDate(bad).has_value()) << bad;
}

TEST(Date, TheDaysKillCountRestartsWithTheUtcDayWhateverKindTheStoredDayHas) {
    using engine::DateTime;
    using engine::DateTimeKind;
    const struct {
        int zoneHours{};
        DateTime stored;  // the day of the last kill, as a save may give it back
        DateTime nowUtc;
        bool restarts{};
    } cases[] = {
        // 22:00 at UTC-5 is 03:00 UTC of the next day: the same UTC day as 04:00 UTC.
        {-5, DateTime::FromParts(2027, 3, 10, 22, 0, 0, 0, DateTimeKind::Local),
         DateTime::FromParts(2027, 3, 11, 4, 0, 0, 0, DateTimeKind::Utc), false},
        // 01:00 at UTC+2 is 23:00 UTC of the day before: 00:30 UTC is a new day.
        {2, DateTime::FromParts(2027, 3, 11, 1, 0, 0, 0, DateTimeKind::Local),
         DateTime::FromParts(2027, 3, 11, 0, 30, 0, 0, DateTimeKind::Utc), true},
        {2, DateTime::FromParts(2027, 3, 11, 0, 10, 0, 0, DateTimeKind::Utc),
         DateTime::FromParts(2027, 3, 11, 23, 50, 0, 0, DateTimeKind::Utc), false},
        {-5, DateTime::FromParts(2027, 3, 10, 23, 50, 0, 0, DateTimeKind::Utc),
         DateTime::FromParts(2027, 3, 11, 0, 10, 0, 0, DateTimeKind::Utc), true},
    };
    for (const auto& c : cases) {
        engine::SetTimeZone(std::make_shared<engine::FixedOffsetTimeZone>(c.zoneHours * 3600));
        SCOPED_TRACE("zone " + std::to_string(c.zoneHours) + ", stored " + c.stored.ToIsoString());
        testing_support::TempDir dir;
        auto app = std::make_unique<GameApp>(testing_support::TestGameOptions(
            dir.str(), {.clock = std::make_shared<engine::FakeClock>(c.nowUtc)}));
        ASSERT_EQ(app->error(), "");
        engine::Platform::Instance().connectivity = std::make_shared<testing_support::Online>();
        app->Advance(6);
        Player::todayMonsterKilledDay = c.stored;
        Player::todayMonsterKilled = 12;
        app->Advance(1.5);  // the daily check runs every second
        EXPECT_EQ(Player::todayMonsterKilled, c.restarts ? 0 : 12);
        app.reset();
        engine::SetTimeZone(nullptr);
    }
}
