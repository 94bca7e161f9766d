// Content of the online boards: the daily fame tiers, the names shown for players without a
// portrait, and the kill milestones with their rewards (content/leaderboards.json).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "state/records.h"

// One tier of the day's fame: reaching `MonsterKillReq` kills today earns `Reward` points.
struct FameData {
    int32_t MonsterKillReq = 0;
    int32_t Reward = 0;
};

// One reward of a milestone.
struct LeaderReward {
    enum class type : int { gold = 0, silver = 1, parameter = 2, item = 3 };
    type typ = type::gold;
    int32_t goldRew = 0, silverRew = 0, healthRew = 0, speedRew = 0, attackRew = 0, defenseRew = 0;
    InventoryItem item;
};

// One milestone: its key in the claimed set, the kills it needs and what it pays.
struct MilestoneData {
    std::string id;
    int64_t MonsterKillToUnlock = 0;
    std::vector<LeaderReward> rewards;
};

struct LeaderboardContent {
    std::vector<FameData> FameRewardList;
    std::vector<std::string> PlayerBots;  // at least 20
    std::vector<MilestoneData> Milestones;

    // Empty when the file is sound; otherwise the file, the entry and the fault.
    std::string Load(const std::string& file);
};
