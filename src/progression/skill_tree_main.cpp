// Resetting the talent tree.
#include "progression/skill_tree_main.h"

#include "engine/runtime.h"
#include "monetisation/ad_manager.h"
#include "progression/player_skill_manager.h"
#include "state/player.h"
#include "ui/pop_up_manager.h"

// Resets the talent tree for one of two prices and shows the gold price. StartResetTree takes the
// gold at once, or asks for a popup and changes nothing when the purse is short, while
// StartResetTreeWithAd puts the reset into a reward and hands it to the ad manager. Both look up
// the skill manager on first need and keep the pointer.
void SkillTreeMain::StartResetTree() {
    auto& rt = engine::Runtime::Current();
    if (Player::PlayerGold < ResetSkillTreeCost) {
        if (auto* popups = rt.FindObjectOfType<PopUpManager>())
            popups->ShowUniversalPopup("NO_ENOUGH_GOLD", 1);
        return;
    }
    Player::PlayerGold -= ResetSkillTreeCost;
    if (!manager) manager = rt.FindObjectOfType<PlayerSkillManager>();
    if (manager) manager->ResetTalentTree();
}

void SkillTreeMain::StartResetTreeWithAd() {
    if (!adManager) adManager = engine::Runtime::Current().FindObjectOfType<AdManager>();
    if (!adManager) return;
    AdManager::Reward reward;
    // The ad is the price: the gold stays (taking it as well would also sink a poor purse below 0).
    reward.grant = [this] {
        if (!manager) manager = engine::Runtime::Current().FindObjectOfType<PlayerSkillManager>();
        if (manager) manager->ResetTalentTree();
    };
    adManager->ShowRewardedAd(AdManager::AdType::resetSkillTree, "resetSkillTree", *this, std::move(reward));
}

void SkillTreeMain::ShowCost() {
    if (skilltreeReset) skilltreeReset->SetParameter("COST", std::to_string(ResetSkillTreeCost));
}
