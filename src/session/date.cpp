// Network time and the daily score check.
#include "session/date.h"

#include <array>
#include <cstdio>
#include <cstring>

#include "engine/clock.h"
#include "engine/platform.h"
#include "state/internet_checker.h"
#include "state/player.h"

std::optional<engine::DateTime> Date::ParseHttpDate(const std::string& text) {
    char wd[4] = {}, mon[4] = {};
    int day = 0, year = 0, h = 0, m = 0, s = 0;
    if (std::sscanf(text.c_str(), "%3s, %2d %3s %4d %2d:%2d:%2d GMT", wd, &day, mon, &year, &h, &m, &s) != 7)
        return std::nullopt;
    static constexpr std::array<const char*, 12> months = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                           "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    int month = 0;
    for (int i = 0; i < 12; ++i)
        if (std::strcmp(mon, months[static_cast<std::size_t>(i)]) == 0) month = i + 1;
    if (month == 0) return std::nullopt;
    try {
        return engine::DateTime::FromParts(year, month, day, h, m, s, 0, engine::DateTimeKind::Utc);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::optional<engine::DateTime> Date::GetNetTime() {
    auto& nt = engine::Platform::Instance().networkTime;
    if (!nt) return std::nullopt;
    auto utc = ParseHttpDate(nt->FetchDateHeader());
    if (!utc) return std::nullopt;
    return utc->ToLocalTime();
}

void Date::leaderboardSaver() {
    if (!InternetChecker::isInternetConnected()) return;
    const auto today = engine::UtcNow().Date();
    // The stored day may come back from the save as a local time: compare UTC days.
    if (Player::todayMonsterKilledDay.ToUniversalTime().Date().ticks < today.ticks) {
        // The "Best Players" submission belongs to the leaderboards, which need the backend login.
        Player::todayMonsterKilledDay = engine::UtcNow();
        Player::todayMonsterKilled = 0;
    }
}

engine::Routine Date::checkSendScore() {
    for (;;) {
        leaderboardSaver();
        co_await engine::wait_seconds(1);
    }
}
