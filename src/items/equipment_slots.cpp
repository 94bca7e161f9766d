// Equipment slots of the hero by item type, item power and emptying a slot.
#include "items/equipment_slots.h"

#include <memory>

#include "state/player.h"
#include "state/wallet.h"

Ref<InventoryItem>* EquipmentSlots::For(Item::Type type) {
    Ref<InventoryItem>* slot = nullptr;
    switch (type) {
        case Item::Type::Weapon:
            slot = &Player::WeaponItem;
            break;
        case Item::Type::Armor:
            slot = &Player::ArmorItem;
            break;
        case Item::Type::Boots:
            slot = &Player::SpeedItem;
            break;
        case Item::Type::Book:
            slot = &Player::IntelectItem;
            break;
        case Item::Type::Luck:
            slot = &Player::LuckItem;
            break;
        case Item::Type::Health:
            slot = &Player::HealthItem;
            break;
        case Item::Type::Crap:
        case Item::Type::Mounth:
            return nullptr;
    }
    if (slot && !*slot) *slot = std::make_shared<InventoryItem>();
    return slot;
}

InventoryItem* EquipmentSlots::ItemIn(Item::Type type) {
    Ref<InventoryItem>* slot = For(type);
    return slot ? slot->get() : nullptr;
}

int EquipmentSlots::ItemPower(const InventoryItem& item) {
    // In long and held within the int range: an item from a save may hold any bonus.
    return Wallet::Clamp(int64_t{item.DamageBonus} + 2 * int64_t{item.ArmorBonus} +
                         4 * int64_t{item.SpeedBonus} + 3 * int64_t{item.LifeBonus});
}

bool EquipmentSlots::IsCompared(Item::Type type) {
    return type == Item::Type::Weapon || type == Item::Type::Armor || type == Item::Type::Boots ||
           type == Item::Type::Health;
}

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
