// Item generation from the loot tables, the level data and the random draws.
#include "exploration/loot_generator.h"

#include <cstdint>

#include "engine/random.h"

namespace {

// Rolls between 0 and 100 (0 to 99): rare items and extra bonuses at 91 and above (9 %),
// whole sword names at 50 and below (51 %).
constexpr int kRareFrom = 91;
constexpr int kExtraBonusFrom = 91;
constexpr int kWholeSwordNameUpTo = 50;
constexpr int kChestIdFrom = 20, kChestIdBelow = 80;
// Price factor per bonus point, both ends included.
constexpr int kCommonPriceMin = 2, kCommonPriceMax = 4;
constexpr int kRarePriceMin = 4, kRarePriceMax = 9;

// 32-bit sums and products wrap like the game's integers instead of being undefined.
int32_t Add(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}
int32_t Mul(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b));
}

// Truncation toward zero, saturated at the int range.
int32_t Trunc(float x) {
    if (!(x == x)) return 0;
    if (x >= 2147483648.0f) return INT32_MAX;
    if (x <= -2147483648.0f) return INT32_MIN;
    return static_cast<int32_t>(x);
}

// A random integer in [0, max], both ends included.
int UpTo(LootRoll& roll, int max) {
    return roll.Range(0, Add(max, 1));
}

// An entry at an index between 0 and the list's length, so every entry can be picked. The draw
// is made also for an empty list, which gives an empty term.
std::string AnyOf(const std::vector<std::string>& list, LootRoll& roll) {
    const int i = roll.Range(0, static_cast<int>(list.size()));
    if (i < 0 || static_cast<std::size_t>(i) >= list.size()) return {};
    return list[static_cast<std::size_t>(i)];
}

}  // namespace

int GameRoll::Range(int a, int b) {
    return engine::Random::Range(a, b);
}

float GameRoll::Range(float a, float b) {
    return engine::Random::Range(a, b);
}

InventoryItem LootGenerator::DropItem(const LootTables& tables, const ExplorerLevelData* level,
                                      LootRoll& roll) {
    const Item::Rarity rarity = SetRarity(roll);
    InventoryItem item = Generate(tables, level, rarity, roll);
    item.id = kDropItemId;
    return item;
}

InventoryItem LootGenerator::ChestItem(const LootTables& tables, const ExplorerLevelData* level,
                                       Item::Rarity rarity, LootRoll& roll) {
    InventoryItem item = Generate(tables, level, rarity, roll);
    item.id = roll.Range(kChestIdFrom, kChestIdBelow);
    return item;
}

InventoryItem LootGenerator::Generate(const LootTables& tables, const ExplorerLevelData* level,
                                      Item::Rarity rarity, LootRoll& roll) {
    InventoryItem item;
    item.rarity = rarity;
    item.type = SetItemType(roll);
    item.genre = SetItemGenre(item.type);
    auto [name, second] = SetItemName(tables, item.genre, roll);
    item.name = std::move(name);
    item.secoundPartOfName = std::move(second);
    item.IconName = SetItemIcon(tables, rarity, item.genre, roll);
    item.IconPath = SetIconPath(tables, rarity, item.genre);
    if (level) ItemStats(*level, Multiplier(rarity), item, roll);
    item.SellCostInSilver = SetCost(item, roll);
    return item;
}

int LootGenerator::SilverReward(const ExplorerLevelData* level, LootRoll& roll) {
    return roll.Range(1, level ? level->MaxSilverFightReward : 1);
}

Item::Rarity LootGenerator::SetRarity(LootRoll& roll) {
    return roll.Range(0, 100) >= kRareFrom ? Item::Rarity::Rare : Item::Rarity::Common;
}

Item::Type LootGenerator::SetItemType(LootRoll& roll) {
    // The game's table also maps 5 to Health, which a draw between 1 and 5 never yields.
    static constexpr Item::Type kTypes[] = {Item::Type::Weapon, Item::Type::Armor, Item::Type::Boots,
                                            Item::Type::Health};
    const int d = roll.Range(1, 5);
    return d >= 1 && d <= 3 ? kTypes[d - 1] : kTypes[3];
}

Item::Genre LootGenerator::SetItemGenre(Item::Type type) {
    switch (type) {
        case Item::Type::Weapon:
            return Item::Genre::Sword;
        case Item::Type::Armor:
            return Item::Genre::Armor;
        case Item::Type::Boots:
            return Item::Genre::Buts;
        default:
            return Item::Genre::Ring;
    }
}

std::pair<std::string, std::string> LootGenerator::SetItemName(const LootTables& tables, Item::Genre genre,
                                                               LootRoll& roll) {
    switch (genre) {
        case Item::Genre::Sword:
            if (roll.Range(0, 100) <= kWholeSwordNameUpTo)
                return {AnyOf(tables.CommonAllSwordName, roll), {}};
            return {AnyOf(tables.CommonFirstPartOfName, roll), "BASE_SWORD"};
        case Item::Genre::Armor:
            return {AnyOf(tables.CommonAllArmorName, roll), {}};
        case Item::Genre::Buts:
            roll.Range(0, 100);  // drawn and not used, as the game does
            return {"BASE_BOOTS", AnyOf(tables.CommonFirstPartOfNameBoots, roll)};
        default:
            roll.Range(0, 100);  // drawn and not used, as the game does
            return {"BASE_RING", AnyOf(tables.CommonFirstPartOfNameRing, roll)};
    }
}

std::string LootGenerator::SetItemIcon(const LootTables& tables, Item::Rarity rarity, Item::Genre genre,
                                       LootRoll& roll) {
    const bool rare = rarity == Item::Rarity::Rare;
    const std::vector<std::string>* list = nullptr;
    switch (genre) {
        case Item::Genre::Sword:
            list = rare ? &tables.RareSwordImages : &tables.CommonSwordImages;
            break;
        case Item::Genre::Armor:
            list = rare ? &tables.RareArmorImages : &tables.CommonArmorImages;
            break;
        case Item::Genre::Buts:
            list = rare ? &tables.RareSpeedImages : &tables.CommonSpeedImages;
            break;
        default:
            list = rare ? &tables.RareRingImages : &tables.CommonRingImages;
            break;
    }
    // Between 0 and length - 1: the last picture of a longer list is never drawn.
    const int i = roll.Range(0, static_cast<int>(list->size()) - 1);
    if (i < 0 || static_cast<std::size_t>(i) >= list->size()) return {};
    return (*list)[static_cast<std::size_t>(i)];
}

std::string LootGenerator::SetIconPath(const LootTables& tables, Item::Rarity rarity, Item::Genre genre) {
    return (rarity == Item::Rarity::Rare ? tables.RareIconPath : tables.CommonIconPath) + GenreFolder(genre);
}

float LootGenerator::Multiplier(Item::Rarity rarity) {
    return rarity == Item::Rarity::Rare ? kRareMultiplier : 1.0f;
}

void LootGenerator::ItemStats(const ExplorerLevelData& l, float multiplier, InventoryItem& item,
                              LootRoll& roll) {
    auto main = [multiplier, &roll](int min, int max) {
        // Rounded to float before the draw, as the game scales its bounds in single precision.
        const volatile float lo = static_cast<float>(min) * multiplier;
        const volatile float hi = static_cast<float>(max) * multiplier;
        return Trunc(roll.Range(static_cast<float>(lo), static_cast<float>(hi)));
    };
    item.DamageBonus = item.ArmorBonus = item.LifeBonus = item.SpeedBonus = 0;
    switch (item.type) {
        case Item::Type::Weapon:
            item.DamageBonus = main(l.MinAttack, l.MaxAttack);
            break;
        case Item::Type::Armor:
            item.ArmorBonus = main(l.MinDefense, l.MaxDefense);
            break;
        case Item::Type::Boots:
            item.SpeedBonus = main(l.MinSpeed, l.MaxSpeed);
            break;
        default:
            item.LifeBonus = main(l.MinHealth, l.MaxHealth);
            break;
    }
    if (roll.Range(0, 100) < kExtraBonusFrom) return;
    // Small extras on the three other bonuses, bounded by the level's unscaled minimum.
    switch (item.type) {
        case Item::Type::Weapon:
            item.ArmorBonus = UpTo(roll, l.MinDefense);
            item.LifeBonus = UpTo(roll, l.MinHealth);
            item.SpeedBonus = UpTo(roll, l.MinSpeed);
            break;
        case Item::Type::Armor:
            item.DamageBonus = UpTo(roll, l.MinAttack);
            item.LifeBonus = UpTo(roll, l.MinHealth);
            item.SpeedBonus = UpTo(roll, l.MinSpeed);
            break;
        case Item::Type::Boots:
            item.DamageBonus = UpTo(roll, l.MinAttack);
            item.ArmorBonus = UpTo(roll, l.MinDefense);
            item.LifeBonus = UpTo(roll, l.MinHealth);
            break;
        default:
            item.DamageBonus = UpTo(roll, l.MinAttack);
            item.ArmorBonus = UpTo(roll, l.MinDefense);
            item.SpeedBonus = UpTo(roll, l.MinSpeed);
            break;
    }
}

int LootGenerator::SetCost(const InventoryItem& item, LootRoll& roll) {
    const bool rare = item.rarity == Item::Rarity::Rare;
    const int lo = rare ? kRarePriceMin : kCommonPriceMin;
    const int hi = (rare ? kRarePriceMax : kCommonPriceMax) + 1;
    const int f1 = roll.Range(lo, hi);
    const int f2 = roll.Range(lo, hi);
    const int f3 = roll.Range(lo, hi);
    const int f4 = roll.Range(lo, hi);
    return Add(Add(Add(Mul(f1, item.DamageBonus), Mul(f2, item.ArmorBonus)), Mul(f3, item.SpeedBonus)),
               Mul(f4, item.LifeBonus));
}

const char* LootGenerator::GenreFolder(Item::Genre g) {
    switch (g) {
        case Item::Genre::Sword:
            return "/Sword";
        case Item::Genre::Armor:
            return "/Armor";
        case Item::Genre::Buts:
            return "/Boots";
        default:
            return "/Ring";
    }
}
