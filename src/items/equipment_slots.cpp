// Equipment slots of the hero by item type, item power and emptying a slot.
#include "items/equipment_slots.h"

#include <memory>

#include "state/player.h"
#include "state/wallet.h"

// Ties each equipment type to the Player fields and the item bonus that belong to it, through one
// table. For and ItemIn both look a type up here, so a type without a row gives null in all three.
// The table holds addresses of the Player fields, not their contents, so it stays valid when an
// item in a slot is replaced.
const EquipmentSlots::Binding* EquipmentSlots::Of(Item::Type type) {
    static const Binding kBindings[] = {
        {Item::Type::Weapon, &Player::WeaponItem, &InventoryItem::DamageBonus, &Player::ItemAttackBonus},
        {Item::Type::Armor, &Player::ArmorItem, &InventoryItem::ArmorBonus, &Player::ItemDefenseBonus},
        {Item::Type::Boots, &Player::SpeedItem, &InventoryItem::SpeedBonus, &Player::ItemSpeedBonus},
        {Item::Type::Book, &Player::IntelectItem, &InventoryItem::IntelectBonus, &Player::ItemIntelectBonus},
        {Item::Type::Luck, &Player::LuckItem, &InventoryItem::LuckBonus, &Player::ItemLuckBonus},
        {Item::Type::Health, &Player::HealthItem, &InventoryItem::LifeBonus, &Player::ItemHealthBonus},
    };
    for (const Binding& b : kBindings)
        if (b.type == type) return &b;
    return nullptr;
}

Ref<InventoryItem>* EquipmentSlots::For(Item::Type type) {
    const Binding* binding = Of(type);
    if (!binding) return nullptr;
    // The new record is stored in the Player field itself, so later callers get the same object.
    if (!*binding->slot) *binding->slot = std::make_shared<InventoryItem>();
    return binding->slot;
}

InventoryItem* EquipmentSlots::ItemIn(Item::Type type) {
    Ref<InventoryItem>* slot = For(type);
    return slot ? slot->get() : nullptr;
}

// For example, damage 10, armour 5, speed 2 and life 3 give 10 + 10 + 8 + 9 = 37.
int EquipmentSlots::ItemPower(const InventoryItem& item) {
    // In long and held within the int range: an item from a save may hold any bonus.
    return Wallet::Clamp(int64_t{item.DamageBonus} + 2 * int64_t{item.ArmorBonus} +
                         4 * int64_t{item.SpeedBonus} + 3 * int64_t{item.LifeBonus});
}

bool EquipmentSlots::IsCompared(Item::Type type) {
    return type == Item::Type::Weapon || type == Item::Type::Armor || type == Item::Type::Boots ||
           type == Item::Type::Health;
}

// Name, type, rarity and picture keep their old values. With the bonuses at 0 the item power is 0,
// so an item of any positive power compares as better.
void EquipmentSlots::Empty(InventoryItem& slot) {
    slot.id = 0;
    slot.DamageBonus = 0;
    slot.ArmorBonus = 0;
    slot.IntelectBonus = 0;
    slot.SpeedBonus = 0;
    slot.LuckBonus = 0;
    slot.LifeBonus = 0;
    slot.itemLevel = 0;
}
