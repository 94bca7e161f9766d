// Hero portraits of the content (content/portraits.json).
#pragma once

#include <string>
#include <vector>

#include "state/records.h"

struct Portraits {
    std::string id;        // term of its name and its key among the owned collection entries
    std::string Portrait;  // picture path
    int GoldCost = 0;
    int type = 1;  // CollectionsManager::type::avatar
    Item::Rarity rarity = Item::Rarity::Common;
    bool isSpecial = false;
    std::string DescKeyIfIsSpecial;
};

struct PortraitDatabase {
    std::vector<Portraits> Avatars;

    // The portrait picture of an index; the first portrait for an index outside the list.
    const std::string& PictureOf(int index) const;
    // The index of the portrait `id`, or -1.
    int IndexOf(const std::string& id) const;
    // Reads the file; returns the fault naming the file and the entry, or empty.
    std::string Load(const std::string& file);
};
