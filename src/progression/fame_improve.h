// FameImprove: one training upgrade of the fame panel: opened by a fame level, bought once with
// experience, it raises the click power for good.
#pragma once

#include <cstdint>
#include <string>

#include "engine/button.h"
#include "engine/component.h"
#include "engine/image.h"
#include "engine/label.h"
#include "engine/node.h"

class FameManger;

class FameImprove : public engine::Component {
  public:
    // Shows the upgrade as the save has it (bought, open or locked) and joins the panel's list.
    void OnEnable() override;
    // What the upgrade shows when it is (re)enabled: bought, or open or locked by the fame level.
    void Refresh();
    void CheckUnlock();
    // The bonus and the cost of an open upgrade, and its icon.
    void OnShow();
    // The buy button: once, for `cost` experience, when the fame level has opened it.
    void buyUpgrade();

    bool Bought() const;

    int32_t id = 0;
    int32_t UnlockOnLevel = 0;
    int32_t cost = 0;
    int32_t PowerValue = 0;
    std::string Icon;
    engine::Image* IconSlot = nullptr;
    FameManger* manager = nullptr;
    engine::Node* Locked = nullptr;
    engine::Node* Buyed = nullptr;
    engine::Button* ActionButton = nullptr;
    engine::Label* FamePowerBonus = nullptr;  // "FAME_BONUS_LABEL" "BONUS", or "TRAIN_UNLOCK_LEVEL" "LEVEL"
    engine::Label* CostLabel = nullptr;       // "TRAIN_BONUS_COST" "COST", or "TRAIN_UNLOCK_ON"

    std::string kindName() const override { return "FameImprove"; }
};
