// The inventory panel.
#include "items/inventory_manager.h"

#include <algorithm>
#include <string>

#include "engine/log.h"
#include "engine/runtime.h"
#include "items/crystal_manager.h"
#include "items/equipment_slots.h"
#include "items/inventory_slot_object.h"
#include "items/item_preview.h"
#include "monetisation/ad_manager.h"
#include "state/currency_converter.h"
#include "state/internet_checker.h"
#include "state/player.h"
#include "state/wallet.h"

namespace {

// Truncation toward zero of a float held within the int range, which a float beyond it has no
// defined conversion for.
int64_t TruncWithinInt(float x) {
    // Only NaN differs from itself; std::clamp would let it through to the cast.
    if (!(x == x)) return 0;
    // A float cannot hold 2147483647 exactly, so the upper bound is one above the int range. The
    // 64-bit result has room for it, and SaleValue clamps the final sum.
    return static_cast<int64_t>(std::clamp(x, -2147483648.0f, 2147483648.0f));
}

std::string pictureOf(const InventoryItem& item) {
    return item.IconPath.value_or("") + "/" + item.IconName.value_or("");
}

// The empty string stands for no style, and SetRarity hides the frame when it gets one.
const char* rarityStyle(Item::Rarity rarity) {
    switch (rarity) {
        case Item::Rarity::Common:
            return "rarity-common";
        case Item::Rarity::Rare:
            return "rarity-rare";
        case Item::Rarity::Epic:
            return "rarity-epic";
        case Item::Rarity::Legendary:
            return "rarity-legendary";
        case Item::Rarity::none:
            break;
    }
    return "";
}

}  // namespace

// Redraws the whole panel from the Player state: first the counters, then the slots, then the sale
// totals. The slots are created, wiped and filled in that order, with slotID as the cursor that
// SetRarity reads too.
void InventoryManager::Populate() {
    if (Inventory) Inventory->Show();
    if (dustValue) dustValue->SetParameter("VALUE", CurrencyConverter::CurrencyToString(Player::Dust));
    if (silverValue) silverValue->SetText(CurrencyConverter::CurrencyToString(Player::PlayerSilver));
    RefreshCrystalCounters();
    RefreshFill();

    const std::size_t items = Player::Inventory ? Player::Inventory->size() : 0;
    // Update compares the current count with this one to decide whether a redraw is due.
    drawnItems_ = items;
    const std::size_t capacity =
        Player::NumberOfSlotsInInventory > 0 ? static_cast<std::size_t>(Player::NumberOfSlotsInInventory) : 0;
    // The larger number wins, so an inventory above its capacity is still drawn in full: 32 items
    // with a capacity of 30 ask for 32 slots.
    EnsureSlots(std::max(items, capacity));

    // Slots are reused between redraws, so all of them are wiped, or those past the last item
    // would keep showing items that are gone.
    for (InventorySlotObject* slot : InventorySlot) {
        slot->isTaken = false;
        slot->cost = 0;
        if (slot->ItemImage) slot->ItemImage->picture = InventoryEmptySlot;
        if (slot->RarityImage) slot->RarityImage->node()->Hide();
        if (slot->best) slot->best->Hide();
    }

    slotID = 0;
    // The index i walks the inventory and slotID the slots. They part at a null entry: with A,
    // null, B the item B lands in slot 1 although its index is 2. The second bound matters when
    // fewer slots could be made than there are items.
    for (std::size_t i = 0; i < items && static_cast<std::size_t>(slotID) < InventorySlot.size(); ++i) {
        const Ref<InventoryItem>& item = (*Player::Inventory)[i];
        if (!item) continue;  // a broken save may hold a null entry; it has nothing to show
        InventorySlotObject* slot = InventorySlot[static_cast<std::size_t>(slotID)];
        slot->isTaken = true;
        if (slot->ItemImage) slot->ItemImage->picture = pictureOf(*item);
        slot->cost = item->SellCostInSilver;
        // Works on the slot at slotID, so it has to run before the increment below.
        SetRarity(*item);
        if (EquipmentSlots::IsCompared(item->type) && slot->best) {
            const InventoryItem* equipped = EquipmentSlots::ItemIn(item->type);
            // Strictly greater, so an item equal in power to the equipped one gets no mark.
            if (EquipmentSlots::ItemPower(*item) > EquipmentSlots::ItemPower(*equipped)) slot->best->Show();
        }
        ++slotID;
    }

    bank = 0;
    const int total = GetCost();
    if (SellAllIncome) SellAllIncome->SetParameter("COST", CurrencyConverter::CurrencyToString(total));
    if (SellAllButton) SellAllButton->interactable = total != 0;
    if (SellAdButton) SellAdButton->interactable = total != 0 && InternetChecker::isInternetConnected();
}

// Adds to whatever bank already holds, so callers set bank to 0 first; otherwise a second call
// would count every item twice.
int InventoryManager::GetCost() {
    // From the inventory itself: items keep arriving while the panel is open (the hero explores
    // on), and a sale must pay for everything it removes.
    if (Player::Inventory)
        for (const Ref<InventoryItem>& item : *Player::Inventory)
            if (item) bank = Wallet::Add(bank, SaleValue(item->SellCostInSilver));
    return bank;
}

void InventoryManager::SellAllItemsButton() {
    bank = 0;
    // Taken before the list is cleared, because GetCost reads the list.
    const int total = GetCost();
    if (Player::Inventory) Player::Inventory->clear();
    Player::PlayerSilver = Wallet::Add(Player::PlayerSilver, total);
    bank = 0;
    // The details panel may be showing an item that has just been sold.
    CloseDetails();
    if (SellAllIncome) SellAllIncome->SetParameter("COST", "0");
    Populate();
}

void InventoryManager::SellAllWithAd() {
    if (!ads) ads = engine::Runtime::Current().FindObjectOfType<AdManager>();
    if (!ads) {
        engine::Log::Warning("InventoryManager: no AdManager in the scene");
        return;
    }
    AdManager::Reward reward;
    // The sale is left entirely to this callback, so the inventory and the silver stay as they are
    // until it is called. It captures a bare this, so the manager must still exist by then.
    reward.grant = [this] { DoubleInventoryReward(); };
    ads->ShowRewardedAd(AdManager::AdType::DoubleInventory, "sellItems", *this, std::move(reward));
}

// Empties the inventory without paying for it; DoubleInventoryReward credits the silver before it
// calls this.
void InventoryManager::CleanInventory() {
    if (Player::Inventory) Player::Inventory->clear();
    bank = 0;
    if (SellAllIncome) SellAllIncome->SetParameter("COST", "0");
    Populate();
}

void InventoryManager::SetRarity(const InventoryItem& item) {
    if (slotID < 0 || static_cast<std::size_t>(slotID) >= InventorySlot.size()) return;
    engine::Image* frame = InventorySlot[static_cast<std::size_t>(slotID)]->RarityImage;
    if (!frame) return;
    const char* style = rarityStyle(item.rarity);
    frame->node()->layout.style = style;
    // An item whose rarity has no style gets its frame hidden.
    frame->node()->SetActive(*style != '\0');
}

// Builds the details panel at most once, since a panel that is already set ends the call. Without
// a PrefabParent the panel goes under the scene root.
void InventoryManager::CreatePrefab() {
    if (InventoryDetails || !InventoryPrefab) return;
    engine::Node* parent = PrefabParent ? PrefabParent : &engine::Runtime::Current().root();
    engine::Node* panel = parent->Instantiate(InventoryPrefab);
    InventoryDetails = panel ? panel->FindInChildren<ItemPreview>() : nullptr;
    if (!InventoryDetails) {
        engine::Log::Warning("InventoryManager: the item details template has no ItemPreview");
        return;
    }
    InventoryDetails->manager = this;
    panel->Hide();
}

bool InventoryManager::checkIsPrevCreated() {
    CreatePrefab();
    return true;
}

void InventoryManager::DoubleInventoryReward() {
    // The ad ran over the game, which kept exploring: the total is of what is in the inventory now.
    bank = 0;
    // Widened before doubling, since a total of 1500000000 becomes 3000000000, which no longer
    // fits an int. The silver is credited first because CleanInventory empties the list that
    // GetCost adds up.
    Player::PlayerSilver = Wallet::Add(Player::PlayerSilver, 2 * static_cast<int64_t>(GetCost()));
    CleanInventory();
}

void InventoryManager::CloseDetails() {
    if (InventoryDetails && InventoryDetails->node()->activeSelf()) InventoryDetails->Close();
}

// The fill display is checked on every update, even with the panel closed, while the slots are
// redrawn only on a changed item count. A change that comes while the details are open leaves
// drawnItems_ as it was, so the redraw follows once they close.
void InventoryManager::Update() {
    RefreshFill();
    const std::size_t items = Player::Inventory ? Player::Inventory->size() : 0;
    // Not while the details panel is open: it shows one of the drawn slots.
    if (items != drawnItems_ && Inventory && Inventory->activeInHierarchy() &&
        !(InventoryDetails && InventoryDetails->node()->activeInHierarchy()))
        Populate();
}

void InventoryManager::RefreshFill() {
    const long long count = Player::Inventory ? static_cast<long long>(Player::Inventory->size()) : 0;
    const long long capacity = Player::NumberOfSlotsInInventory;
    // Skips the formatting and label updates while neither number has changed.
    if (count == shownCount_ && capacity == shownCapacity_) return;
    shownCount_ = count;
    shownCapacity_ = capacity;
    const bool full = IsFull();
    if (FillLabel) {
        FillLabel->SetParameter("COUNT", CurrencyConverter::CurrencyToString(count));
        // A negative capacity is shown as 0.
        FillLabel->SetParameter("MAX", CurrencyConverter::CurrencyToString(std::max(capacity, 0LL)));
        FillLabel->color = full ? FullColor : FillColor;
    }
    if (FullMark) FullMark->SetActive(full);
}

// A missing list counts as 0 items, and a count above the capacity is full as well.
bool InventoryManager::IsFull() {
    const long long count = Player::Inventory ? static_cast<long long>(Player::Inventory->size()) : 0;
    return count >= Player::NumberOfSlotsInInventory;
}

// The price plus the Trade level, twice the CartSkill_3 level and the Trade boost as a percentage
// of the price. With cost 200, Trade level 3, cart level 5 and boost 25 that is 200 + 3 + 10 + 50
// = 263. A missing skill record adds nothing.
int InventoryManager::SaleValue(int cost) {
    // Worked out in long and held within the int range: saved levels may be anywhere in it.
    int64_t value = int64_t{cost} + TradeLevel();
    if (Player::CartSkillsData)
        if (const auto* cart = Player::CartSkillsData->find("CartSkill_3"); cart && *cart)
            value += 2 * int64_t{(*cart)->Level};
    if (Player::ExplorerSkillDatabase)
        if (const auto* trade = Player::ExplorerSkillDatabase->find("Trade");
            trade && *trade && (*trade)->UpgradeBoost != 0)
            value += TruncWithinInt(static_cast<float>((*trade)->UpgradeBoost) / 100.0f *
                                    static_cast<float>(cost));
    return Wallet::Clamp(value);
}

int InventoryManager::TradeLevel() {
    if (Player::ExplorerSkillDatabase)
        if (const auto* trade = Player::ExplorerSkillDatabase->find("Trade"); trade && *trade)
            return (*trade)->level;
    // SaleValue comes here for every item, so a plain log call would repeat the message with each
    // total.
    engine::Log::Once("missing-skill-Trade", "Skill record \"Trade\" is missing; counted as level 0");
    return 0;
}

// Only ever adds slots; when the capacity shrinks, the surplus ones stay and are drawn empty.
void InventoryManager::EnsureSlots(std::size_t count) {
    if (!SlotTemplate || !SlotParent) return;
    while (InventorySlot.size() < count) {
        InventorySlotObject* slot = SlotTemplate(*SlotParent, static_cast<int>(InventorySlot.size()));
        // Without this exit the list would stop growing and the loop would never end.
        if (!slot) return;
        // Set before the slot joins the list, so every slot made here can reach its manager.
        slot->inventoryManager = this;
        InventorySlot.push_back(slot);
    }
}

void InventoryManager::RefreshCrystalCounters() {
    if (crystals) crystals->Populate();
}
