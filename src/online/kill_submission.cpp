// Daily kill statistic submission, guarded by the connectivity test and the login flag.
#include "online/kill_submission.h"

#include "engine/runtime.h"
#include "state/internet_checker.h"
#include "ui/game_hooks.h"

bool KillSubmission::SubmitDailyKills(int todayMonsterKilled) {
    // The connectivity test comes first so that an offline device logs its line even when the
    // backend was never logged in.
    if (!InternetChecker::isInternetConnected()) return false;
    if (!engine::Runtime::HasCurrent()) return false;
    const GameHooks& hooks = GameHooks::Running();
    if (!hooks.isLoggedIn || !hooks.isLoggedIn()) return false;
    if (!hooks.submitScore) return false;
    hooks.submitScore(todayMonsterKilled, kStatistic);
    return true;
}
