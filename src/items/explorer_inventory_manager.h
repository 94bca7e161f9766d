// Adds items to the hero's inventory under its capacity rule.
#pragma once

#include <string>

#include "engine/component.h"
#include "state/records.h"

class ExplorerInventoryManager : public engine::Component {
  public:
    // Stores a copy of `item` (all fields but SpeedMultiplier, with the given id and name) at the
    // end of Player::Inventory, unless it already holds NumberOfSlotsInInventory items; then
    // nothing is stored. Returns whether it was stored.
    static bool AddItemToPlayerInventory(int id, const std::string& name, const InventoryItem& item);

    std::string kindName() const override { return "ExplorerInventoryManager"; }
};
