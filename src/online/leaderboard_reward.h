// The kill milestones: one-time rewards for the monsters killed in all, claimed once per save.
#pragma once

#include <string>
#include <vector>

#include "engine/button.h"
#include "engine/image.h"
#include "engine/label.h"
#include "online/leaderboard_content.h"

// One milestone entry of the panel.
class LeaderboardReward : public engine::Component {
  public:
    void OnShow();
    // The claim button: pays every reward once the kills are reached.
    void unlock();
    void unlocked();
    void claimReward(LeaderReward::type type, const LeaderReward& reward);
    void setReward(const LeaderReward& reward) { rewards.push_back(reward); }

    int64_t MonsterKillToUnlock = 0;
    std::string id;
    std::vector<LeaderReward> rewards;
    engine::Image* chest = nullptr;
    std::string unlockedChest;  // picture of the opened chest
    engine::Button* claimButton = nullptr;
    engine::Label* reqLabel = nullptr;
    engine::Label* rewardLabel = nullptr;  // "VALUE"

    std::string kindName() const override { return "LeaderboardReward"; }
};

// The milestone panel: the kill counter and its entries.
class LeaderboardRewardManager : public engine::Component {
  public:
    void OnShow();

    engine::Label* currentCounter = nullptr;  // "VALUE"
    std::vector<LeaderboardReward*> rewards;

    std::string kindName() const override { return "LeaderboardRewardManager"; }
};
