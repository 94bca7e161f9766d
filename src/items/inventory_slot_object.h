// One slot of the inventory grid: the item it shows, its price, rarity frame and best marker.
#pragma once

#include "engine/component.h"
#include "engine/image.h"
#include "engine/node.h"

class InventoryManager;

class InventorySlotObject : public engine::Component {
  public:
    // Opens the item details for the item this slot shows; an empty slot opens nothing.
    void ShowDetails();

    int SlotId = 0;  // slot i shows Player::Inventory[i]
    bool isTaken = false;
    int cost = 0;  // SellCostInSilver of the shown item
    engine::Image* ItemImage = nullptr;
    engine::Image* RarityImage = nullptr;  // the frame; its node carries the rarity style
    engine::Node* best = nullptr;          // shown when the item beats the equipped one
    InventoryManager* inventoryManager = nullptr;

    std::string kindName() const override { return "InventorySlotObject"; }
};
