// Equipment slots of the hero by item type, item power and emptying a slot.
#pragma once

#include <cstdint>

#include "state/records.h"

class EquipmentSlots {
  public:
    // What an equipment type is bound to: the Player field that holds it, the item bonus an
    // upgrade raises and the hero bonus that follows that bonus while the item is equipped.
    struct Binding {
        Item::Type type;
        Ref<InventoryItem>* slot;
        int32_t InventoryItem::*bonus;
        int32_t* heroBonus;
    };
    // The binding of `type`, or null for junk and mounts.
    static const Binding* Of(Item::Type type);

    // The Player field that holds equipment of `type`, or null for junk and mounts. A slot that
    // lost its record (a save with null) gets an empty one, so callers always find an object.
    static Ref<InventoryItem>* For(Item::Type type);
    // The item in the slot of `type`, or null for types without one.
    static InventoryItem* ItemIn(Item::Type type);

    // Damage + 2 x armour + 4 x speed + 3 x life; intellect and luck do not count.
    static int ItemPower(const InventoryItem& item);

    // The four types the loot makes, which the inventory compares with the equipment.
    static bool IsCompared(Item::Type type);

    // id, the six bonuses and itemLevel to 0; the record stays in its slot.
    static void Empty(InventoryItem& slot);
};
