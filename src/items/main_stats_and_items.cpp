// The hero equipment panel.
#include "items/main_stats_and_items.h"

#include <sstream>

#include "engine/runtime.h"
#include "items/artifact_controller.h"
#include "items/atribute_data.h"
#include "items/attribute_item.h"
#include "items/equipment_slots.h"
#include "items/inventory_manager.h"
#include "progression/get_player_stats.h"
#include "progression/hero_level_up.h"
#include "state/currency_converter.h"
#include "state/player.h"
#include "state/wallet.h"
#include "ui/player_main_panel.h"

namespace {

// Fills the panel's widgets from the hero's state each time it is shown. WhenShow runs the whole
// pass in a fixed order: artifacts, item power, level-up data, one ShowSlot call for each
// equipment slot, the mount, and last the totals. Equipment comes from EquipmentSlots, the other
// figures from static Player state and GetPlayerStats, so the panel keeps no figures of its own
// between passes. A null widget pointer is skipped, so a panel with only some of its widgets still
// works.
void setNumber(engine::Label* label, int value) {
    if (label) label->SetText(CurrencyConverter::CurrencyToString(value));
}

// A float as the shortest decimal text that reads back the same ("1.5", "0", "0.25").
std::string decimal(float v) {
    std::ostringstream out;
    // Seven significant digits in the default notation: trailing zeros are dropped, and from
    // 10000000 up the text switches to an exponent such as "1e+07".
    out.precision(7);
    out << v;
    return out.str();
}

}  // namespace

void MainStatsAndItems::WhenShow() {
    RefreshArtifacts();
    if (lblItemPower)
        lblItemPower->SetParameter("POWER", CurrencyConverter::CurrencyToString(GetAllItemPower()));
    // If the search finds nothing the pointer stays null, and the next show searches again.
    if (!heroLevelUP && engine::Runtime::HasCurrent())
        heroLevelUP = engine::Runtime::Current().FindObjectOfType<HeroLevelUP>();
    // RefreshData, not only a redraw: it also sets the silver the next level-up pays.
    if (heroLevelUP) heroLevelUP->RefreshData();

    const std::string empty = inventory ? inventory->InventoryEmptySlot : std::string{};
    ShowSlot(WeaponData, EquipmentSlots::ItemIn(Item::Type::Weapon), empty);
    ShowSlot(ArmorData, EquipmentSlots::ItemIn(Item::Type::Armor), empty);
    ShowSlot(IntelectData, EquipmentSlots::ItemIn(Item::Type::Book), empty);
    ShowSlot(SpeedData, EquipmentSlots::ItemIn(Item::Type::Boots), empty);
    ShowSlot(LuckData, EquipmentSlots::ItemIn(Item::Type::Luck), empty);
    ShowSlot(HealthData, EquipmentSlots::ItemIn(Item::Type::Health), empty);
    // The mount is drawn here and not by ShowSlot because its picture is IconName alone, without
    // IconPath in front. As with the slots, an id of 0 counts as nothing equipped.
    const InventoryItem* mount = Player::MountItem.get();
    if (MountData && MountData->attributeItem && MountData->attributeItem->ItemImage) {
        const bool has = mount && mount->id != 0;
        MountData->attributeItem->ItemImage->picture = has ? mount->IconName.value_or("") : empty;
        MountData->attributeItem->isTaken = has;
    }

    setNumber(AllPlayerDamage, GetPlayerStats::GetPlayerAttack());
    setNumber(AllPlayerArmor, GetPlayerStats::GetPlayerDefense());
    // Intelect and luck are added up here from the hero's own value and the item bonus; the other
    // four totals come ready from GetPlayerStats.
    setNumber(AllPlayerIntelect, Wallet::Add(Player::Intelect, Player::ItemIntelectBonus));
    setNumber(AllPlayerSpeed, GetPlayerStats::GetPlayerSpeed());
    setNumber(AllPlayerLuck, Wallet::Add(Player::Luck, Player::ItemLuckBonus));
    setNumber(AllPlayerHealth, GetPlayerStats::GetPlayerMaxHealth());
    if (MountBonus) MountBonus->SetParameter("BONUS", decimal(mount ? mount->SpeedMultiplier : 0.f));
}

void MainStatsAndItems::WhenShowLevelUp() {
    WhenShow();
    if (playerMainPanel && playerMainPanel->LevelUpIndicator) playerMainPanel->LevelUpIndicator->Hide();
}

int MainStatsAndItems::GetAllItemPower() {
    int power = 0;
    // The book and luck slots do not count. The dereference relies on ItemIn giving a non-null
    // pointer for these four types, also when the slot is empty.
    for (Item::Type t : {Item::Type::Weapon, Item::Type::Armor, Item::Type::Boots, Item::Type::Health})
        power = Wallet::Add(power, EquipmentSlots::ItemPower(*EquipmentSlots::ItemIn(t)));
    return power;
}

void MainStatsAndItems::ShowSlot(AtributeData* data, const InventoryItem* item, const std::string& picture) {
    if (!data || !data->attributeItem) return;
    AttributeItem& slot = *data->attributeItem;
    const bool has = item && item->id != 0;
    slot.isTaken = has;
    slot.cost = has ? item->SellCostInSilver : 0;
    if (slot.ItemImage)
        slot.ItemImage->picture =
            has ? item->IconPath.value_or("") + "/" + item->IconName.value_or("") : picture;
    if (slot.RarityImage) {
        // Indexed by the number of the rarity, so the order here must follow Item::Rarity: 2 gives
        // "rarity-epic".
        static constexpr const char* kFrames[] = {"rarity-common", "rarity-rare", "rarity-epic",
                                                  "rarity-legendary"};
        // -1 stands for an empty slot. It hides the frame, as does a rarity outside 0 to 3, which
        // would otherwise read past the array.
        const int r = has ? static_cast<int>(item->rarity) : -1;
        slot.RarityImage->node()->SetActive(r >= 0 && r <= 3);
        if (r >= 0 && r <= 3) slot.RarityImage->node()->layout.style = kFrames[r];
    }
}

void MainStatsAndItems::RefreshArtifacts() {
    if (artifact) artifact->Populate();
}
