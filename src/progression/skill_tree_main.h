// SkillTreeMain: the talent tree's reset, for gold or for a rewarded ad.
#pragma once

#include "engine/button.h"
#include "engine/component.h"
#include "engine/label.h"

class AdManager;
class PlayerSkillManager;

class SkillTreeMain : public engine::Component {
  public:
    // The reset button: the tree for ResetSkillTreeCost gold, or the popup that there is not enough.
    void StartResetTree();
    // The ad button: the tree for a rewarded ad watched to the end, without gold.
    void StartResetTreeWithAd();
    // Writes the price into the reset button's "COST".
    void ShowCost();

    int ResetSkillTreeCost = 0;
    PlayerSkillManager* manager = nullptr;
    AdManager* adManager = nullptr;
    engine::Label* skilltreeReset = nullptr;  // "COST"

    std::string kindName() const override { return "SkillTreeMain"; }
};
