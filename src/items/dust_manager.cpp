// Dust values and the dust offers.
#include "items/dust_manager.h"

#include <set>

#include "engine/content_json.h"
#include "engine/content_reader.h"
#include "items/equipment_slots.h"
#include "items/explorer_inventory_manager.h"
#include "state/player.h"
#include "state/wallet.h"

// Values items in dust, sells made-to-order items for dust and loads those offers from a JSON
// file. A purchase tests the hero level, then the room in the inventory, and only then takes the
// dust and adds the item. Loading gathers the offers in a local list and hands them over at the
// end, so the caller's list keeps its old contents when a fault is returned.
int DustManager::setDustValue(const InventoryItem& item) {
    return EquipmentSlots::ItemPower(item);
}

DustManager::BuyResult DustManager::Buy(const DustOffer& offer) {
    if (Player::PlayerLevel < offer.playerLevel) return BuyResult::Locked;
    // Checked before the dust is taken, so a full bag never swallows the price.
    if (static_cast<long long>(Player::Inventory ? Player::Inventory->size() : 0) >=
        Player::NumberOfSlotsInInventory)
        return BuyResult::InventoryFull;
    // The last test is also the payment, so nothing after it may refuse the purchase.
    if (!Wallet::Pay(Player::Dust, offer.dustCost)) return BuyResult::NotEnoughDust;
    // The returned flag can be ignored, because the same capacity test has already passed above.
    ExplorerInventoryManager::AddItemToPlayerInventory(1, offer.item.name.value_or(""), offer.item);
    return BuyResult::Bought;
}

std::string DustManager::LoadOffers(const std::string& file, std::vector<DustOffer>& out) {
    nlohmann::json j;
    if (auto err = engine::ReadContentJson(file, j); !err.empty()) return err;
    if (!j.is_object() || !j.contains("Offers") || !j["Offers"].is_array() || j["Offers"].empty())
        return file + ": needs a non-empty array \"Offers\"";
    std::vector<DustOffer> offers;
    std::set<std::string> names;
    int index = 0;
    try {
        for (const auto& e : j["Offers"]) {
            // Entries are counted from 0, so a fault in the third offer is reported under
            // Offers[2].
            const engine::ContentEntry r(e, file + ": Offers[" + std::to_string(index++) + "]: ",
                                         {"name", "type", "rarity", "IconPath", "IconName", "IntelectBonus",
                                          "LuckBonus", "value", "dustCost", "playerLevel"});
            DustOffer o;
            InventoryItem& item = o.item;
            item.id = 1;
            item.name = r.String("name");
            // Only the slots that nothing else fills.
            item.type = r.Enum("type", {"Book", "Luck"}) == 0 ? Item::Type::Book : Item::Type::Luck;
            item.genre = item.type == Item::Type::Luck ? Item::Genre::Neclace : Item::Genre::Mount;
            item.rarity =
                static_cast<Item::Rarity>(r.Enum("rarity", {"Common", "Rare", "Epic", "Legendary"}));
            item.IconPath = r.String("IconPath");
            item.IconName = r.String("IconName");
            item.IntelectBonus = r.Int("IntelectBonus", 0, 10000, false);
            item.LuckBonus = r.Int("LuckBonus", 0, 10000, false);
            // Both bonuses are read with a lower bound of 0, so the sum is 0 only when both are.
            if (item.IntelectBonus + item.LuckBonus == 0) r.Fail("the item adds neither intellect nor luck");
            item.SellCostInSilver = r.Int("value", 0, 1000000000);
            o.dustCost = r.Int("dustCost", 1, 1000000000);
            o.playerLevel = r.Int("playerLevel", 0, 100000, false);
            // The insertion reports false when an earlier entry already put the same name into the
            // set.
            if (!names.insert(*item.name).second) r.Fail("name " + *item.name + " is used twice");
            offers.push_back(std::move(o));
        }
    } catch (const engine::ContentEntryFault& fault) {
        // One bad entry rejects the whole file, as this returns before out is assigned.
        return fault.what();
    }
    out = std::move(offers);
    return {};
}
