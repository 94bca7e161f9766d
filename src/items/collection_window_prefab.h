// The detail window of a collection entry: rarity, bonus or description, buy and use.
#pragma once

#include <string>

#include "engine/button.h"
#include "engine/component.h"
#include "engine/image.h"
#include "engine/label.h"
#include "items/collections_manager.h"
#include "progression/portrait_database.h"
#include "state/records.h"

class CollectionWindowPrefab : public engine::Component {
  public:
    // The set-up of the buttons and labels for the entry handed to the window; runs once.
    void SetUp();
    void Start() override { SetUp(); }

    // The buy button: pays the gold price once and makes the entry owned.
    void BuyMount();
    // The use button: rides the mount or takes the portrait, then closes the window.
    void UseMount();
    void SetCurrentMount();
    int FindIndexInAvatar() const;
    void setRarity(Item::Rarity rarity);
    void Close();

    CollectionsManager* manager = nullptr;
    engine::Button* closeButton = nullptr;
    engine::Label* nameLabel = nullptr;
    engine::Label* rarityLabel = nullptr;  // term and parameter "RARITY"
    engine::Label* lblPetInfo = nullptr;
    engine::Image* icon = nullptr;
    const MountData* currentMount = nullptr;
    const Portraits* portrait = nullptr;
    engine::Button* buyButton = nullptr;
    engine::Button* useButton = nullptr;
    engine::Label* cost = nullptr;   // parameter "COST"
    engine::Label* bonus = nullptr;  // parameter "BONUS", or the special description
    CollectionsManager::type type = CollectionsManager::type::mount;

    std::string kindName() const override { return "CollectionWindowPrefab"; }

  private:
    std::string Key() const;
    int Price() const;
    bool Owned() const;
    bool setUp_ = false;
};
