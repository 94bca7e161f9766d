// A talent row: its level label and its chosen talent.
#include "progression/level_skill.h"

#include "progression/player_skill.h"
#include "state/player.h"

// Writes the row's unlock level into its label, and on show mirrors the saved choices onto the
// talents' icons and buttons.
void LevelSkill::OnEnable() {
    if (locPar) locPar->SetParameter("LEVEL", std::to_string(PlayerLevelToUnlock));
}

void LevelSkill::OnShow() {
    for (PlayerSkill* skill : Skills) {
        if (!skill) continue;
        const bool chosen = Player::UnlockedSkills->contains(skill->id);
        if (skill->ChoosedIcon) skill->ChoosedIcon->SetActive(chosen);
        if (skill->button) skill->button->interactable = !chosen;
        // Not cleared here when nothing is chosen; PlayerSkillManager::ResetTalentTree does that.
        if (chosen) isUsed = true;
    }
}
