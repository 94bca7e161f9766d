// One entry of the collections panel: a mount or an avatar, owned or not, and its price.
#pragma once

#include <string>

#include "engine/button.h"
#include "engine/component.h"
#include "engine/image.h"
#include "engine/label.h"
#include "items/collections_manager.h"
#include "progression/portrait_database.h"
#include "state/records.h"

class CollectionPrefab : public engine::Component {
  public:
    // Grey until owned; "owned", "special" or the price below the picture.
    void OnShow();
    // The entry's button: opens the detail window.
    void ShowDetails();

    // The entry's key among the owned entries (nameKey or id), its price and whether it is special.
    std::string Key() const;
    int Price() const;
    bool IsSpecial() const;
    Item::Rarity RarityOf() const;
    const std::string& Picture() const;

    std::string ID;  // the mount's nameKey
    std::string nameKey;
    engine::Image* image = nullptr;
    engine::Image* background = nullptr;
    CollectionsManager::type type = CollectionsManager::type::mount;
    CollectionsManager* manager = nullptr;
    const MountData* item = nullptr;
    const Portraits* portrait = nullptr;
    engine::Node* specialMarker = nullptr;
    engine::Label* costLabel = nullptr;  // parameter "COST"

    std::string kindName() const override { return "CollectionPrefab"; }
};
