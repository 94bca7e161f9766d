// Calendar date-time value in 100 ns ticks with a kind, and the time zone used for local time.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

enum class DateTimeKind { Unspecified = 0, Utc = 1, Local = 2 };

// Length of time in 100 ns ticks.
struct TimeSpan {
    int64_t ticks = 0;

    static constexpr int64_t TicksPerMillisecond = 10'000;
    static constexpr int64_t TicksPerSecond = 10'000'000;
    static constexpr int64_t TicksPerMinute = 60 * TicksPerSecond;
    static constexpr int64_t TicksPerHour = 60 * TicksPerMinute;
    static constexpr int64_t TicksPerDay = 24 * TicksPerHour;

    static TimeSpan FromSeconds(double seconds);
    static TimeSpan FromTicks(int64_t t) { return TimeSpan{t}; }

    double TotalSeconds() const { return static_cast<double>(ticks) / TicksPerSecond; }
    double TotalMinutes() const { return static_cast<double>(ticks) / TicksPerMinute; }
    double TotalHours() const { return static_cast<double>(ticks) / TicksPerHour; }
    double TotalDays() const { return static_cast<double>(ticks) / TicksPerDay; }
    double TotalMilliseconds() const { return static_cast<double>(ticks) / TicksPerMillisecond; }

    // Components, truncated toward zero as the platform does (negative spans give negatives).
    int Days() const { return static_cast<int>(ticks / TicksPerDay); }
    int Hours() const { return static_cast<int>((ticks / TicksPerHour) % 24); }
    int Minutes() const { return static_cast<int>((ticks / TicksPerMinute) % 60); }
    int Seconds() const { return static_cast<int>((ticks / TicksPerSecond) % 60); }

    auto operator<=>(const TimeSpan&) const = default;
    TimeSpan operator+(TimeSpan o) const { return TimeSpan{ticks + o.ticks}; }
    TimeSpan operator-(TimeSpan o) const { return TimeSpan{ticks - o.ticks}; }
    TimeSpan operator-() const { return TimeSpan{-ticks}; }
};

// Offsets of the device's zone. Local-time conversions go through the current provider so
// tests can pin a zone.
class TimeZoneProvider {
  public:
    virtual ~TimeZoneProvider();
    // Offset from UTC (local = utc + offset) in effect at the given UTC instant.
    virtual int64_t OffsetSecondsForUtc(int64_t utcTicks) const = 0;
    // Offset in effect at the given local wall-clock time.
    virtual int64_t OffsetSecondsForLocal(int64_t localTicks) const = 0;
};

// The process's zone through the C library (honours TZ).
class SystemTimeZone final : public TimeZoneProvider {
  public:
    int64_t OffsetSecondsForUtc(int64_t utcTicks) const override;
    int64_t OffsetSecondsForLocal(int64_t localTicks) const override;
};

class FixedOffsetTimeZone final : public TimeZoneProvider {
  public:
    explicit FixedOffsetTimeZone(int64_t offsetSeconds) : offset_(offsetSeconds) {}
    int64_t OffsetSecondsForUtc(int64_t) const override { return offset_; }
    int64_t OffsetSecondsForLocal(int64_t) const override { return offset_; }

  private:
    int64_t offset_;
};

// Null restores the system zone. The save writer formats local dates on its own thread, so a
// caller holds the zone it got while a test replaces it.
void SetTimeZone(std::shared_ptr<TimeZoneProvider> zone);
std::shared_ptr<const TimeZoneProvider> CurrentTimeZone();

// Date and time of day in ticks since 0001-01-01T00:00:00, with a kind. Like the platform's
// value type: comparisons and subtraction look at ticks only and ignore the kind.
struct DateTime {
    static constexpr int32_t kNoOffset = INT32_MIN;

    int64_t ticks = 0;
    DateTimeKind kind = DateTimeKind::Unspecified;
    // For a local value taken from an instant (LocalNow, ToLocalTime, ParseIso of a text with an
    // offset): the zone's offset from UTC at that instant, in seconds. It keeps the two readings of
    // a local time in the hour that repeats when summer time ends apart. kNoOffset otherwise, and
    // after any arithmetic: the zone's offset for the local time is taken then.
    int32_t offsetSeconds = kNoOffset;

    static constexpr int64_t MaxTicks = 3'155'378'975'999'999'999;  // 9999-12-31T23:59:59.9999999
    static constexpr int64_t UnixEpochTicks = 621'355'968'000'000'000;

    // Throws std::out_of_range outside 0001-01-01 .. 9999-12-31 or for an invalid date.
    static DateTime FromParts(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                              int millisecond = 0, DateTimeKind kind = DateTimeKind::Unspecified);
    static DateTime FromTicks(int64_t ticks, DateTimeKind kind = DateTimeKind::Unspecified);
    static DateTime FromUnixMillisecondsUtc(int64_t ms);
    // The zero date 0001-01-01T00:00:00, unspecified kind (the default value).
    static DateTime Zero() { return DateTime{}; }

    // Milliseconds since 1970-01-01T00:00:00Z, rounded down; expects a UTC value.
    int64_t ToUnixMilliseconds() const;

    // The Add operations round the amount to whole milliseconds, as the platform does, and throw
    // std::out_of_range when the result leaves the calendar range.
    DateTime AddTicks(int64_t t) const;
    DateTime AddMilliseconds(double ms) const;
    DateTime AddSeconds(double s) const;
    DateTime AddMinutes(double m) const;
    DateTime AddHours(double h) const;
    DateTime AddDays(double d) const;
    DateTime Add(TimeSpan span) const { return AddTicks(span.ticks); }

    // Midnight of the same day, same kind.
    DateTime Date() const;
    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const;
    int Minute() const;
    int Second() const;
    int Millisecond() const;
    int DayOfYear() const;
    // 0 = Sunday .. 6 = Saturday.
    int DayOfWeek() const;
    TimeSpan TimeOfDay() const { return TimeSpan{ticks % TimeSpan::TicksPerDay}; }

    // A UTC value is returned as it is; local and unspecified values are taken as local time (at
    // their own offset when they carry one).
    DateTime ToUniversalTime() const;
    // A local value is returned as it is; UTC and unspecified values are taken as UTC.
    DateTime ToLocalTime() const;

    // "yyyy-MM-ddTHH:mm:ss" + up to seven fraction digits (trailing zeros dropped) + the kind:
    // "+hh:mm" offset of the current zone for local, "Z" for UTC, nothing for unspecified.
    std::string ToIsoString() const;
    // Reads that form (fraction 1-7 digits; "Z", "+hh:mm", "+hhmm", "+hh" or nothing; a date
    // alone is midnight). An offset gives a local time in the current zone, "Z" a UTC time,
    // nothing an unspecified time. Nullopt for anything else.
    static std::optional<DateTime> ParseIso(std::string_view s);

    bool operator==(const DateTime& o) const { return ticks == o.ticks; }
    auto operator<=>(const DateTime& o) const { return ticks <=> o.ticks; }
    TimeSpan operator-(const DateTime& o) const { return TimeSpan{ticks - o.ticks}; }
    DateTime operator+(TimeSpan s) const { return AddTicks(s.ticks); }
    DateTime operator-(TimeSpan s) const { return AddTicks(-s.ticks); }
};

}  // namespace engine
