/*
 * Routes scores and board requests between the service and the device's local game services. A
 * score goes to the local object first, whatever the sign-in state, then to the service if a
 * client is available. A board request returns at once and its rows reach `showRows` in a later
 * answer; without a client or `showRows`, or after a failed call, the local object shows the board
 * instead.
 */
#include "online/platform_leaderboards.h"

#include <algorithm>
#include <limits>

#include "engine/log.h"
#include "online/play_fab_log_in.h"

void PlatformLeaderboards::ReportScore(const std::string& leaderboardId, std::int64_t score) {
    if (local_) local_->ReportScore(leaderboardId, score);
    if (leaderboardId.empty() || !PlayFabLogIn::isPlayFabLoggedIn) return;
    auto* client = PlayFabLogIn::SignedInClient("report_platform_score");
    if (!client) return;
    // The service takes a 32-bit value, so the score is clamped before the cast: 3000000000 is
    // sent as 2147483647 and -5 as 0.
    const auto value = static_cast<std::int32_t>(
        std::clamp<std::int64_t>(score, 0, std::numeric_limits<std::int32_t>::max()));
    client->report_platform_score(
        {leaderboardId, value}, PlayFabLogIn::Reached<online::ReportPlatformScoreResult>([](const auto&) {}),
        PlayFabLogIn::Failed([leaderboardId](const online::BackendError& e) {
            engine::Log::Debug("platform leaderboard " + leaderboardId + " not reported: " + e.message);
        }));
}

void PlatformLeaderboards::ShowLeaderboard(const std::string& leaderboardId) {
    auto* client = leaderboardId.empty() || !PlayFabLogIn::isPlayFabLoggedIn
                       ? nullptr
                       : PlayFabLogIn::SignedInClient("get_platform_leaderboard");
    if (!client || !showRows) {
        if (local_) local_->ShowLeaderboard(leaderboardId);
        return;
    }
    // The answer may come after the game left the screen or was rebuilt: it finds this object only
    // while the platform still holds it.
    std::weak_ptr<PlatformLeaderboards> self = weak_from_this();
    client->get_platform_leaderboard(
        {leaderboardId, 0, kRows},
        PlayFabLogIn::Reached<online::GetPlatformLeaderboardResult>(
            [self, leaderboardId](const online::GetPlatformLeaderboardResult& r) {
                auto me = self.lock();
                if (!me || !me->showRows) return;
                // The sign-in is looked up again when the answer arrives, as it may be gone by
                // then; the own identifier is then empty.
                const auto* login = PlayFabLogIn::Running();
                me->showRows(leaderboardId, r.leaderboard, login ? login->PlayerId() : std::string());
            }),
        PlayFabLogIn::Failed([self, leaderboardId](const online::BackendError&) {
            if (auto me = self.lock(); me && me->local_) me->local_->ShowLeaderboard(leaderboardId);
        }));
}
