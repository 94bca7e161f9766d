// Daily kill statistic submission, guarded by the connectivity test and the login flag.
#include "online/kill_submission.h"

#include "state/internet_checker.h"

bool KillSubmission::SubmitDailyKills(int todayMonsterKilled) {
    // The connectivity test comes first so that an offline device logs its line even when the
    // backend was never logged in.
    if (!InternetChecker::isInternetConnected()) return false;
    if (!isLoggedIn || !isLoggedIn()) return false;
    if (!submitScore) return false;
    submitScore(todayMonsterKilled, kStatistic);
    return true;
}

void KillSubmission::Clear() {
    isLoggedIn = nullptr;
    submitScore = nullptr;
}
