// The shop's entries (content/shop.json): silver for gold, packs, and the promo code.
#pragma once

#include <string>
#include <vector>

struct ShopSilverEntry {
    int Cost = 0;   // gold
    int Value = 0;  // silver
};

struct ShopPackEntry {
    std::string name;  // term of its title and the store's product for a pack bought with money
    int type = 0;      // CurrShopItem::Type
    bool isOneTime = false;
    int value = 0;
    int silverValue = 0;
    std::string keyValue;
    int numberOfRandomCrystals = 0;
    int GoldCost = 0;
    std::string image;
};

struct ShopContent {
    std::vector<ShopSilverEntry> Silver;
    std::vector<ShopPackEntry> Packs;
    std::string PromoCode = "VUZAVADEZEZU";

    // Reads the file; returns the fault naming the file and the entry, or empty.
    std::string Load(const std::string& file);
};
