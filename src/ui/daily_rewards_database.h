// The daily reward list of the content (content/daily_rewards.json), in day order.
#pragma once

#include <string>
#include <vector>

struct DailyRewardData {
    enum class Type { Gold = 0, Silver = 1 };
    Type type = Type::Silver;  // not consulted: every daily reward pays silver
    int value = 0;
};

struct DailyRewardsDatabase {
    std::vector<DailyRewardData> Missions;

    // Reads the file; returns the fault naming the file and the entry, or empty.
    std::string Load(const std::string& file);
};
