// The day's fame by tiers of kills, and the ranking reward paid on the welcome-back screen.
#pragma once

#include <vector>

#include "engine/component.h"
#include "online/leaderboard_content.h"

class LeaderbordReward : public engine::Component {
  public:
    // The two statistics of the service.
    static constexpr const char* kDailyStatistic = "MonsterKilled";
    static constexpr const char* kFameStatistic = "Best Players";

    std::vector<FameData> FameRewardList;

    // Fame earned by `monstersKilled` kills in a day: the points of every tier reached.
    int calculateFameReward(int monstersKilled);

    // Welcome back: whether some saved ranking reward is dated this day of the month (UTC) and
    // the device is online; the sum of its fame; sending that sum to "Best Players".
    void Check();
    void GetReward();
    // Returns whether the reward was sent; a sent reward is taken out of the saved list, so it is
    // paid once (not at every return on that day of the month).
    bool claim();

    int currentTodayReward = 0;
    int fameReward = 0;
    bool isRewardAvaiable = false;

    std::string kindName() const override { return "LeaderbordReward"; }
};
