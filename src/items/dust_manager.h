// Dust: what an item is worth when broken, and the items dust buys (the hero's book and charm).
#pragma once

#include <string>
#include <vector>

#include "engine/component.h"
#include "state/records.h"

// An item made to order for dust; the only source of the book and charm slots' items.
struct DustOffer {
    InventoryItem item;  // type, rarity, genre, name, picture, bonuses and sale value
    int dustCost = 0;
    int playerLevel = 0;  // hero level from which it is offered
};

class DustManager : public engine::Component {
  public:
    enum class BuyResult { Bought, NotEnoughDust, InventoryFull, Locked };

    // The dust value of an item: its item power.
    static int setDustValue(const InventoryItem& item);

    // Takes the offer's dust and puts its item into the inventory, both or neither.
    static BuyResult Buy(const DustOffer& offer);

    // Reads content/dust_shop.json; returns the fault naming the file and the entry, or empty.
    static std::string LoadOffers(const std::string& file, std::vector<DustOffer>& out);

    std::string kindName() const override { return "DustManager"; }
};
