// Special skill purchase with gold.
#include "progression/special_skill.h"

#include <cstdint>
#include <string>

#include "engine/log.h"
#include "engine/runtime.h"
#include "missions/mission_manager.h"
#include "missions/mission_prefab.h"
#include "progression/explorer_skill_view.h"
#include "state/currency_converter.h"
#include "state/player.h"

void SpecialSkill::LevelUpSpecial() {
    if (Player::PlayerGold >= CurrentCost) {
        auto& record = EnsureRecord();
        SkillLevel += 1;
        Player::PlayerGold -= static_cast<std::int32_t>(CurrentCost);
        record.level = SkillLevel;
        // 32-bit arithmetic, wrapping like the stored price's original int.
        record.currentCost =
            static_cast<std::int32_t>(static_cast<std::uint32_t>(record.currentCost) + kCostStep);
        if (explorerSkillView && explorerSkillView->CostLabel)
            explorerSkillView->CostLabel->SetText(CurrencyConverter::CurrencyToString(record.currentCost));
        SetNewCostAndBookLevel(record.isFirstLoad);
        if (SkillID == "Special_Skill_2") ResetMissionExpRewards();
        return;
    }
    engine::Log::Debug("Za malo kasy");
}

void SpecialSkill::ResetMissionExpRewards() {
    if (!engine::Runtime::HasCurrent()) return;
    // The missions panel may be hidden; its manager is looked up among inactive nodes too.
    auto* missions = engine::Runtime::Current().root().FindInChildren<MissionManager>();
    if (!missions) return;
    for (auto* entry : missions->CurrentMission)
        if (entry && entry->node() && !entry->node()->destroyed()) entry->newExpRewardCalculation = false;
}
