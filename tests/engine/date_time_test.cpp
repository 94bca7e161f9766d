// Tests of DateTime: calendar fields, arithmetic, zone conversion and ISO text.
#include "engine/date_time.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "support/zone_scope.h"

namespace {

using engine::DateTime;
using engine::DateTimeKind;

using testing_support::ZoneScope;

TEST(DateTime, CalendarFieldsAndKnownTicks) {
    EXPECT_EQ(DateTime::FromParts(1970, 1, 1).ticks, DateTime::UnixEpochTicks);
    // A tick is 100 ns, so a millisecond has 10,000 of them. The last millisecond starts 9,999
    // ticks before the last tick of the calendar.
    EXPECT_EQ(DateTime::FromParts(9999, 12, 31, 23, 59, 59, 999).ticks + 9'999, DateTime::MaxTicks);
    const DateTime leap = DateTime::FromParts(2024, 2, 29, 13, 7, 9, 250);
    EXPECT_EQ(leap.Year(), 2024);
    EXPECT_EQ(leap.Month(), 2);
    EXPECT_EQ(leap.Day(), 29);
    EXPECT_EQ(leap.Hour(), 13);
    EXPECT_EQ(leap.Minute(), 7);
    EXPECT_EQ(leap.Second(), 9);
    EXPECT_EQ(leap.Millisecond(), 250);
    // 31 days of January and 29 of February, counted from 1.
    EXPECT_EQ(leap.DayOfYear(), 60);
    EXPECT_EQ(leap.DayOfWeek(), 4);  // a Thursday
    EXPECT_EQ(leap.Date().ticks, DateTime::FromParts(2024, 2, 29).ticks);
    // 2023 is no leap year: the date is refused, not carried over to 1 March.
    EXPECT_THROW(DateTime::FromParts(2023, 2, 29), std::out_of_range);
    EXPECT_EQ(DateTime::Zero().Year(), 1);
}

TEST(DateTime, ArithmeticRoundsToMillisecondsAndIgnoresKind) {
    const DateTime a = DateTime::FromParts(2026, 12, 31, 23, 0, 0, 0, DateTimeKind::Local);
    // Two hours after 23:00 on 31 December is 01:00 on 1 January, so day, month and year all carry
    // over while the kind stays Local.
    const DateTime b = a.AddHours(2);
    EXPECT_EQ(b.Year(), 2027);
    EXPECT_EQ(b.kind, DateTimeKind::Local);
    EXPECT_EQ((b - a).TotalMinutes(), 120.0);
    // 0.4 ms rounds down to nothing; the half millisecond on the next line rounds up to one, which
    // is 10,000 ticks.
    EXPECT_EQ(a.AddSeconds(0.0004).ticks, a.ticks);
    EXPECT_EQ(a.AddSeconds(0.0005).ticks, a.ticks + 10'000);
    // A day and a half before 31 December 23:00 is 30 December 11:00.
    EXPECT_EQ(a.AddDays(-1.5).Hour(), 11);
    // The same ticks under another kind: comparison and subtraction use the ticks as they are and
    // convert no zone.
    const DateTime utc{a.ticks, DateTimeKind::Utc};
    EXPECT_TRUE(utc == a);
    EXPECT_EQ((utc - a).ticks, 0);
    EXPECT_THROW(DateTime::Zero().AddSeconds(-1), std::out_of_range);
    EXPECT_EQ(DateTime::FromUnixMillisecondsUtc(1'700'000'000'123).ToUnixMilliseconds(), 1'700'000'000'123);
    EXPECT_EQ(DateTime::FromUnixMillisecondsUtc(0).kind, DateTimeKind::Utc);
}

TEST(DateTime, ZoneConversionFollowsThePlatformRules) {
    // An offset of 5 h 45 min exposes any rounding to whole or half hours. 03:00 on 1 June becomes
    // 21:15 UTC on 31 May.
    ZoneScope zone(5 * 3600 + 45 * 60);
    const DateTime local = DateTime::FromParts(2026, 6, 1, 3, 0, 0, 0, DateTimeKind::Local);
    const DateTime utc = local.ToUniversalTime();
    EXPECT_EQ(utc.kind, DateTimeKind::Utc);
    EXPECT_EQ(utc.Day(), 31);
    EXPECT_EQ(utc.Hour(), 21);
    EXPECT_EQ(utc.Minute(), 15);
    EXPECT_EQ(utc.ToLocalTime().ticks, local.ticks);
    EXPECT_EQ(local.ToLocalTime().ticks, local.ticks);  // already local
    EXPECT_EQ(utc.ToUniversalTime().ticks, utc.ticks);  // already UTC
    // Each conversion reads an Unspecified value as being of the opposite kind, so both directions
    // shift it.
    const DateTime unspecified{local.ticks, DateTimeKind::Unspecified};
    EXPECT_EQ(unspecified.ToLocalTime().ticks - local.ticks,
              (5 * 3600 + 45 * 60) * 10'000'000LL);                            // taken as UTC
    EXPECT_EQ(unspecified.ToUniversalTime().ticks, utc.ticks);                 // taken as local
    EXPECT_EQ((DateTime{0, DateTimeKind::Local}.ToUniversalTime().ticks), 0);  // clamps at the calendar start
}

TEST(DateTime, SystemZoneHonoursTZ) {
    const char* old = std::getenv("TZ");
    // The value is copied because setenv may invalidate the pointer from getenv. Afterwards old
    // serves only to tell whether TZ was set at all.
    const std::string saved = old ? old : "";
    setenv("TZ", "America/New_York", 1);
    // Makes the C library read the changed TZ.
    tzset();
    engine::SystemTimeZone zone;
    // January has New York's standard time, UTC-5, and July its summer time, UTC-4. Noon in
    // mid-month is far from a clock change, so the UTC and local lookups must agree for July.
    const DateTime winter = DateTime::FromParts(2026, 1, 15, 12, 0, 0);
    const DateTime summer = DateTime::FromParts(2026, 7, 15, 12, 0, 0);
    EXPECT_EQ(zone.OffsetSecondsForUtc(winter.ticks), -5 * 3600);
    EXPECT_EQ(zone.OffsetSecondsForUtc(summer.ticks), -4 * 3600);
    EXPECT_EQ(zone.OffsetSecondsForLocal(summer.ticks), -4 * 3600);
    // A failed EXPECT does not leave the test, so TZ is still restored after one. An ASSERT above
    // this point could skip the restore and leave the zone to later tests.
    if (old)
        setenv("TZ", saved.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}

TEST(DateTime, ALocalTimeInTheHourThatRepeatsKeepsItsInstantThroughItsText) {
    const char* old = std::getenv("TZ");
    const std::string saved = old ? old : "";
    setenv("TZ", "Europe/Warsaw", 1);
    tzset();
    engine::SetTimeZone(nullptr);
    // 31 October 2027: 02:30 happens at 00:30 UTC in summer time and again at 01:30 UTC after it.
    const DateTime first = DateTime::FromParts(2027, 10, 31, 0, 30, 0, 0, DateTimeKind::Utc);
    const DateTime second = first.AddHours(1);
    // Both values have equal ticks, so the ticks alone cannot tell which 02:30 is meant. The
    // checks below need the value itself to keep that difference.
    const DateTime a = first.ToLocalTime(), b = second.ToLocalTime();
    EXPECT_EQ(a.ticks, b.ticks) << "the same reading of the clock";
    EXPECT_EQ(a.ToUniversalTime().ticks, first.ticks);
    EXPECT_EQ(b.ToUniversalTime().ticks, second.ticks);
    EXPECT_EQ(a.ToIsoString(), "2027-10-31T02:30:00+02:00");
    EXPECT_EQ(b.ToIsoString(), "2027-10-31T02:30:00+01:00");
    // Here the offset in the text tells the two apart: 02:30 at +01:00 is 01:30 UTC, the second
    // instant.
    EXPECT_EQ(DateTime::ParseIso(b.ToIsoString())->ToUniversalTime().ticks, second.ticks);
    if (old)
        setenv("TZ", saved.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}

TEST(DateTime, IsoText) {
    ZoneScope zone(-(9 * 3600 + 30 * 60));
    struct Case {
        DateTime value;
        const char* text{};
    };
    // The kind decides the ending: nothing for Unspecified, "Z" for Utc, the offset for Local. The
    // fraction drops its trailing zeros, so 100 ms is ".1" and a single tick needs all seven
    // digits.
    const Case cases[] = {
        {DateTime::Zero(), "0001-01-01T00:00:00"},
        {DateTime{DateTime::FromParts(2026, 12, 23, 6, 45, 12).ticks + 1, DateTimeKind::Utc},
         "2026-12-23T06:45:12.0000001Z"},
        {DateTime::FromParts(2026, 12, 23, 6, 45, 12, 100, DateTimeKind::Local),
         "2026-12-23T06:45:12.1-09:30"},
        {DateTime{DateTime::MaxTicks, DateTimeKind::Unspecified}, "9999-12-31T23:59:59.9999999"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.value.ToIsoString(), c.text);
        const auto back = DateTime::ParseIso(c.text);
        ASSERT_TRUE(back.has_value()) << c.text;
        EXPECT_EQ(back->ticks, c.value.ticks) << c.text;
        // Checked apart from the ticks, since DateTime's own comparison ignores the kind.
        EXPECT_EQ(back->kind, c.value.kind) << c.text;
    }
    // Another offset is converted to this zone; a date alone is midnight.
    const auto other = DateTime::ParseIso("2026-12-23T06:45:12+01:00");
    ASSERT_TRUE(other.has_value());
    EXPECT_EQ(other->kind, DateTimeKind::Local);
    // 06:45 at +01:00 is 05:45 UTC, and 9 h 30 min less is 20:15 on the day before.
    EXPECT_EQ(other->Hour(), 20);
    EXPECT_EQ(other->Minute(), 15);
    EXPECT_EQ(other->Day(), 22);
    EXPECT_EQ(DateTime::ParseIso("2026-12-23")->ticks, DateTime::FromParts(2026, 12, 23).ticks);
    // The zero date written as local east of UTC clamps instead of leaving the calendar.
    EXPECT_EQ(DateTime::ParseIso("0001-01-01T00:00:00+05:00")->ticks, 0);
    // Among these are dates outside the calendar, missing seconds, a point without digits, eight
    // decimals where seven are the limit, an incomplete offset and text after the "Z".
    for (const char* bad :
         {"", "2026-13-01T00:00:00", "2026-02-30T00:00:00", "2026-12-23T06:45", "2026-12-23T06:45:12.",
          "2026-12-23T06:45:12.12345678", "2026-12-23T06:45:12+1", "2026-12-23T06:45:12Zx", "yesterday"}) {
        EXPECT_FALSE(DateTime::ParseIso(bad).has_value()) << bad;
    }
}

}  // namespace
