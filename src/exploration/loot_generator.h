// Item generation as a function of the loot tables, the level data and the random draws: the same
// draws give the same item, so every rule can be checked without a scene.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "exploration/location_data.h"
#include "state/records.h"

// Where generation takes its random numbers from: the game's source, or a script in tests.
class LootRoll {
  public:
    // An integer in [a, b - 1]; a when b <= a.
    virtual int Range(int a, int b) = 0;
    // A float in [a, b], both ends included.
    virtual float Range(float a, float b) = 0;

  protected:
    LootRoll() = default;
    LootRoll(const LootRoll&) = default;
    LootRoll& operator=(const LootRoll&) = default;
    ~LootRoll() = default;
};

// The game's one random source.
class GameRoll final : public LootRoll {
  public:
    int Range(int a, int b) override;
    float Range(float a, float b) override;
};

// The name and picture lists of generated items (content/loot.json).
struct LootTables {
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
};

class LootGenerator {
  public:
    // Main bonus multiplier of rare items; common items take the level's range as it is.
    static constexpr float kRareMultiplier = 2.7f;
    // Ids of fight, ad and welcome-back drops; chest items carry 20 to 79.
    static constexpr int kDropItemId = 1;

    // A drop of random rarity (9 % rare), id 1.
    static InventoryItem DropItem(const LootTables& tables, const ExplorerLevelData* level, LootRoll& roll);
    // A chest item of the given rarity; its id is drawn last.
    static InventoryItem ChestItem(const LootTables& tables, const ExplorerLevelData* level,
                                   Item::Rarity rarity, LootRoll& roll);
    // Type, genre, name, picture, folder, bonuses and price of an item of `rarity`, drawn in the
    // game's order; id 0. Without level data every bonus is 0.
    static InventoryItem Generate(const LootTables& tables, const ExplorerLevelData* level,
                                  Item::Rarity rarity, LootRoll& roll);
    // Silver of a won fight: 1 to MaxSilverFightReward - 1, and 1 when that bound is 1 or less.
    static int SilverReward(const ExplorerLevelData* level, LootRoll& roll);

    // The generation steps, in the order Generate runs them.
    static Item::Rarity SetRarity(LootRoll& roll);
    static Item::Type SetItemType(LootRoll& roll);
    static Item::Genre SetItemGenre(Item::Type type);
    // The two name terms (`name`, `secoundPartOfName`); an empty list gives an empty term.
    static std::pair<std::string, std::string> SetItemName(const LootTables& tables, Item::Genre genre,
                                                           LootRoll& roll);
    // An asset name of the rarity's picture list of the genre; empty for an empty list.
    static std::string SetItemIcon(const LootTables& tables, Item::Rarity rarity, Item::Genre genre,
                                   LootRoll& roll);
    static std::string SetIconPath(const LootTables& tables, Item::Rarity rarity, Item::Genre genre);
    static float Multiplier(Item::Rarity rarity);
    // The main bonus of the item's type and, 9 % of the time, small extras on the other three.
    static void ItemStats(const ExplorerLevelData& level, float multiplier, InventoryItem& item,
                          LootRoll& roll);
    static int SetCost(const InventoryItem& item, LootRoll& roll);

    // Folder of a genre's pictures inside a rarity folder ("/Sword", "/Armor", "/Boots", "/Ring").
    static const char* GenreFolder(Item::Genre genre);
};
