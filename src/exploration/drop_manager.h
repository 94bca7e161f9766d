// Loot generation: silver drops and items assembled from a rarity, a type, a name, a picture,
// bonuses drawn from the current level's ranges and a price.
#pragma once

#include <string>
#include <vector>

#include "engine/component.h"
#include "exploration/location_data.h"
#include "monetisation/ad_item_drops.h"
#include "state/records.h"

class ExploreManager;

class DropManager : public engine::Component, public AdItemDrops {
  public:
    // Drop of a won fight: silver or an item.
    void SetType();
    void GetCash();
    // An item of random rarity, id 1 (fights, the welcome-back reward, ads).
    void GetItem() override;
    // An item of the given rarity with an id of 20 to 79 (treasure chests, ads).
    void GetItemFromChest(Item::Rarity rarity) override;

    // Generation steps; each returns its value and keeps it in the matching working field.
    Item::Rarity SetRarity();
    Item::Type SetItemType();
    Item::Genre SetItemGenre();
    std::string SetItemName();
    std::string SetItemIcon();
    std::string SetIconPath();
    void SetStats();
    void ItemStats(float multiplier);
    int SetCost();

    // Appended to a drop's story term when the inventory was full and the item was left behind
    // ("FIGHT_DROP_TEXT_BAG_FULL", "UI_FIND_ITEM_BAG_FULL").
    static constexpr const char* kBagFullSuffix = "_BAG_FULL";

    // The log entry of a drop: its story term and the picture at `path`.
    void ShowLoot(const std::string& path, const std::string& text);

    // Reads the name and picture lists and the drop chance from content/loot.json and checks them;
    // returns the fault naming the file, the field and the entry, or empty (nothing is changed then).
    std::string Load(const std::string& file);

    void Start() override;

    // Content.
    int ChanceOnCashDrop = 39;
    ExploreManager* explore = nullptr;
    std::string CommonIconPath = "InventoryItems/1.Common";
    std::string RareIconPath = "InventoryItems/2.Rare";
    std::vector<std::string> CommonFirstPartOfName;
    std::vector<std::string> CommonAllSwordName;
    std::vector<std::string> CommonAllArmorName;
    std::vector<std::string> CommonFirstPartOfNameBoots;
    std::vector<std::string> CommonFirstPartOfNameRing;
    // Picture lists hold asset names; the folder comes from the rarity and the genre.
    std::vector<std::string> CommonSwordImages, CommonArmorImages, CommonSpeedImages, CommonRingImages;
    std::vector<std::string> RareSwordImages, RareArmorImages, RareSpeedImages, RareRingImages;

    // Working fields, overwritten by every drop.
    const ExplorerLevelData* loc = nullptr;
    int Reward = 0;
    InventoryItem NewItem;
    Item::Rarity rarity = Item::Rarity::Common;
    Item::Type type = Item::Type::Weapon;
    Item::Genre genre = Item::Genre::Sword;
    std::string name, iconName, iconPath;
    int cost = 0;

    // Folder of a genre's pictures inside a rarity folder ("/Sword", "/Armor", "/Boots", "/Ring").
    static const char* GenreFolder(Item::Genre genre);

    std::string kindName() const override { return "DropManager"; }

  private:
    // The current level of the exploration, or null (logged) when exploring has no level yet.
    const ExplorerLevelData* LevelData();
    // Type, genre, name, picture, folder, bonuses and price of NewItem, in the game's order.
    void Generate();
    void StoreAndShow(int id, const std::string& text);
};
