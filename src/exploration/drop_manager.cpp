// Loot generation and the drop log entries.
#include "exploration/drop_manager.h"

#include <cstdint>

#include "engine/content_json.h"
#include "engine/image.h"
#include "engine/int_math.h"
#include "engine/label.h"
#include "engine/log.h"
#include "engine/picture_map.h"
#include "engine/random.h"
#include "engine/runtime.h"
#include "exploration/explore_manager.h"
#include "exploration/story_template_parent.h"
#include "items/explorer_inventory_manager.h"
#include "state/player.h"
#include "state/wallet.h"

namespace {

// Main bonus multiplier of rare items.
constexpr float kRareMultiplier = 2.7f;
// Rolls between 0 and 100 (0 to 99): rare items and extra bonuses at 91 and above (9 %),
// whole sword names at 50 and below (51 %).
constexpr int kRareFrom = 91;
constexpr int kExtraBonusFrom = 91;
constexpr int kWholeSwordNameUpTo = 50;
// Ids of items from chests: 20 to 79; other drops carry 1.
constexpr int kDropItemId = 1;
constexpr int kChestIdFrom = 20, kChestIdBelow = 80;
// Price factor per bonus point, both ends included.
constexpr int kCommonPriceMin = 2, kCommonPriceMax = 4;
constexpr int kRarePriceMin = 4, kRarePriceMax = 9;

// An entry at an index between 0 and the list's length, so every entry can be picked.
const std::string& AnyOf(const std::vector<std::string>& list, const char* what) {
    static const std::string none;
    const int i = engine::Random::Range(0, static_cast<int>(list.size()));
    if (list.empty()) {
        engine::Log::Once(std::string("DropManager.empty:") + what,
                          std::string("loot list ") + what + " is empty");
        return none;
    }
    return list[static_cast<std::size_t>(i)];
}

// A random integer in [0, max], both ends included.
int UpTo(int max) {
    return engine::Random::Range(0, engine::WrappingSum(max, 1));
}

}  // namespace

void DropManager::SetType() {
    loc = LevelData();
    const int roll = engine::Random::Range(0, 100);
    if (ChanceOnCashDrop < roll)
        GetCash();
    else
        GetItem();
}

void DropManager::GetCash() {
    if (!loc) loc = LevelData();
    const int max = loc ? loc->MaxSilverFightReward : 1;
    Reward = engine::Random::Range(1, max);
    Player::PlayerSilver = Wallet::Add(Player::PlayerSilver, Reward);
    ShowLoot("InventoryItems/Utils/silver", "UI_FIND_SILVER");
}

void DropManager::GetItem() {
    loc = LevelData();
    NewItem = InventoryItem{};
    rarity = SetRarity();
    NewItem.rarity = rarity;
    NewItem.id = kDropItemId;
    Generate();
    StoreAndShow(kDropItemId, "FIGHT_DROP_TEXT");
}

void DropManager::GetItemFromChest(Item::Rarity r) {
    // The level is read at the moment of the drop: a chest may be the first drop of a run.
    loc = LevelData();
    NewItem = InventoryItem{};
    rarity = r;
    NewItem.rarity = r;
    Generate();
    NewItem.id = engine::Random::Range(kChestIdFrom, kChestIdBelow);
    StoreAndShow(NewItem.id, "UI_FIND_ITEM");
}

Item::Rarity DropManager::SetRarity() {
    const int roll = engine::Random::Range(0, 100);
    rarity = roll >= kRareFrom ? Item::Rarity::Rare : Item::Rarity::Common;
    return rarity;
}

Item::Type DropManager::SetItemType() {
    // 5 -> Health is in the game's table too, but a draw between 1 and 5 never yields it.
    switch (engine::Random::Range(1, 5)) {
        case 1:
            type = Item::Type::Weapon;
            break;
        case 2:
            type = Item::Type::Armor;
            break;
        case 3:
            type = Item::Type::Boots;
            break;
        default:
            type = Item::Type::Health;
            break;
    }
    return type;
}

Item::Genre DropManager::SetItemGenre() {
    switch (type) {
        case Item::Type::Weapon:
            genre = Item::Genre::Sword;
            break;
        case Item::Type::Armor:
            genre = Item::Genre::Armor;
            break;
        case Item::Type::Boots:
            genre = Item::Genre::Buts;
            break;
        default:
            genre = Item::Genre::Ring;
            break;
    }
    return genre;
}

std::string DropManager::SetItemName() {
    std::string second;
    switch (genre) {
        case Item::Genre::Sword: {
            const int roll = engine::Random::Range(0, 100);
            if (roll <= kWholeSwordNameUpTo) {
                name = AnyOf(CommonAllSwordName, "CommonAllSwordName");
            } else {
                name = AnyOf(CommonFirstPartOfName, "CommonFirstPartOfName");
                second = "BASE_SWORD";
            }
            break;
        }
        case Item::Genre::Armor:
            name = AnyOf(CommonAllArmorName, "CommonAllArmorName");
            break;
        case Item::Genre::Buts:
            engine::Random::Range(0, 100);  // drawn and not used, as the game does
            name = "BASE_BOOTS";
            second = AnyOf(CommonFirstPartOfNameBoots, "CommonFirstPartOfNameBoots");
            break;
        default:
            engine::Random::Range(0, 100);  // drawn and not used, as the game does
            name = "BASE_RING";
            second = AnyOf(CommonFirstPartOfNameRing, "CommonFirstPartOfNameRing");
            break;
    }
    NewItem.name = name;
    NewItem.secoundPartOfName = second;
    return name;
}

std::string DropManager::SetItemIcon() {
    const bool rare = rarity == Item::Rarity::Rare;
    const std::vector<std::string>* list = nullptr;
    switch (genre) {
        case Item::Genre::Sword:
            list = rare ? &RareSwordImages : &CommonSwordImages;
            break;
        case Item::Genre::Armor:
            list = rare ? &RareArmorImages : &CommonArmorImages;
            break;
        case Item::Genre::Buts:
            list = rare ? &RareSpeedImages : &CommonSpeedImages;
            break;
        default:
            list = rare ? &RareRingImages : &CommonRingImages;
            break;
    }
    // Between 0 and length - 1: the last picture of a longer list is never drawn.
    const int i = engine::Random::Range(0, static_cast<int>(list->size()) - 1);
    if (list->empty()) {
        engine::Log::Once("DropManager.noPictures", "loot picture list is empty; the item has no picture");
        iconName.clear();
    } else {
        iconName = (*list)[static_cast<std::size_t>(i)];
    }
    NewItem.IconName = iconName;
    return iconName;
}

std::string DropManager::SetIconPath() {
    iconPath = (rarity == Item::Rarity::Rare ? RareIconPath : CommonIconPath) + GenreFolder(genre);
    NewItem.IconPath = iconPath;
    return iconPath;
}

void DropManager::SetStats() {
    ItemStats(rarity == Item::Rarity::Rare ? kRareMultiplier : 1.0f);
}

void DropManager::ItemStats(float multiplier) {
    if (!loc) {
        engine::Log::Once("DropManager.noLevel", "no exploration level: the item gets no bonuses");
        NewItem.DamageBonus = NewItem.ArmorBonus = NewItem.LifeBonus = NewItem.SpeedBonus = 0;
        return;
    }
    const ExplorerLevelData& l = *loc;
    auto main = [multiplier](int min, int max) {
        const volatile float lo = static_cast<float>(min) * multiplier;
        const volatile float hi = static_cast<float>(max) * multiplier;
        return engine::TruncToInt32(engine::Random::Range(static_cast<float>(lo), static_cast<float>(hi)));
    };
    NewItem.DamageBonus = NewItem.ArmorBonus = NewItem.LifeBonus = NewItem.SpeedBonus = 0;
    switch (type) {
        case Item::Type::Weapon:
            NewItem.DamageBonus = main(l.MinAttack, l.MaxAttack);
            break;
        case Item::Type::Armor:
            NewItem.ArmorBonus = main(l.MinDefense, l.MaxDefense);
            break;
        case Item::Type::Boots:
            NewItem.SpeedBonus = main(l.MinSpeed, l.MaxSpeed);
            break;
        default:
            NewItem.LifeBonus = main(l.MinHealth, l.MaxHealth);
            break;
    }
    if (engine::Random::Range(0, 100) < kExtraBonusFrom) return;
    // Small extras on the three other bonuses, bounded by the level's unscaled minimum.
    switch (type) {
        case Item::Type::Weapon:
            NewItem.ArmorBonus = UpTo(l.MinDefense);
            NewItem.LifeBonus = UpTo(l.MinHealth);
            NewItem.SpeedBonus = UpTo(l.MinSpeed);
            break;
        case Item::Type::Armor:
            NewItem.DamageBonus = UpTo(l.MinAttack);
            NewItem.LifeBonus = UpTo(l.MinHealth);
            NewItem.SpeedBonus = UpTo(l.MinSpeed);
            break;
        case Item::Type::Boots:
            NewItem.DamageBonus = UpTo(l.MinAttack);
            NewItem.ArmorBonus = UpTo(l.MinDefense);
            NewItem.LifeBonus = UpTo(l.MinHealth);
            break;
        default:
            NewItem.DamageBonus = UpTo(l.MinAttack);
            NewItem.ArmorBonus = UpTo(l.MinDefense);
            NewItem.SpeedBonus = UpTo(l.MinSpeed);
            break;
    }
}

int DropManager::SetCost() {
    const bool rare = rarity == Item::Rarity::Rare;
    const int lo = rare ? kRarePriceMin : kCommonPriceMin;
    const int hi = (rare ? kRarePriceMax : kCommonPriceMax) + 1;
    const int f1 = engine::Random::Range(lo, hi);
    const int f2 = engine::Random::Range(lo, hi);
    const int f3 = engine::Random::Range(lo, hi);
    const int f4 = engine::Random::Range(lo, hi);
    cost = engine::WrappingSum(
        engine::WrappingMul(f1, NewItem.DamageBonus), engine::WrappingMul(f2, NewItem.ArmorBonus),
        engine::WrappingMul(f3, NewItem.SpeedBonus), engine::WrappingMul(f4, NewItem.LifeBonus));
    NewItem.SellCostInSilver = cost;
    return cost;
}

void DropManager::ShowLoot(const std::string& path, const std::string& text) {
    if (!explore) {
        engine::Log::Once("DropManager.noExplore", "no exploration log: a drop is not shown");
        return;
    }
    explore->NewFightDropText();
    engine::Node* entry = explore->template_;
    auto* story = entry ? entry->FindInChildren<StoryTemplateParent>() : nullptr;
    if (!story) return;
    if (story->StoryText) {
        story->StoryText->ClearParameters();
        story->StoryText->SetTerm(text);
    }
    // A missing picture leaves the image empty rather than showing a stray path.
    if (story->ItemPreviewPrefab)
        story->ItemPreviewPrefab->picture = engine::PictureMap::Instance().Has(path) ? path : std::string{};
}

namespace {

// What loot.json holds, read completely before any of it is taken.
struct LootContent {
    int chance = 0;
    std::string commonPath, rarePath;
    std::vector<std::string> swordPrefix, swordWhole, armor, boots, ring;
    std::vector<std::string> pictures[8];
};

// Reads a picture list of resource paths, each directly inside `folder`; keeps the asset names.
std::vector<std::string> ReadPictures(engine::ContentReader& r, const char* field,
                                      const std::string& folder) {
    std::vector<std::string> names;
    const std::string prefix = folder + "/";
    const auto paths = r.Strings(field, 1, true);
    for (std::size_t i = 0; i < paths.size(); ++i) {
        const auto& p = paths[i];
        const std::string asset = p.starts_with(prefix) ? p.substr(prefix.size()) : std::string{};
        if (asset.empty() || asset.find('/') != std::string::npos)
            r.Fail(field, "entry " + std::to_string(i) + " \"" + p + "\" must be a picture directly in \"" +
                              prefix + "\"");
        names.push_back(asset);
    }
    return names;
}

}  // namespace

std::string DropManager::Load(const std::string& file) {
    // Everything is read into a copy first, so a broken file changes nothing.
    LootContent c;
    auto fault = engine::LoadContentFile(file, [&](engine::ContentReader& r) {
        c.chance = r.IntIn("ChanceOnCashDrop", 0, 99);
        for (auto [field, out] :
             {std::pair{"CommonIconPath", &c.commonPath}, std::pair{"RareIconPath", &c.rarePath}}) {
            *out = r.String(field);
            if (out->back() == '/') r.Fail(field, "needs a folder path without a trailing \"/\"");
        }
        const struct {
            const char* field;
            std::vector<std::string>* out;
        } names[] = {{"CommonFirstPartOfName", &c.swordPrefix},
                     {"CommonAllSwordName", &c.swordWhole},
                     {"CommonAllArmorName", &c.armor},
                     {"CommonFirstPartOfNameBoots", &c.boots},
                     {"CommonFirstPartOfNameRing", &c.ring}};
        for (const auto& n : names) *n.out = r.Strings(n.field, 1, true);
        const struct {
            const char* field;
            bool rare;
            Item::Genre genre;
            std::vector<std::string>* out;
        } pictures[] = {{"CommonSwordImages", false, Item::Genre::Sword, &c.pictures[0]},
                        {"CommonArmorImages", false, Item::Genre::Armor, &c.pictures[1]},
                        {"CommonSpeedImages", false, Item::Genre::Buts, &c.pictures[2]},
                        {"CommonRingImages", false, Item::Genre::Ring, &c.pictures[3]},
                        {"RareSwordImages", true, Item::Genre::Sword, &c.pictures[4]},
                        {"RareArmorImages", true, Item::Genre::Armor, &c.pictures[5]},
                        {"RareSpeedImages", true, Item::Genre::Buts, &c.pictures[6]},
                        {"RareRingImages", true, Item::Genre::Ring, &c.pictures[7]}};
        for (const auto& p : pictures)
            *p.out = ReadPictures(r, p.field, (p.rare ? c.rarePath : c.commonPath) + GenreFolder(p.genre));
    });
    if (!fault.empty()) return fault;

    ChanceOnCashDrop = c.chance;
    CommonIconPath = c.commonPath;
    RareIconPath = c.rarePath;
    CommonFirstPartOfName = c.swordPrefix;
    CommonAllSwordName = c.swordWhole;
    CommonAllArmorName = c.armor;
    CommonFirstPartOfNameBoots = c.boots;
    CommonFirstPartOfNameRing = c.ring;
    CommonSwordImages = c.pictures[0];
    CommonArmorImages = c.pictures[1];
    CommonSpeedImages = c.pictures[2];
    CommonRingImages = c.pictures[3];
    RareSwordImages = c.pictures[4];
    RareArmorImages = c.pictures[5];
    RareSpeedImages = c.pictures[6];
    RareRingImages = c.pictures[7];
    return {};
}

void DropManager::Start() {
    if (!explore) explore = engine::Runtime::Current().FindObjectOfType<ExploreManager>();
}

const char* DropManager::GenreFolder(Item::Genre g) {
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

const ExplorerLevelData* DropManager::LevelData() {
    if (!explore && engine::Runtime::HasCurrent())
        explore = engine::Runtime::Current().FindObjectOfType<ExploreManager>();
    if (explore && explore->CurrentData) return explore->CurrentData;
    engine::Log::Once("DropManager.noLevel", "no exploration level: drops use empty ranges");
    return nullptr;
}

void DropManager::Generate() {
    type = SetItemType();
    NewItem.type = type;
    genre = SetItemGenre();
    NewItem.genre = genre;
    SetItemName();
    SetItemIcon();
    SetIconPath();
    SetStats();
    SetCost();
}

void DropManager::StoreAndShow(int id, const std::string& text) {
    // A full inventory keeps nothing; the find is still counted, and the log says it was left behind.
    const bool kept = ExplorerInventoryManager::AddItemToPlayerInventory(id, name, NewItem);
    Player::ItemsCollected = engine::WrappingSum(Player::ItemsCollected, 1);
    ShowLoot(iconPath + "/" + iconName, kept ? text : text + kBagFullSuffix);
}
