// The silver cost of upgrading an item once.
#pragma once

#include "state/records.h"

class UpgradeItem {
  public:
    // (damage + armour + speed + life) x (itemLevel + 1) x 50 + 10.
    static int SetUpgradeCost(const InventoryItem& data);
};
