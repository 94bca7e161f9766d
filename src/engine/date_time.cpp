// Calendar arithmetic, zone conversion and ISO text of DateTime.
#include "engine/date_time.h"

#include <cmath>
#include <ctime>
#include <mutex>
#include <stdexcept>

namespace engine {

namespace {

// Converts between a tick count from 0001-01-01, calendar fields, UTC or local time, and ISO text.
// Dates go through day numbers counted from 1970, which kDaysTo1970 shifts to the start of the
// ticks; the time of day is plain division, which relies on ticks not being negative. Conversions
// between UTC and local time ask the provider in ZoneSlot, guarded by ZoneMutex, unless a local
// value carries its own offset. FromParts, FromTicks and the Add operations throw outside the
// calendar range, while zone conversions clamp.
constexpr int64_t kDaysTo1970 = 719'162;  // days from 0001-01-01 to 1970-01-01

std::mutex& ZoneMutex() {
    static std::mutex m;
    return m;
}

// Built on first use, so code running during static initialisation can already ask for the zone.
// Use the reference only while holding ZoneMutex.
std::shared_ptr<TimeZoneProvider>& ZoneSlot() {
    static std::shared_ptr<TimeZoneProvider> zone = std::make_shared<SystemTimeZone>();
    return zone;
}

// Plain division cuts toward zero, which would put instants before 1970 a unit too late: -1 / 10
// gives 0 there and -1 here.
int64_t FloorDiv(int64_t a, int64_t b) {
    int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's algorithm).
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
    // The year is taken to start in March, so a leap day falls at its very end and shifts no other
    // month; January and February count toward the year before.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = static_cast<unsigned>(y - era * 400);
    // With March as month 0, (153 * n + 2) / 5 gives the days before month n: 0, 31 and 61 for
    // March, April and May.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // An era is 400 years of 146097 days in all, and 719468 is the day number of 1970-01-01
    // counted from 0000-03-01: era 4 and doe 135080 give 584388 + 135080 - 719468 = 0.
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

struct Civil {
    int year;
    int month;
    int day;
};

Civil CivilFromDays(int64_t z) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const auto doe = static_cast<unsigned>(z - era * 146097);
    // Takes out the leap days so far, so that dividing by 365 gives the year of the era. For
    // 1970-01-01 doe is 135080, and (135080 - 92 + 3 - 0) / 365 = 369, hence y = 1969.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t y = static_cast<int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    // January and February have mp 10 and 11 and belong to the next calendar year, so 1969 becomes
    // 1970 in the example above.
    return Civil{static_cast<int>(y + (m <= 2)), static_cast<int>(m), static_cast<int>(d)};
}

Civil CivilOf(int64_t ticks) {
    return CivilFromDays(ticks / TimeSpan::TicksPerDay - kDaysTo1970);
}

bool IsLeap(int y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

int DaysInMonth(int y, int m) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && IsLeap(y) ? 29 : kDays[m - 1];
}

int64_t Clamp(int64_t ticks) {
    if (ticks < 0) return 0;
    if (ticks > DateTime::MaxTicks) return DateTime::MaxTicks;
    return ticks;
}

DateTime AddScaled(const DateTime& dt, double value, int64_t millisPerUnit) {
    // Rounded to whole milliseconds, like the platform's Add operations.
    const double ms = value * static_cast<double>(millisPerUnit) + (value >= 0 ? 0.5 : -0.5);
    constexpr auto kMaxMillis = static_cast<double>(DateTime::MaxTicks / TimeSpan::TicksPerMillisecond);
    // Written as a negated range test so that NaN, which fails both comparisons, is refused before
    // the cast.
    if (!(ms > -kMaxMillis && ms < kMaxMillis)) throw std::out_of_range("DateTime addition out of range");
    return dt.AddTicks(static_cast<int64_t>(ms) * TimeSpan::TicksPerMillisecond);
}

void Append2(std::string& out, int v) {
    out.push_back(static_cast<char>('0' + v / 10 % 10));
    out.push_back(static_cast<char>('0' + v % 10));
}

bool ReadDigits(std::string_view s, size_t& pos, int count, int& value) {
    if (pos + count > s.size()) return false;
    value = 0;
    for (int i = 0; i < count; ++i) {
        const char c = s[pos + i];
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    pos += count;
    return true;
}

bool Expect(std::string_view s, size_t& pos, char c) {
    if (pos >= s.size() || s[pos] != c) return false;
    ++pos;
    return true;
}

}  // namespace

TimeZoneProvider::~TimeZoneProvider() = default;

int64_t SystemTimeZone::OffsetSecondsForUtc(int64_t utcTicks) const {
    const auto t =
        static_cast<time_t>(FloorDiv(utcTicks - DateTime::UnixEpochTicks, TimeSpan::TicksPerSecond));
    std::tm tm{};
    if (localtime_r(&t, &tm) == nullptr) return 0;
    return tm.tm_gmtoff;
}

// Finds the instant whose local reading is this wall clock: the ticks are split into fields as if
// they were UTC, mktime reads those fields as local time, and the difference is the offset. In a
// zone two hours ahead, 12:00 becomes the instant 10:00Z, which gives 7200.
int64_t SystemTimeZone::OffsetSecondsForLocal(int64_t localTicks) const {
    const int64_t localSeconds = FloorDiv(localTicks - DateTime::UnixEpochTicks, TimeSpan::TicksPerSecond);
    const auto asUtc = static_cast<time_t>(localSeconds);
    std::tm tm{};
    if (gmtime_r(&asUtc, &tm) == nullptr) return 0;
    // gmtime_r sets this to 0, which would make mktime read summer dates as standard time; -1 lets
    // it decide by the zone's rules.
    tm.tm_isdst = -1;
    const time_t t = mktime(&tm);
    if (t == static_cast<time_t>(-1)) return 0;
    return localSeconds - static_cast<int64_t>(t);
}

void SetTimeZone(std::shared_ptr<TimeZoneProvider> zone) {
    std::lock_guard<std::mutex> lock(ZoneMutex());
    ZoneSlot() = zone ? std::move(zone) : std::make_shared<SystemTimeZone>();
}

std::shared_ptr<const TimeZoneProvider> CurrentTimeZone() {
    std::lock_guard<std::mutex> lock(ZoneMutex());
    return ZoneSlot();
}

TimeSpan TimeSpan::FromSeconds(double seconds) {
    const double ms = seconds * 1000.0 + (seconds >= 0 ? 0.5 : -0.5);
    return TimeSpan{static_cast<int64_t>(ms) * TicksPerMillisecond};
}

DateTime DateTime::FromParts(int year, int month, int day, int hour, int minute, int second, int millisecond,
                             DateTimeKind kind) {
    // The month is tested before DaysInMonth uses it as a table index, so the order of these tests
    // matters.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month) ||
        hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || millisecond < 0 ||
        millisecond > 999) {
        throw std::out_of_range("invalid date or time");
    }
    const int64_t days =
        DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) + kDaysTo1970;
    const int64_t ticks = days * TimeSpan::TicksPerDay + hour * TimeSpan::TicksPerHour +
                          minute * TimeSpan::TicksPerMinute + second * TimeSpan::TicksPerSecond +
                          millisecond * TimeSpan::TicksPerMillisecond;
    return DateTime{ticks, kind};
}

DateTime DateTime::FromTicks(int64_t ticks, DateTimeKind kind) {
    if (ticks < 0 || ticks > MaxTicks) throw std::out_of_range("ticks out of range");
    return DateTime{ticks, kind};
}

DateTime DateTime::FromUnixMillisecondsUtc(int64_t ms) {
    return FromTicks(UnixEpochTicks + ms * TimeSpan::TicksPerMillisecond, DateTimeKind::Utc);
}

int64_t DateTime::ToUnixMilliseconds() const {
    return FloorDiv(ticks - UnixEpochTicks, TimeSpan::TicksPerMillisecond);
}

DateTime DateTime::AddTicks(int64_t t) const {
    // Compares with the room left instead of the sum, which could overflow. The result carries no
    // offsetSeconds, as the zone's offset may differ at the new time.
    if ((t > 0 && ticks > MaxTicks - t) || (t < 0 && ticks < -t))
        throw std::out_of_range("DateTime addition out of range");
    return DateTime{ticks + t, kind};
}

DateTime DateTime::AddMilliseconds(double ms) const {
    return AddScaled(*this, ms, 1);
}
DateTime DateTime::AddSeconds(double s) const {
    return AddScaled(*this, s, 1000);
}
DateTime DateTime::AddMinutes(double m) const {
    return AddScaled(*this, m, 60'000);
}
DateTime DateTime::AddHours(double h) const {
    return AddScaled(*this, h, 3'600'000);
}
DateTime DateTime::AddDays(double d) const {
    return AddScaled(*this, d, 86'400'000);
}

DateTime DateTime::Date() const {
    return DateTime{ticks - ticks % TimeSpan::TicksPerDay, kind};
}
int DateTime::Year() const {
    return CivilOf(ticks).year;
}
int DateTime::Month() const {
    return CivilOf(ticks).month;
}
int DateTime::Day() const {
    return CivilOf(ticks).day;
}
int DateTime::Hour() const {
    return static_cast<int>(ticks / TimeSpan::TicksPerHour % 24);
}
int DateTime::Minute() const {
    return static_cast<int>(ticks / TimeSpan::TicksPerMinute % 60);
}
int DateTime::Second() const {
    return static_cast<int>(ticks / TimeSpan::TicksPerSecond % 60);
}
int DateTime::Millisecond() const {
    return static_cast<int>(ticks / TimeSpan::TicksPerMillisecond % 1000);
}

int DateTime::DayOfYear() const {
    const Civil c = CivilOf(ticks);
    const int64_t jan1 = DaysFromCivil(c.year, 1, 1) + kDaysTo1970;
    return static_cast<int>(ticks / TimeSpan::TicksPerDay - jan1) + 1;
}

// Day 0 gives 1; 1970-01-01 is day 719162, and 719163 % 7 = 4, a Thursday.
int DateTime::DayOfWeek() const {
    // 0001-01-01 was a Monday.
    return static_cast<int>((ticks / TimeSpan::TicksPerDay + 1) % 7);
}

namespace {

int64_t OffsetOfLocal(const DateTime& local) {
    // A carried offset wins over the zone, which could pick the other reading of an hour that
    // occurs twice.
    if (local.kind == DateTimeKind::Local && local.offsetSeconds != DateTime::kNoOffset)
        return local.offsetSeconds;
    return CurrentTimeZone()->OffsetSecondsForLocal(local.ticks);
}

}  // namespace

DateTime DateTime::ToUniversalTime() const {
    if (kind == DateTimeKind::Utc) return *this;
    // Near the calendar's ends the shift can leave the range: 0001-01-01T01:00 in a zone two hours
    // ahead would be negative, and becomes tick 0.
    return DateTime{Clamp(ticks - OffsetOfLocal(*this) * TimeSpan::TicksPerSecond), DateTimeKind::Utc};
}

DateTime DateTime::ToLocalTime() const {
    if (kind == DateTimeKind::Local) return *this;
    const int64_t offset = CurrentTimeZone()->OffsetSecondsForUtc(ticks);
    return DateTime{Clamp(ticks + offset * TimeSpan::TicksPerSecond), DateTimeKind::Local,
                    static_cast<int32_t>(offset)};
}

std::string DateTime::ToIsoString() const {
    const Civil c = CivilOf(ticks);
    std::string out;
    out.reserve(33);
    Append2(out, c.year / 100);
    Append2(out, c.year % 100);
    out.push_back('-');
    Append2(out, c.month);
    out.push_back('-');
    Append2(out, c.day);
    out.push_back('T');
    Append2(out, Hour());
    out.push_back(':');
    Append2(out, Minute());
    out.push_back(':');
    Append2(out, Second());
    int fraction = static_cast<int>(ticks % TimeSpan::TicksPerSecond);
    if (fraction != 0) {
        // For 0.05 s the fraction is 500000: five zeros are dropped, leaving 5 with digits at 2,
        // and 2 - 1 = 1 zero is put back in front, which gives ".05".
        int digits = 7;
        while (fraction % 10 == 0) {
            fraction /= 10;
            --digits;
        }
        std::string frac = std::to_string(fraction);
        out.push_back('.');
        out.append(static_cast<size_t>(digits) - frac.size(), '0');
        out += frac;
    }
    if (kind == DateTimeKind::Utc) {
        out.push_back('Z');
    } else if (kind == DateTimeKind::Local) {
        const int64_t offset = OffsetOfLocal(*this);
        // The sign is written apart, as Append2 needs a value that is not negative; -1800 gives
        // "-00:30".
        const int64_t abs = offset < 0 ? -offset : offset;
        out.push_back(offset < 0 ? '-' : '+');
        Append2(out, static_cast<int>(abs / 3600));
        out.push_back(':');
        Append2(out, static_cast<int>(abs / 60 % 60));
    }
    return out;
}

std::optional<DateTime> DateTime::ParseIso(std::string_view s) {
    size_t pos = 0;
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    if (!ReadDigits(s, pos, 4, year) || !Expect(s, pos, '-') || !ReadDigits(s, pos, 2, month) ||
        !Expect(s, pos, '-') || !ReadDigits(s, pos, 2, day)) {
        return std::nullopt;
    }
    int64_t fraction = 0;
    if (pos < s.size()) {
        if (!Expect(s, pos, 'T') || !ReadDigits(s, pos, 2, hour) || !Expect(s, pos, ':') ||
            !ReadDigits(s, pos, 2, minute) || !Expect(s, pos, ':') || !ReadDigits(s, pos, 2, second)) {
            return std::nullopt;
        }
        if (pos < s.size() && s[pos] == '.') {
            ++pos;
            int digits = 0;
            while (pos < s.size() && s[pos] >= '0' && s[pos] <= '9') {
                if (digits == 7) return std::nullopt;
                fraction = fraction * 10 + (s[pos] - '0');
                ++digits;
                ++pos;
            }
            if (digits == 0) return std::nullopt;
            // Scales to ticks: ".05" reads as 5 with two digits, and five more factors of ten give
            // 500000.
            for (; digits < 7; ++digits) fraction *= 10;
        }
    }
    DateTime base;
    try {
        // FromParts makes the range checks that ReadDigits leaves open, such as February 30 or
        // hour 24; its exception becomes nullopt.
        base = FromParts(year, month, day, hour, minute, second, 0, DateTimeKind::Unspecified);
    } catch (const std::out_of_range&) {
        return std::nullopt;
    }
    base.ticks += fraction;
    if (pos == s.size()) return base;
    if (s[pos] == 'Z') {
        if (pos + 1 != s.size()) return std::nullopt;
        base.kind = DateTimeKind::Utc;
        return base;
    }
    if (s[pos] != '+' && s[pos] != '-') return std::nullopt;
    const bool negative = s[pos] == '-';
    ++pos;
    int oh = 0, om = 0;
    if (!ReadDigits(s, pos, 2, oh)) return std::nullopt;
    if (pos < s.size()) {
        if (s[pos] == ':') ++pos;
        if (!ReadDigits(s, pos, 2, om)) return std::nullopt;
    }
    if (pos != s.size() || oh > 23 || om > 59) return std::nullopt;
    const int64_t offset =
        (negative ? -1 : 1) * (oh * TimeSpan::TicksPerHour + om * TimeSpan::TicksPerMinute);
    // Out-of-range instants clamp to the calendar ends, as the reference reader does.
    const int64_t utc = base.ticks - offset;
    if (utc < 0 || utc > MaxTicks) {
        // The offset is added to the unclamped instant, so a text outside the range in UTC can
        // still be exact in local time: 0001-01-01T00:00:00+02:00 lies two hours before the start,
        // yet reads 01:00 in a zone three hours ahead.
        const int64_t local =
            utc + CurrentTimeZone()->OffsetSecondsForLocal(Clamp(utc)) * TimeSpan::TicksPerSecond;
        return DateTime{Clamp(local), DateTimeKind::Local};
    }
    return DateTime{utc, DateTimeKind::Utc}.ToLocalTime();
}

}  // namespace engine
