// Fame tiers and the welcome-back ranking reward.
#include "online/leaderbord_reward.h"

#include <algorithm>

#include "engine/clock.h"
#include "online/play_fab_log_in.h"
#include "online/playfab_leaderboard_manager.h"
#include "state/internet_checker.h"
#include "state/player.h"

namespace {

// A null entry matches no day, which lets the callers read the entry's type after this test.
bool ForToday(const Ref<LeaderboardData>& r, int today) {
    return r && r->RewardData.Day() == today;
}

}  // namespace

// Tiers add up rather than replace each other: with tiers of 10 kills for 1 point and 50 for 3, 60
// kills give 4.
int LeaderbordReward::calculateFameReward(int monstersKilled) {
    currentTodayReward = 0;
    for (const FameData& tier : FameRewardList)
        if (monstersKilled >= tier.MonsterKillReq) currentTodayReward += tier.Reward;
    return currentTodayReward;
}

// Accepts a reward of any type, while GetReward sums just the fame entries.
void LeaderbordReward::Check() {
    isRewardAvaiable = false;
    if (!InternetChecker::isInternetConnected()) return;
    const int today = engine::UtcNow().Day();
    if (Player::LeaderboardData)
        for (const auto& r : *Player::LeaderboardData)
            if (ForToday(r, today)) isRewardAvaiable = true;
}

void LeaderbordReward::GetReward() {
    // Counted afresh each time, so showing the screen twice does not double the sum.
    fameReward = 0;
    const int today = engine::UtcNow().Day();
    if (Player::LeaderboardData)
        for (const auto& r : *Player::LeaderboardData)
            if (ForToday(r, today) && r->type == LeaderboardData::rewardType::fame) fameReward += r->Reward;
}

bool LeaderbordReward::claim() {
    // Sends the sum GetReward left in `fameReward`, so that must run first. If the submission is
    // refused, the sum and the list stay for another try.
    if (!PlayfabLeaderboardManager::SubmitScore(fameReward, kFameStatistic)) return false;
    const int today = engine::UtcNow().Day();
    // Uses the same filter as GetReward, so other reward types and other days stay listed.
    if (Player::LeaderboardData)
        std::erase_if(*Player::LeaderboardData, [today](const Ref<LeaderboardData>& r) {
            return ForToday(r, today) && r->type == LeaderboardData::rewardType::fame;
        });
    fameReward = 0;
    return true;
}
