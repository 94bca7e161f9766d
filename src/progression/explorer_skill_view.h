// The widgets of one skill entry on the skills panels.
#pragma once

#include "engine/animation.h"
#include "engine/button.h"
#include "engine/component.h"
#include "engine/image.h"
#include "engine/label.h"
#include "engine/node.h"

class ExplorerSkillView : public engine::Component {
  public:
    // Clip played on a level-up.
    static constexpr const char* kLevelUpClip = "LevelUp";

    engine::Image* SkillIcon = nullptr;
    engine::Label* NameLabel = nullptr;
    engine::Label* DescriptionLabel = nullptr;
    engine::Label* CostLabel = nullptr;
    engine::Node* CostIcon = nullptr;    // the currency beside the price
    engine::Node* MaxedLabel = nullptr;  // shown instead of the price once a level adds nothing
    engine::Button* LevelUpButton = nullptr;
    engine::Node* Lock = nullptr;           // lock overlay of the entry
    engine::Label* CurrentLevel = nullptr;  // term with parameter "LEVEL"
    engine::Animation* LevelUpAnim = nullptr;

    // Upgrade area.
    engine::Node* upgradeMainParent = nullptr;
    engine::Image* CurrentUpgradeIcon = nullptr;
    engine::Label* CurrentBoostText = nullptr;  // parameter "BONUS"
    engine::Label* CurrentBoostCost = nullptr;  // parameter "COST"
    engine::Node* StarsProgressParent = nullptr;
    engine::Button* BuyUpgradeButton = nullptr;
    engine::Node* LockUpgrade = nullptr;  // lock overlay of the upgrade area
    engine::Template UpgradeStarLocked;
    engine::Template UpgradeStarUnlocked;

    std::string kindName() const override { return "ExplorerSkillView"; }
};
