// The day's kill count as a won fight reports it to the backend; off until the backend login lands.
#pragma once

#include <functional>
#include <string>

class KillSubmission {
  public:
    // Name of the daily kill statistic on the backend.
    static constexpr const char* kStatistic = "MonsterKilled";

    // The backend login flag (PlayFabLogIn.isPlayFabLoggedIn). Unset means not logged in.
    static inline std::function<bool()> isLoggedIn;
    // Sends one statistic value (PlayfabLeaderboardManager.SubmitScore). Unset sends nothing.
    static inline std::function<void(int playerScore, const std::string& LeaderboardName)> submitScore;

    // Submits `todayMonsterKilled` as "MonsterKilled" when the device is connected and the backend
    // is logged in; nothing is queued otherwise. Returns whether it was sent.
    static bool SubmitDailyKills(int todayMonsterKilled);
    static void Clear();
};
