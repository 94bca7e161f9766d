// Hero portraits of the content (content/portraits.json).
#pragma once

#include <string>
#include <vector>

#include "state/records.h"

struct Portraits {
    int id = 0;
    std::string Portrait;  // picture path
    int GoldCost = 0;
    Item::Type type = Item::Type::Crap;
    Item::Rarity rarity = Item::Rarity::Common;
    bool isSpecial = false;
    std::string DescKeyIfIsSpecial;
};

struct PortraitDatabase {
    std::vector<Portraits> Avatars;

    // The portrait picture of an index; the first portrait for an index outside the list.
    const std::string& PictureOf(int index) const;
    // Reads the file; returns the fault naming the file and the entry, or empty.
    std::string Load(const std::string& file);
};
