// Skills manager: record creation and the level-up buttons.
#include "progression/explorer_skill_manager.h"

#include <memory>
#include <string>

#include "engine/log.h"
#include "progression/explorer_skill.h"
#include "progression/explorer_skill_view.h"
#include "state/player.h"

void ExplorerSkillManager::Start() {
    EnsureRecords();
    CheckCost();
}

void ExplorerSkillManager::CheckCost() {
    for (auto* skill : SkillsAvaiable) {
        if (!skill || !skill->explorerSkillView || !skill->explorerSkillView->LevelUpButton) continue;
        const std::int64_t bank = skill->isSpecial ? Player::PlayerGold : Player::PlayerCurrentExp;
        const bool maxed = skill->isMaxed();
        skill->ShowMaxed(maxed);
        skill->explorerSkillView->LevelUpButton->interactable =
            !maxed && !skill->isLocked() && bank >= skill->CurrentCost;
    }
}

void ExplorerSkillManager::RefreshLevel() {
    for (auto* skill : SkillsAvaiable)
        if (skill) skill->SetNewCostAndBookLevel(false);
}

void ExplorerSkillManager::EnsureRecords() {
    for (auto* skill : SkillsAvaiable)
        if (skill) skill->SetUp();
    // A key without an entry (a content file that lost one) still gets its record, so that no
    // formula meets a missing skill; an entry added later applies it as a new record.
    for (const char* key : SkillKeys) {
        if (Player::ExplorerSkillDatabase->contains(key)) continue;
        engine::Log::Warning(std::string("no skill entry for \"") + key + "\"; its record starts empty");
        (*Player::ExplorerSkillDatabase)[key] = std::make_shared<ExplorerSkillPlayerData>();
    }
}
