// LevelSkill: one row of the talent tree, open from a hero level; one of its talents may be chosen.
#pragma once

#include <vector>

#include "engine/component.h"
#include "engine/label.h"

class PlayerSkill;

class LevelSkill : public engine::Component {
  public:
    void OnEnable() override;
    // Marks the chosen talent from Player::UnlockedSkills and sets isUsed.
    void OnShow();

    std::vector<PlayerSkill*> Skills;
    int PlayerLevelToUnlock = 0;
    engine::Label* locPar = nullptr;  // "LEVEL"
    bool isUsed = false;

    std::string kindName() const override { return "LevelSkill"; }
};
