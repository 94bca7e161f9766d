// The talent tree: locks by hero level, the reset and the summary.
#include "progression/player_skill_manager.h"

#include "progression/get_player_stats.h"
#include "progression/level_skill.h"
#include "progression/player_skill.h"
#include "state/player.h"

// Gathers the talent rows depth-first from the tree node, locks or opens them by hero level, and
// keeps the summary current. LoadSkills builds the row list that the reset and the free-choice
// count walk, so it has to run before them. The choices themselves are held in
// Player::UnlockedSkills, shared with the rows and talents.
void PlayerSkillManager::Collect(engine::Node& node) {
    if (auto* row = node.Get<LevelSkill>()) Skills.push_back(row);
    for (const auto& child : node.children())
        if (!child->destroyed()) Collect(*child);
}

void PlayerSkillManager::LoadSkills() {
    // The rows of the page, shown or not: a reset that arrives while the page is closed must still
    // take back every bonus it removes from the saved choices.
    Skills.clear();
    if (Tree) Collect(*Tree);
    for (LevelSkill* row : Skills) {
        const bool locked = Player::PlayerLevel < row->PlayerLevelToUnlock;
        // OnShow enables the buttons of unchosen talents, so a locked row skips it and has its
        // buttons disabled below.
        if (!locked) row->OnShow();
        for (PlayerSkill* skill : row->Skills) {
            if (!skill) continue;
            if (skill->LockedIcon) skill->LockedIcon->SetActive(locked);
            if (locked && skill->button) skill->button->interactable = false;
        }
    }
    RefreshSummary();
}

void PlayerSkillManager::ResetTalentTree() {
    for (LevelSkill* row : Skills) {
        for (PlayerSkill* skill : row->Skills) {
            // Bonus and id go together: once the id is erased, a repeated reset finds nothing to
            // take back.
            if (skill && Player::UnlockedSkills->contains(skill->id)) {
                skill->RemoveBonus();
                Player::UnlockedSkills->erase(skill->id);
            }
        }
        // Cleared by hand because OnShow only sets it; left true, it would make Unlock refuse the
        // row.
        row->isUsed = false;
    }
    LoadSkills();
}

// At hero level 10, rows opening at 5, 10 and 15 with a choice made in the first give 1: the
// second is free, the third still locked.
int PlayerSkillManager::FreeChoices() const {
    int free = 0;
    for (const LevelSkill* row : Skills) {
        if (Player::PlayerLevel < row->PlayerLevelToUnlock) continue;
        bool chosen = false;
        for (const PlayerSkill* skill : row->Skills)
            if (skill && Player::UnlockedSkills->contains(skill->id)) chosen = true;
        if (!chosen) ++free;
    }
    return free;
}

void PlayerSkillManager::RefreshSummary() {
    if (pointsLabel) pointsLabel->SetParameter("POINTS", std::to_string(FreeChoices()));
    if (AttackLabel) AttackLabel->SetText(std::to_string(GetPlayerStats::GetPlayerAttack()));
    if (DefenseLabel) DefenseLabel->SetText(std::to_string(GetPlayerStats::GetPlayerDefense()));
    if (SpeedLabel) SpeedLabel->SetText(std::to_string(GetPlayerStats::GetPlayerSpeed()));
    if (HealthLabel) HealthLabel->SetText(std::to_string(GetPlayerStats::GetPlayerMaxHealth()));
}
