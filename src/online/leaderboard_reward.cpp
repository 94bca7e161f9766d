// Milestone entries and their panel.
#include "online/leaderboard_reward.h"

#include <memory>

#include "engine/log.h"
#include "engine/node.h"
#include "engine/runtime.h"
#include "state/player.h"
#include "state/wallet.h"

void LeaderboardReward::OnShow() {
    if (reqLabel) reqLabel->SetParameter("VALUE", std::to_string(MonsterKillToUnlock));
    if (rewardLabel && !rewards.empty())
        rewardLabel->SetParameter("VALUE", std::to_string(rewards.front().goldRew));
    unlocked();
}

void LeaderboardReward::unlock() {
    // Reaching the number exactly is enough: with 100 needed, 99 kills return here and 100 go on.
    if (Player::MonstersKilled < MonsterKillToUnlock) {
        engine::Log::Debug("Za mało killi");
        return;
    }
    // A claimed milestone is never paid again, whatever a second press or a stale button does.
    if (!Player::UnlockedLeaderboard_MonsterKiller_Reward)
        Player::UnlockedLeaderboard_MonsterKiller_Reward = NewSet<std::string>();
    // The insert is both the test and the record: it returns false when the id is already in the
    // set, and a new id is stored before any reward is paid.
    if (!Player::UnlockedLeaderboard_MonsterKiller_Reward->insert(id)) return;
    for (const LeaderReward& r : rewards) claimReward(r.typ, r);
    unlocked();
}

// Refreshes the view from the claimed set without changing the player's data. An unset set counts
// as nothing claimed. The chest picture is switched to the opened one but not back.
void LeaderboardReward::unlocked() {
    const auto& claimed = Player::UnlockedLeaderboard_MonsterKiller_Reward;
    const bool done = claimed && claimed->contains(id);
    if (done && chest) chest->picture = unlockedChest;
    if (claimButton) claimButton->interactable = !done && Player::MonstersKilled >= MonsterKillToUnlock;
}

// Pays one reward without checking kills or earlier claims; `unlock` does both, so a direct call
// pays again each time.
void LeaderboardReward::claimReward(LeaderReward::type type, const LeaderReward& reward) {
    switch (type) {
        case LeaderReward::type::gold:
            Player::PlayerGold = Wallet::Add(Player::PlayerGold, reward.goldRew);
            break;
        case LeaderReward::type::silver:
            Player::PlayerSilver = Wallet::Add(Player::PlayerSilver, reward.silverRew);
            break;
        case LeaderReward::type::parameter:
            Player::Attack = Wallet::Add(Player::Attack, reward.attackRew);
            Player::Speed = Wallet::Add(Player::Speed, reward.speedRew);
            Player::Defense = Wallet::Add(Player::Defense, reward.defenseRew);
            Player::Health = Wallet::Add(Player::Health, reward.healthRew);
            break;
        case LeaderReward::type::item:
            if (!Player::Inventory) Player::Inventory = NewList<Ref<InventoryItem>>();
            // The inventory gets its own copy, so later changes to the player's item do not reach
            // the milestone's definition.
            Player::Inventory->push_back(std::make_shared<InventoryItem>(reward.item));
            break;
    }
}

// Entries are refreshed without a null test, so `rewards` must hold valid pointers.
void LeaderboardRewardManager::OnShow() {
    if (currentCounter) currentCounter->SetParameter("VALUE", std::to_string(Player::MonstersKilled));
    for (LeaderboardReward* r : rewards) r->OnShow();
}
