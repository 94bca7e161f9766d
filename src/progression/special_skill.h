// A special skill entry: the set-up of an explorer skill, bought with gold for +2 gold a level.
#pragma once

#include "progression/explorer_skill.h"

class SpecialSkill : public ExplorerSkill {
  public:
    SpecialSkill() { isSpecial = true; }

    // Gold price added to the next level after each purchase.
    static constexpr int kCostStep = 2;

    void LevelUpSpecial();

    std::string kindName() const override { return "SpecialSkill"; }

  private:
    // "Special_Skill_2" raises the mission experience reward: every listed mission entry that
    // still exists computes it once more.
    void ResetMissionExpRewards();
};
