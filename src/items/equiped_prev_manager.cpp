// The comparison block of the item details.
#include "items/equiped_prev_manager.h"

#include <string>

#include "items/equipment_slots.h"
#include "items/item_preview.h"
#include "state/currency_converter.h"

namespace {

// Writes the figures of an equipped item into the labels held by Main. ShowCurrentItem picks the
// item by type and passes it to three setters, which use Main without testing it and so rely on
// the check made there. Single labels may be null and are then skipped.
void setNumber(engine::Label* label, int value) {
    if (label) label->SetText(CurrencyConverter::CurrencyToString(value));
}

}  // namespace

void EquipedPrevManager::ShowCurrentItem(Item::Type type) {
    if (!Main || !EquipmentSlots::IsCompared(type)) return;
    // Never null here: each compared type has a slot, and ItemIn puts a record into a slot that
    // lacks one.
    const InventoryItem* equipped = EquipmentSlots::ItemIn(type);
    SetItemLevel(*equipped);
    SetUpgradeLevel(*equipped);
    SetParams(*equipped);
}

void EquipedPrevManager::SetItemLevel(const InventoryItem& equipped) {
    // This label gets the computed item power; the item's own itemLevel field goes to the upgrade
    // label.
    if (Main->EquipedItemLevel)
        Main->EquipedItemLevel->SetParameter("ITEMLEVEL",
                                             std::to_string(EquipmentSlots::ItemPower(equipped)));
}

void EquipedPrevManager::SetUpgradeLevel(const InventoryItem& equipped) {
    if (Main->EquipedUpgradeLevel)
        Main->EquipedUpgradeLevel->SetParameter("UPGRADELEVEL",
                                                CurrencyConverter::CurrencyToString(equipped.itemLevel));
}

void EquipedPrevManager::SetParams(const InventoryItem& equipped) {
    setNumber(Main->EquipedDamageLabel, equipped.DamageBonus);
    setNumber(Main->EquipedArmorLabel, equipped.ArmorBonus);
    setNumber(Main->EquipedIntelectLabel, equipped.IntelectBonus);
    setNumber(Main->EquipedSpeedLabel, equipped.SpeedBonus);
    setNumber(Main->EquipedLuckLabel, equipped.LuckBonus);
    setNumber(Main->EquipedHealthLabel, equipped.LifeBonus);
}
