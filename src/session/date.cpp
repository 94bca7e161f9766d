// Network time and the daily score check.
#include "session/date.h"

#include <array>
#include <cstdio>
#include <cstring>

#include "engine/clock.h"
#include "engine/platform.h"
#include "engine/runtime.h"
#include "online/leaderbord_reward.h"
#include "online/play_fab_log_in.h"
#include "online/playfab_leaderboard_manager.h"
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
    // The first sign-in of the run sends the finished day itself; resetting the count before it
    // answers would lose that day's fame.
    if (auto* login = PlayFabLogIn::Running(); login && login->state() == PlayFabLogIn::State::SigningIn)
        return;
    const auto today = engine::UtcNow().Date();
    // The stored day may come back from the save as a local time: compare UTC days.
    if (Player::todayMonsterKilledDay.ToUniversalTime().Date().ticks < today.ticks) {
        // The fame of the day that ended (not of 0 kills, which would drop it) goes to "Best
        // Players"; before the sign-in it cannot be sent and the day starts over all the same.
        if (auto* reward = engine::Runtime::Current().FindObjectOfType<LeaderbordReward>();
            reward && Player::todayMonsterKilled > 0)
            PlayfabLeaderboardManager::SubmitScore(reward->calculateFameReward(Player::todayMonsterKilled),
                                                   LeaderbordReward::kFameStatistic);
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
