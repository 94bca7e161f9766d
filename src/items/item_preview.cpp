// The item details panel.
#include "items/item_preview.h"

#include <iterator>

#include "engine/localization.h"
#include "engine/log.h"
#include "items/equiped_prev_manager.h"
#include "items/equipment_slots.h"
#include "items/explorer_inventory_manager.h"
#include "items/inventory_manager.h"
#include "items/inventory_slot_object.h"
#include "items/main_stats_and_items.h"
#include "items/upgrade_item.h"
#include "state/currency_converter.h"
#include "state/player.h"
#include "state/wallet.h"

namespace {

// One upgrade step; a bonus or level from a save may already be at the top of the int range.
void Raise(int32_t& v) {
    v = Wallet::Add(v, 1);
}

// A widget that is not wired up is skipped, so callers can pass any optional node or button
// without checking it first.
void setShown(engine::Node* n, bool on) {
    if (n) n->SetActive(on);
}
void setShown(engine::Button* b, bool on) {
    if (b) b->node()->SetActive(on);
}

// A statistic line: shown with its value when the bonus is not 0. Beside an equipped item the
// line is also shown when that item has the bonus, with the equipped item's line next to it.
void statLine(engine::Node* parent, engine::Label* label, int bonus, const InventoryItem* equipped,
              int InventoryItem::*field, engine::Node* equippedParent) {
    // With an equipped bonus of 5 and a shown bonus of 0, both lines appear and the shown one
    // reads 0, so a lost bonus stays visible. With 0 on both sides, or 0 and no equipped item, the
    // line is hidden.
    const bool compared = equipped && (equipped->*field) != 0;
    setShown(parent, bonus != 0 || compared);
    if (label) label->SetText(CurrencyConverter::CurrencyToString(bonus));
    // The equipped line needs an equipped item and otherwise follows the same condition as the
    // shown line, which keeps the two columns row by row in step.
    setShown(equippedParent, equipped && (bonus != 0 || compared));
}

// Colours the shown item's value by how it stands against the equipped one: 7 against 5 gives
// kBetter, 3 against 5 gives kWorse, 5 against 5 gives kEqual.
void compare(engine::Label* label, int shown, int equipped) {
    if (!label) return;
    label->color = shown > equipped   ? ItemPreview::kBetter
                   : shown < equipped ? ItemPreview::kWorse
                                      : ItemPreview::kEqual;
}

// Level 3 gives "+3"; level 0 gives an empty string, which also clears the suffix left by the item
// shown before.
std::string upgradeSuffix(const InventoryItem& item) {
    return item.itemLevel > 0 ? "+" + std::to_string(item.itemLevel) : std::string{};
}

// A missing inventory counts as 0 items. The test is >= rather than ==, so a list that already
// holds more items than the capacity counts as full too.
bool inventoryFull() {
    const std::size_t n = Player::Inventory ? Player::Inventory->size() : 0;
    return static_cast<long long>(n) >= Player::NumberOfSlotsInInventory;
}

// How each rarity is shown, by its value: name colour, term, icon frame, and whether selling or
// breaking such an item asks first.
struct RarityLook {
    engine::Color color;
    const char* term;  // null: the rarity label stays as it was
    const char* frame;
    bool asksFirst;
};
// LookOf indexes this table by the numeric value of Item::Rarity, so the rows must stay in enum
// order. The last row doubles as the fallback for values outside the table; a new rarity goes
// before it.
constexpr RarityLook kRarityLooks[] = {
    {{1.f, 1.f, 1.f, 1.f}, "RARITY_COMMON", "rarity-common", false},
    {{0.f, 1.f, 0.f, 1.f}, "RARITY_RARE", "rarity-rare", true},
    {{0.f, 0.f, 1.f, 1.f}, "RARITY_EPIC", "rarity-epic", true},
    {{1.f, 0.92156863f, 0.015686275f, 1.f}, "RARITY_LEGENDARY", "rarity-legendary", true},
    {{1.f, 1.f, 1.f, 1.f}, nullptr, "slot", false},  // none
};

// A negative value turns into a huge unsigned number in the cast, so this one bound check catches
// both ends and gives the last row.
const RarityLook& LookOf(Item::Rarity rarity) {
    const auto i = static_cast<std::size_t>(rarity);
    return i < std::size(kRarityLooks) ? kRarityLooks[i] : kRarityLooks[std::size(kRarityLooks) - 1];
}

// The item-kind term of each genre, by its value; a mount leaves the label as it was.
constexpr const char* kGenreTerms[] = {
    "WEAPON_TYPE_SWORD",
    "WEAPON_TYPE_MAUL",
    "WEAPON_TYPE_DAGGER",
    "WEAPON_TYPE_STAFF",
    "WEAPON_TYPE_AXE",
    "WEAPON_TYPE_SPEAR",
    "WEAPON_TYPE_SCYTHE",
    "WEAPON_TYPE_ARMOR",
    "WEAPON_TYPE_SHIELD",
    "WEAPON_TYPE_RING",
    "WEAPON_TYPE_NECLACE",
    "WEAPON_TYPE_BUTS",
    nullptr,
};

}  // namespace

engine::Color ItemPreview::RarityColor(Item::Rarity rarity) {
    return LookOf(rarity).color;
}

const char* ItemPreview::RarityTerm(Item::Rarity rarity) {
    return LookOf(rarity).term;
}

// Indexes kGenreTerms by the enum value, so the two must keep the same order. A value outside the
// table gives null, which SetItemGenre treats like a mount.
const char* ItemPreview::GenreTerm(Item::Genre genre) {
    const auto i = static_cast<std::size_t>(genre);
    return i < std::size(kGenreTerms) ? kGenreTerms[i] : nullptr;
}

// Fills the panel for an inventory item. The opener must set `source` to Inventory before the
// call: RefreshLabel reaches ComparedItem, which reads it to decide whether the equipped item's
// lines are shown. ShowDetails on the slot does so.
void ItemPreview::OnShow(const std::string& itemName, int itemCost, engine::Image* itemIcon, int slot,
                         InventorySlotObject* SlotParent, Item::Type typeObject, Ref<InventoryItem> item) {
    // Leaving here changes nothing, so the panel keeps the item it had.
    if (!SlotParent || !SlotParent->isTaken || !item) return;
    if (SlotParent->inventoryManager) manager = SlotParent->inventoryManager;
    value = itemCost;
    // The parameter is moved from, so everything below reads currentItem. It refers to the
    // inventory's own record, not a copy, which is how CurrentInventoryIndex can find it again and
    // Upgrade can change it in place.
    currentItem = std::move(item);
    // A question left open for the previous item must not be answered for this one.
    HideConfirmation();
    setShown(Message ? Message->node() : nullptr, false);
    if (ItemCost) ItemCost->SetText(CurrencyConverter::CurrencyToString(itemCost));
    SetIcon(itemIcon, *currentItem);
    SetName(*currentItem);
    if (FullName) FullName->SetParameter("ONE", engine::Localization::Instance().Translate(itemName));
    slotP = SlotParent;
    type = typeObject;
    slotid = slot;
    if (UseText) UseText->SetTerm("UI_BUTTON_USE");

    // Junk cannot be equipped, upgraded or broken here, so the panel falls back to name, price and
    // description. SetItemRarity is called directly because SetItemData, which normally does it,
    // is skipped on this path.
    if (type == Item::Type::Crap) {
        setShown(EquipedPrevParent, false);
        SetItemRarity(*currentItem);
        setShown(Desc, true);
        setShown(Data, false);
        setShown(UseButton, false);
        setShown(UpgradeButton, false);
        setShown(DataParent, false);
        setShown(DustButton, false);
        return;
    }

    // This stored number is what the label offers, what the confirmation quotes and what DoDust
    // pays, so it has to be set again whenever the item's power changes, as Upgrade does.
    dust = EquipmentSlots::ItemPower(*currentItem);
    if (dustLabel) dustLabel->SetParameter("VALUE", CurrencyConverter::CurrencyToString(dust));
    setShown(DustButton, true);
    setShown(Data, true);
    setShown(UseButton, true);
    if (UpgradeCost)
        UpgradeCost->SetParameter(
            "COST", CurrencyConverter::CurrencyToString(UpgradeItem::SetUpgradeCost(*currentItem)));
    CheckUpgradePossible();
    setShown(Desc, false);
    setShown(UpgradeButton, true);
    if (ItemName) ItemName->SetParameter("ITEMLVL", upgradeSuffix(*currentItem));
    SetItemData(*currentItem);
    RefreshLabel(*currentItem);

    // Book and luck items have no comparison; a block left from the last item must not linger.
    bool compared = false;
    // An equipment slot holds a record even when nothing is worn; id 0 marks it as empty. ItemIn
    // is dereferenced unchecked, so it must give a record for each type IsCompared accepts.
    if (EquipmentSlots::IsCompared(type) && EquipmentSlots::ItemIn(type)->id != 0) {
        compared = true;
        if (PrevManager) PrevManager->ShowCurrentItem(type);
    }
    setShown(EquipedPrevParent, compared);
}

// Fills the panel for a worn item. There is nothing to compare it with, so the comparison block is
// hidden, and the use button becomes a remove button.
void ItemPreview::ShowEquipItem(const std::string& itemName, int itemCost, engine::Image* itemIcon,
                                Item::Type typeObject, Ref<InventoryItem> item) {
    if (!item) return;
    setShown(EquipedPrevParent, false);
    setShown(Message ? Message->node() : nullptr, false);
    HideConfirmation();
    value = itemCost;
    type = typeObject;
    currentItem = std::move(item);
    // No inventory slot belongs to a worn item; a pointer kept from an earlier OnShow would refer
    // to an unrelated slot.
    slotP = nullptr;
    if (ItemCost) ItemCost->SetText(CurrencyConverter::CurrencyToString(itemCost));
    SetIcon(itemIcon, *currentItem);
    SetName(*currentItem);
    if (FullName) FullName->SetParameter("ONE", engine::Localization::Instance().Translate(itemName));
    if (UseText) UseText->SetTerm("UI_BUTTON_REMOVE");
    // Must come before RefreshLabel: with the source still Inventory, ComparedItem would return
    // the worn item and show its lines beside itself.
    source = Source::Equip;

    if (currentItem->type == Item::Type::Crap) {
        setShown(Desc, true);
        setShown(Data, false);
        setShown(UseButton, false);
        setShown(UpgradeButton, false);
        setShown(DustButton, false);
        return;
    }
    dust = EquipmentSlots::ItemPower(*currentItem);
    if (dustLabel) dustLabel->SetParameter("VALUE", CurrencyConverter::CurrencyToString(dust));
    setShown(DustButton, true);
    setShown(Data, true);
    setShown(UseButton, true);
    setShown(UpgradeButton, true);
    setShown(Desc, false);
    RefreshLabel(*currentItem);
    if (UpgradeCost)
        UpgradeCost->SetParameter(
            "COST", CurrencyConverter::CurrencyToString(UpgradeItem::SetUpgradeCost(*currentItem)));
    CheckUpgradePossible();
    if (ItemName) ItemName->SetParameter("ITEMLVL", upgradeSuffix(*currentItem));
}

// Equips an inventory item or removes a worn one, depending on `source`. Both paths first check
// that the record is still where the panel found it, then move the item, adjust the hero bonuses
// and refresh the screens. Types without an equipment slot do nothing.
void ItemPreview::Use() {
    if (!currentItem) return;
    Ref<InventoryItem>* slot = EquipmentSlots::For(type);
    if (!slot) return;

    if (source == Source::Inventory) {
        const int index = CurrentInventoryIndex();
        // The item left the inventory while the panel was open, so the panel closes and the grid
        // is rebuilt instead of equipping something that is gone.
        if (index < 0) {
            Close();
            AfterInventoryChange();
            return;
        }
        // Holds on to the previously worn record, since the slot is pointed at the new one further
        // down while the old bonuses and name are still needed.
        const Ref<InventoryItem> old = *slot;
        // The old item goes back to the inventory before the new one leaves it; in a full
        // inventory it would not fit and would be lost, so the swap is refused instead.
        if (old->id != 0 && inventoryFull()) {
            Refuse("ITEM_SWAP_INVENTORY_FULL");
            return;
        }
        // Swaps the bonuses in the hero totals: with an attack total of 20, an old item of 5 and a
        // new one of 8, it goes to 15 and then 23. This also runs for an empty slot, so an empty
        // record has to carry zero bonuses.
        RemovePrevStats(old->DamageBonus, old->ArmorBonus, old->IntelectBonus, old->SpeedBonus,
                        old->LuckBonus, old->LifeBonus);
        if (old->id != 0)
            ExplorerInventoryManager::AddItemToPlayerInventory(old->id, old->name.value_or(""), *old);
        *slot = currentItem;
        AddStats(currentItem->DamageBonus, currentItem->ArmorBonus, currentItem->IntelectBonus,
                 currentItem->SpeedBonus, currentItem->LuckBonus, currentItem->LifeBonus);
        // The index was taken before the old item was added, so this relies on additions leaving
        // the earlier positions as they were. The equipment slot already refers to the record, so
        // it outlives its removal from the list.
        Player::Inventory->erase(Player::Inventory->begin() + index);
        if (slotP) {
            // ShowDetails ignores a slot that is not taken, so a click on it opens nothing until
            // the grid is filled again.
            slotP->isTaken = false;
            if (slotP->ItemImage && manager) slotP->ItemImage->picture = manager->InventoryEmptySlot;
        }
        AfterInventoryChange();
        Close();
        AfterEquipmentChange();
        // Comes after the bonuses were swapped, because full health includes ItemHealthBonus.
        HealToFull();
    } else if (source == Source::Equip) {
        // Compares records by identity, not by content: another item with the same statistics in
        // the slot does not count.
        if (slot->get() != currentItem.get()) {  // no longer equipped: nothing to remove
            Close();
            return;
        }
        // The add is tried before anything is taken off, so a refusal leaves the item worn and the
        // hero bonuses as they were.
        if (!ExplorerInventoryManager::AddItemToPlayerInventory(
                currentItem->id, currentItem->name.value_or(""), *currentItem)) {
            Refuse("ITEM_REMOVE_INVENTORY_FULL");
            return;
        }
        InventoryItem& equipped = **slot;
        // The bonuses are read from the record itself, so they must be subtracted before Empty
        // gets it.
        RemovePrevStats(equipped.DamageBonus, equipped.ArmorBonus, equipped.IntelectBonus,
                        equipped.SpeedBonus, equipped.LuckBonus, equipped.LifeBonus);
        EquipmentSlots::Empty(equipped);
        AfterEquipmentChange();
        Close();
        AfterInventoryChange();
        HealToFull();
    }
}

// Pays silver to raise the item's main bonus and its level by one each. The record is changed in
// place, so the inventory or equipment slot holds the upgraded item without being written to.
void ItemPreview::Upgrade() {
    if (!currentItem) return;
    // Kept from before the raise, so the player pays the price that was on offer; the label below
    // is then given the cost computed for the raised item.
    const int cost = UpgradeItem::SetUpgradeCost(*currentItem);
    if (Player::PlayerSilver < cost) return;
    const bool equipped = source == Source::Equip;
    // Junk and mounts have no bonus of their type to raise.
    if (const EquipmentSlots::Binding* binding = EquipmentSlots::Of(currentItem->type)) {
        Raise((*currentItem).*(binding->bonus));
        // A worn item's bonus is already part of the hero total, so both rise together. With a
        // total of 20 and a bonus of 7 they become 21 and 8, and removing the item later still
        // leaves 13.
        if (equipped) Raise(*binding->heroBonus);
    }
    if (equipped) AfterEquipmentChange();
    Player::PlayerSilver = Wallet::Add(Player::PlayerSilver, -int64_t{cost});
    Raise(currentItem->itemLevel);

    if (UpgradeCost)
        UpgradeCost->SetParameter(
            "COST", CurrencyConverter::CurrencyToString(UpgradeItem::SetUpgradeCost(*currentItem)));
    // The power grew: the dust offered and the "+N" suffix follow it.
    dust = EquipmentSlots::ItemPower(*currentItem);
    if (dustLabel) dustLabel->SetParameter("VALUE", CurrencyConverter::CurrencyToString(dust));
    if (ItemName) ItemName->SetParameter("ITEMLVL", upgradeSuffix(*currentItem));
    RefreshLabel(*currentItem);
    CheckUpgradePossible();
    if (!equipped) AfterInventoryChange();  // the best marker may change
}

// Shared by DoSell and DoDust, which pay only when it returns true, so an item that has already
// gone brings in nothing. With source none it returns false and leaves the panel open.
bool ItemPreview::TakeOut() {
    if (source == Source::Inventory) {
        const int index = CurrentInventoryIndex();
        if (index < 0) {
            Close();
            AfterInventoryChange();
            return false;
        }
        Player::Inventory->erase(Player::Inventory->begin() + index);
        return true;
    }
    if (source == Source::Equip) {
        InventoryItem* equipped = EquipmentSlots::ItemIn(type);
        if (equipped != currentItem.get()) {
            Close();
            return false;
        }
        // Past the check above, currentItem and the equipped record are the same object, so its
        // bonuses have to be subtracted before it is emptied.
        RemovePrevStats(currentItem->DamageBonus, currentItem->ArmorBonus, currentItem->IntelectBonus,
                        currentItem->SpeedBonus, currentItem->LuckBonus, currentItem->LifeBonus);
        EquipmentSlots::Empty(*equipped);
        return true;
    }
    return false;
}

void ItemPreview::Sell() {
    if (!currentItem) return;
    if (NeedsConfirmation()) {
        Ask(Pending::Sell);
        return;
    }
    DoSell();
}

void ItemPreview::changeOnDust() {
    if (!currentItem) return;
    if (NeedsConfirmation()) {
        Ask(Pending::Dust);
        return;
    }
    DoDust();
}

void ItemPreview::ConfirmAction() {
    // Copied first because HideConfirmation resets pending_ to none. A second press therefore
    // finds no action and does nothing.
    const Pending action = pending_;
    HideConfirmation();
    if (!currentItem) return;
    if (action == Pending::Sell)
        DoSell();
    else if (action == Pending::Dust)
        DoDust();
}

void ItemPreview::CancelAction() {
    HideConfirmation();
}

bool ItemPreview::NeedsConfirmation() const {
    if (!currentItem) return false;
    // A worn item asks whatever its rarity, even a common one; from the inventory, a common item
    // goes at once and a rare one asks.
    return source == Source::Equip || LookOf(currentItem->rarity).asksFirst;
}

void ItemPreview::Ask(Pending action) {
    // Without the question's widgets there is no one to ask: the item is kept.
    if (!ConfirmPanel || !ConfirmText) return;
    pending_ = action;
    const bool sell = action == Pending::Sell;
    const bool equipped = source == Source::Equip;
    ConfirmText->SetTerm(sell ? (equipped ? "ITEM_CONFIRM_SELL_EQUIPPED" : "ITEM_CONFIRM_SELL_VALUABLE")
                              : (equipped ? "ITEM_CONFIRM_DUST_EQUIPPED" : "ITEM_CONFIRM_DUST_VALUABLE"));
    // The same sum as in DoSell, so the price in the question is the price paid. Keep the two in
    // step.
    ConfirmText->SetParameter("PRICE",
                              CurrencyConverter::CurrencyToString(value + InventoryManager::TradeLevel()));
    ConfirmText->SetParameter("VALUE", CurrencyConverter::CurrencyToString(dust));
    if (ConfirmButtonText) ConfirmButtonText->SetTerm(sell ? "ITEM_CONFIRM_SELL" : "ITEM_CONFIRM_DUST");
    ConfirmPanel->Show();
}

// Clears the pending action along with the panel, so a later ConfirmAction cannot carry out an
// abandoned request.
void ItemPreview::HideConfirmation() {
    pending_ = Pending::none;
    if (ConfirmPanel) ConfirmPanel->Hide();
}

void ItemPreview::DoSell() {
    // The Trade level is added as plain silver, not as a percentage: a value of 40 at level 3
    // sells for 43.
    const int price = value + InventoryManager::TradeLevel();
    const Source from = source;
    if (!TakeOut()) return;
    Player::PlayerSilver = Wallet::Add(Player::PlayerSilver, price);
    if (from == Source::Inventory) {
        if (slotP) {
            slotP->isTaken = false;
            if (slotP->ItemImage && manager) slotP->ItemImage->picture = manager->InventoryEmptySlot;
        }
        AfterInventoryChange();
    } else {
        // A worn item leaves the inventory grid untouched, so the hero's statistics are refreshed
        // instead.
        AfterEquipmentChange();
    }
    Close();
}

void ItemPreview::DoDust() {
    const Source from = source;
    if (!TakeOut()) return;
    // Pays the amount stored when the panel was filled or the item last upgraded; it is not
    // computed again here.
    Player::Dust = Wallet::Add(Player::Dust, dust);
    if (from == Source::Inventory)
        AfterInventoryChange();
    else
        AfterEquipmentChange();
    Close();
}

void ItemPreview::Close() {
    HideConfirmation();
    node()->Hide();
}

// The sums stop at the ends of the int range: a save may hold any bonus.
void ItemPreview::AddStats(int ItemAttack, int ItemDefense, int ItemInt, int ItemSpeed, int ItemLuck,
                           int ItemHeal) {
    Player::ItemAttackBonus = Wallet::Add(Player::ItemAttackBonus, ItemAttack);
    Player::ItemDefenseBonus = Wallet::Add(Player::ItemDefenseBonus, ItemDefense);
    Player::ItemIntelectBonus = Wallet::Add(Player::ItemIntelectBonus, ItemInt);
    Player::ItemSpeedBonus = Wallet::Add(Player::ItemSpeedBonus, ItemSpeed);
    Player::ItemLuckBonus = Wallet::Add(Player::ItemLuckBonus, ItemLuck);
    Player::ItemHealthBonus = Wallet::Add(Player::ItemHealthBonus, ItemHeal);
}

void ItemPreview::RemovePrevStats(int ItemAttack, int ItemDefense, int ItemInt, int ItemSpeed, int ItemLuck,
                                  int ItemHeal) {
    // Each bonus is widened to 64 bits before it is negated, because the lowest int, -2147483648,
    // has no positive counterpart in 32 bits.
    Player::ItemAttackBonus = Wallet::Add(Player::ItemAttackBonus, -int64_t{ItemAttack});
    Player::ItemDefenseBonus = Wallet::Add(Player::ItemDefenseBonus, -int64_t{ItemDefense});
    Player::ItemIntelectBonus = Wallet::Add(Player::ItemIntelectBonus, -int64_t{ItemInt});
    Player::ItemSpeedBonus = Wallet::Add(Player::ItemSpeedBonus, -int64_t{ItemSpeed});
    Player::ItemLuckBonus = Wallet::Add(Player::ItemLuckBonus, -int64_t{ItemLuck});
    Player::ItemHealthBonus = Wallet::Add(Player::ItemHealthBonus, -int64_t{ItemHeal});
}

// Redraws everything that depends on the item's numbers: the six statistic lines, the upgrade
// cost, the info labels and the colours. The lines are drawn from `item` but the colours from
// currentItem, so callers pass *currentItem.
void ItemPreview::RefreshLabel(const InventoryItem& item) {
    const InventoryItem* equipped = ComparedItem();
    statLine(DamageParent, DamageLabel, item.DamageBonus, equipped, &InventoryItem::DamageBonus,
             EquipedDamageParent);
    statLine(ArmorParent, ArmorLabel, item.ArmorBonus, equipped, &InventoryItem::ArmorBonus,
             EquipedArmorParent);
    statLine(IntelectParent, IntelectLabel, item.IntelectBonus, equipped, &InventoryItem::IntelectBonus,
             EquipedIntelectParent);
    statLine(SpeedParent, SpeedLabel, item.SpeedBonus, equipped, &InventoryItem::SpeedBonus,
             EquipedSpeedParent);
    statLine(LuckParent, LuckLabel, item.LuckBonus, equipped, &InventoryItem::LuckBonus, EquipedLuckParent);
    statLine(HealthParent, HealthLabel, item.LifeBonus, equipped, &InventoryItem::LifeBonus,
             EquipedHealthParent);
    if (!currentItem) return;
    if (UpgradeCost)
        UpgradeCost->SetParameter(
            "COST", CurrencyConverter::CurrencyToString(UpgradeItem::SetUpgradeCost(*currentItem)));
    SetItemData(*currentItem);
    CompareItems(currentItem->type);
}

void ItemPreview::SetItemData(const InventoryItem& item) {
    setShown(DataParent, true);
    if (ItemLevel)
        ItemLevel->SetParameter("ITEMLEVEL",
                                CurrencyConverter::CurrencyToString(EquipmentSlots::ItemPower(item)));
    if (UpgradeLevel)
        UpgradeLevel->SetParameter("UPGRADELEVEL", CurrencyConverter::CurrencyToString(item.itemLevel));
    SetItemGenre(item);
    SetItemRarity(item);
    // The durability row is shown for weapons and hidden for other types, so it does not linger
    // from the item shown before.
    setShown(Durability, item.type == Item::Type::Weapon);
}

void ItemPreview::SetItemGenre(const InventoryItem& item) {
    // A book has no genre of its own among the loot's; it is shown as a book.
    const char* term = item.type == Item::Type::Book ? "WEAPON_TYPE_BOOK" : GenreTerm(item.genre);
    if (!term || !ItemType) return;
    ItemType->SetTerm(term);
    // The parameter receives the term key itself, not a translated text as in SetName.
    ItemType->SetParameter("ITEMTYPE", term);
}

void ItemPreview::SetItemRarity(const InventoryItem& item) {
    const engine::Color color = RarityColor(item.rarity);
    if (ItemName) ItemName->color = color;
    if (FullName) FullName->color = color;
    // Colour and frame are set even for a rarity without a term; only the rarity label below keeps
    // its previous text and colour.
    if (IconFrame) IconFrame->node()->layout.style = LookOf(item.rarity).frame;
    const char* term = RarityTerm(item.rarity);
    if (!term || !Rarity) return;
    Rarity->SetTerm(term);
    Rarity->SetParameter("RARITY", term);
    Rarity->color = color;
}

void ItemPreview::CompareItems(Item::Type itemType) {
    // Back to neutral first, since the early return below would otherwise leave the last item's
    // colours on a type that is not compared.
    for (engine::Label* l : {DamageLabel, ArmorLabel, SpeedLabel, HealthLabel})
        if (l) l->color = kEqual;
    if (!EquipmentSlots::IsCompared(itemType) || !currentItem) return;
    const InventoryItem& equipped = *EquipmentSlots::ItemIn(itemType);
    // A worn item is measured against its own record here, so its values come out equal and stay
    // neutral.
    compare(DamageLabel, currentItem->DamageBonus, equipped.DamageBonus);
    compare(ArmorLabel, currentItem->ArmorBonus, equipped.ArmorBonus);
    compare(SpeedLabel, currentItem->SpeedBonus, equipped.SpeedBonus);
    compare(HealthLabel, currentItem->LifeBonus, equipped.LifeBonus);
}

// Uses the same rule as the check in Upgrade: silver exactly equal to the cost is enough.
void ItemPreview::CheckUpgradePossible() {
    if (UpgradeButton && currentItem)
        UpgradeButton->interactable = Player::PlayerSilver >= UpgradeItem::SetUpgradeCost(*currentItem);
}

// Null for a worn item, for a type without comparison and for an empty slot (id 0); statLine then
// hides the equipped side.
const InventoryItem* ItemPreview::ComparedItem() const {
    if (source != Source::Inventory || !currentItem || !EquipmentSlots::IsCompared(currentItem->type))
        return nullptr;
    const InventoryItem* equipped = EquipmentSlots::ItemIn(currentItem->type);
    return equipped && equipped->id != 0 ? equipped : nullptr;
}

void ItemPreview::SetName(const InventoryItem& item) {
    if (!FullName) return;
    // An item without a second name part still sets "TWO", to an empty text, so the previous
    // item's second part disappears.
    const std::string second = item.secoundPartOfName.value_or("");
    FullName->SetParameter(
        "TWO", second.empty() ? std::string{} : engine::Localization::Instance().Translate(second));
    if (ItemName) ItemName->SetParameter("ITEMLVL", upgradeSuffix(item));
}

void ItemPreview::SetIcon(engine::Image* itemIcon, const InventoryItem& item) {
    if (!ItemIcon) return;
    // Prefers the picture the slot already shows. Without one the path is built from the record:
    // "Icons" and "Sword" give "Icons/Sword".
    ItemIcon->picture = itemIcon && !itemIcon->picture.empty()
                            ? itemIcon->picture
                            : item.IconPath.value_or("") + "/" + item.IconName.value_or("");
}

int ItemPreview::CurrentInventoryIndex() const {
    const auto& inv = Player::Inventory;
    if (!inv || !currentItem) return -1;
    // The remembered slot is tried first and the search is the fallback: an item opened in slot 5
    // is found at 4 after an earlier one was removed. Records are matched by identity, so an
    // identical twin is not mistaken for it.
    if (slotid >= 0 && static_cast<std::size_t>(slotid) < inv->size() && (*inv)[slotid] == currentItem)
        return slotid;
    for (std::size_t i = 0; i < inv->size(); ++i)
        if ((*inv)[i] == currentItem) return static_cast<int>(i);
    engine::Log::Debug("ItemPreview: the shown item is no longer in the inventory");
    return -1;
}

// The panel stays open with the reason on it; the next OnShow or ShowEquipItem hides the message
// again.
void ItemPreview::Refuse(const std::string& term) {
    if (!Message) return;
    Message->SetTerm(term);
    Message->node()->Show();
}

// ShowEquipItem does not set `manager`, so for a worn item this uses whichever one was wired up or
// left by an earlier OnShow; with none, the grid is not redrawn here.
void ItemPreview::AfterInventoryChange() {
    if (manager) manager->Populate();
}

void ItemPreview::AfterEquipmentChange() {
    if (MainStats) MainStats->WhenShow();
}

void ItemPreview::HealToFull() {
    // Widening the first operand makes the whole sum 64-bit, so it cannot overflow before the
    // clamp. MaxHealth 100, Health 20 and an item bonus of 15 give 135.
    Player::CurrentHealth =
        Wallet::Clamp(int64_t{Player::MaxHealth} + Player::Health + Player::ItemHealthBonus);
}
