// Inventory capacity rule.
#include "items/explorer_inventory_manager.h"

#include "engine/log.h"
#include "state/player.h"

// Appends a separate copy of an item to the inventory, making the list first if there is none, so
// later changes to the caller's item do not reach the stored one.
bool ExplorerInventoryManager::AddItemToPlayerInventory(int id, const std::string& name,
                                                        const InventoryItem& item) {
    if (!Player::Inventory) Player::Inventory = NewList<Ref<InventoryItem>>();
    // The size is compared as a signed number, so a negative capacity counts as full.
    if (static_cast<long long>(Player::Inventory->size()) >= Player::NumberOfSlotsInInventory) {
        engine::Log::Debug("Inventory is full");
        return false;
    }
    auto copy = std::make_shared<InventoryItem>(item);
    copy->id = id;
    copy->name = name;
    copy->SpeedMultiplier = 0.f;
    Player::Inventory->push_back(std::move(copy));
    return true;
}
