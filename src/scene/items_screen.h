// Builds the inventory screen, the hero equipment panel and the item details popup, and wires
// them to the navigation and the ads.
#pragma once

#include "engine/node.h"

class InventoryManager;
class InventorySlotObject;
class MainStatsAndItems;
class CanvasManager;

namespace ItemsScreen {

// Fills MainCanvas/Screen/Inventory/InventoryGroup and .../HeroCanvas/Pages/HeroEquipment, makes
// "Popups" the parent of the item details and installs the inventory's hooks.
//
// Node paths: InventoryGroup/Header/..., InventoryGroup/Scroll/Grid/Slot<N> (Item/Icon, Rarity,
// Best), InventoryGroup/Footer/Buttons/SellAll and SellAd, InventoryGroup/Header/Tools/Equipment;
// HeroEquipment/Equipment/Slots/<Weapon|Armor|Boots|Ring|Book|Luck|Mount>/Slot, .../Power,
// .../Totals/<Damage|Armor|Intelect|Speed|Luck|Health>/Value, .../Inventory (button).
void Build(engine::Node& root, CanvasManager& canvas);

// The parts, for tests that need only one of them.
InventoryManager* BuildInventory(engine::Node& group);
InventorySlotObject* BuildSlot(engine::Node& grid, int slotId);
MainStatsAndItems* BuildEquipment(engine::Node& page, InventoryManager& inventory);

}  // namespace ItemsScreen
