// Loot generation: silver drops and items assembled from a rarity, a type, a name, a picture,
// bonuses drawn from the current level's ranges and a price.
#pragma once

#include <string>
#include <vector>

#include "engine/component.h"
#include "exploration/location_data.h"
#include "exploration/loot_generator.h"
#include "monetisation/ad_item_drops.h"
#include "state/records.h"

class ExploreManager;

class DropManager : public engine::Component, public AdItemDrops, public LootTables {
  public:
    // Drop of a won fight: silver or an item.
    void SetType();
    void GetCash();
    // An item of random rarity, id 1 (fights, the welcome-back reward, ads).
    void GetItem() override;
    // An item of the given rarity with an id of 20 to 79 (treasure chests, ads).
    void GetItemFromChest(Item::Rarity rarity) override;

    // Appended to a drop's story term when the inventory was full and the item was left behind
    // ("FIGHT_DROP_TEXT_BAG_FULL", "UI_FIND_ITEM_BAG_FULL").
    static constexpr const char* kBagFullSuffix = "_BAG_FULL";

    // The log entry of a drop: its story term and the picture at `path`.
    void ShowLoot(const std::string& path, const std::string& text);

    // Reads the name and picture lists and the drop chance from content/loot.json and checks them;
    // returns the fault naming the file, the field and the entry, or empty (nothing is changed then).
    std::string Load(const std::string& file);

    void Start() override;

    // Content; the name and picture lists are the LootTables.
    int ChanceOnCashDrop = 39;
    ExploreManager* explore = nullptr;
    std::string SilverRewardIcon = "InventoryItems/Utils/silver";  // not read
    // Not read: rare items use the common name lists.
    std::vector<std::string> CommonAllSpeedName, RareFirstPartOfName, RareAllArmorName, RareAllSpeedName,
        RareAllRingName;

    // The last drop: the level it was made on, its silver and its item.
    const ExplorerLevelData* loc() const { return loc_; }
    int Reward() const { return reward_; }
    const InventoryItem& NewItem() const { return newItem_; }

    static const char* GenreFolder(Item::Genre genre) { return LootGenerator::GenreFolder(genre); }

    std::string kindName() const override { return "DropManager"; }

  private:
    // The current level of the exploration, or null (logged) when exploring has no level yet.
    const ExplorerLevelData* LevelData();
    void StoreAndShow(const std::string& text);

    const ExplorerLevelData* loc_ = nullptr;
    int reward_ = 0;
    InventoryItem newItem_;
};
