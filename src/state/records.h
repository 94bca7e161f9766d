// Small records held by the game state and the save record, and the item enumerations.
#pragma once

// Conventions: int is int32_t, long int64_t, float float. A text that may be null is
// std::optional<std::string> (nullopt = null; read it with value_or("")). Image members
// (Icon, icon) hold a picture path from the content; the save file writes them as null and
// never reads them. Records nested in collections are always held through Ref<>.

#include <cstdint>
#include <optional>
#include <string>

#include "engine/date_time.h"
#include "state/collections.h"

using NullableString = std::optional<std::string>;

struct Item {
    enum class Type : int {
        Crap = 0,
        Weapon = 1,
        Armor = 2,
        Boots = 3,
        Book = 4,
        Luck = 5,
        Health = 6,
        Mounth = 7
    };
    enum class Genre : int {
        Sword = 0,
        Maul = 1,
        Dagger = 2,
        Staff = 3,
        Axe = 4,
        Spear = 5,
        Scythe = 6,
        Armor = 7,
        Shield = 8,
        Ring = 9,
        Neclace = 10,
        Buts = 11,
        Mount = 12
    };
    enum class Rarity : int { Common = 0, Rare = 1, Epic = 2, Legendary = 3, none = 4 };
};

// An owned item; a slot whose record has id 0 holds no item.
struct InventoryItem {
    Item::Type type = Item::Type::Crap;
    Item::Rarity rarity = Item::Rarity::Common;
    Item::Genre genre = Item::Genre::Sword;
    int32_t itemLevel = 0;
    int32_t id = 0;
    NullableString name;
    NullableString secoundPartOfName;
    NullableString IconName;
    NullableString IconPath;
    int32_t SellCostInSilver = 0;
    int32_t DamageBonus = 0;
    int32_t ArmorBonus = 0;
    int32_t IntelectBonus = 0;
    int32_t SpeedBonus = 0;
    int32_t LuckBonus = 0;
    int32_t LifeBonus = 0;
    float SpeedMultiplier = 0.0f;
};

// The picture an item is shown with: its folder and its asset name.
inline std::string ItemPicture(const InventoryItem& item) {
    return item.IconPath.value_or("") + "/" + item.IconName.value_or("");
}

struct LocationSaveData {
    int32_t ID = 0;
    int32_t allLocation = 0;
    int32_t maxUnlockedLocation = 0;
    int32_t currentLocation = 0;
    int64_t currentPoints = 0;
    int64_t currentMaxPoints = 0;
    bool rewardTaken = false;
};

struct ExplorerSkillUpgrade {
    bool isUnlocked = false;
    NullableString ExplorerUpgradeID;
    int32_t boost = 0;
    std::string Icon;  // picture path, not saved
    int32_t Cost = 0;
    int32_t LevelToUnlock = 0;
};

struct ExplorerSkillPlayerData {
    int32_t level = 0;
    int32_t booklevel = 0;
    int64_t currentCost = 0;
    bool isFirstLoad = true;
    List<Ref<ExplorerSkillUpgrade>> Upgrades = NewList<Ref<ExplorerSkillUpgrade>>();
    int32_t UpgradeBoost = 0;
    int32_t ArtifactLevels = 0;
};

struct CartographyPlayerData {
    int32_t level = 0;
};

struct CartSkillData {
    int32_t Level = 0;
};

struct CrystalData {
    NullableString NameKey;
    int32_t collected = 0;
};

struct EnemyKilledList {
    int32_t id = 0;
    int32_t DeathCounter = 0;
};

struct Quest {
    int32_t id = 0;
    NullableString Title;
    int32_t counter = 0;
};

struct BookData {
    NullableString NameKey;
    std::string Icon;  // picture path, not saved
    int32_t ExpBonus = 0;
    float TimeInSec = 0.0f;
    int32_t Cost = 0;
};

struct BookSaveData : BookData {
    int32_t id = 0;
    engine::DateTime StartTime;
    bool isStart = false;
    bool isFinished = false;
};

struct Mission {
    NullableString TitleKey;
    NullableString DescriptionKey;
    int32_t id = 0;
    int32_t LevelToUnlock = 0;
    int32_t LocationLevelToUnlock = 0;
    float Time = 0.0f;
    int32_t ExpReward = 0;
    int32_t SilverReward = 0;
    int32_t GoldReward = 0;
};

struct PlayerMissionData : Mission {
    bool isComplete = false;
    bool isStart = false;
    bool isVisible = false;
    float CurrentTime = 0.0f;
    engine::DateTime StartTime;
    engine::DateTime FinishTime;
};

// A ranking reward waiting to be claimed.
struct LeaderboardData {
    enum class rewardType : int { fame = 0, gold = 1, silver = 2, item = 3, pet = 4 };
    engine::DateTime RewardData;  // UTC day of the reward
    rewardType type = rewardType::fame;
    int32_t Reward = 0;
};

struct MountData {
    NullableString nameKey;
    Item::Type type = Item::Type::Mounth;
    Item::Rarity rarity = Item::Rarity::Common;
    std::string icon;  // picture path, not saved
    float speedMultiplier = 0.0f;
    bool isSpecial = false;
    int32_t goldCost = 0;
    int32_t silverCost = 0;
};
