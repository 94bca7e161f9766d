// The day's kill count as a won fight reports it to the backend; off until the backend login lands.
#pragma once

class KillSubmission {
  public:
    // Name of the daily kill statistic on the backend.
    static constexpr const char* kStatistic = "MonsterKilled";

    // Submits `todayMonsterKilled` as "MonsterKilled" when the device is connected and the backend
    // is logged in (GameHooks::isLoggedIn, unset: not logged in); nothing is queued otherwise.
    // Returns whether it was sent.
    static bool SubmitDailyKills(int todayMonsterKilled);
};
