// One equipment slot of the hero equipment panel; pressing it opens the equipped item.
#pragma once

#include "items/inventory_slot_object.h"
#include "state/records.h"

class AttributeItem : public InventorySlotObject {
  public:
    // Opens the item details for the item equipped in this slot (weapon, armour, boots and ring
    // slots holding an item; other slots open nothing).
    void ShowItem();
    // Makes sure the details panel exists.
    void Find();

    Item::Type type = Item::Type::Weapon;

    std::string kindName() const override { return "AttributeItem"; }
};
