// Content records of where the hero explores: world locations, their levels and enemies,
// loaded from content/locations.json.
#pragma once

#include <string>
#include <vector>

#include "state/records.h"

// A fixed item of the content (junk loot and the like).
struct LootItem {
    int ID = 0;
    std::string Name;  // term key
    std::string Icon;  // picture path
    int Value = 0;     // sell price in silver
    Item::Type type = Item::Type::Crap;
};

struct EnemyData {
    int id = 0;
    std::string Icon;                       // picture path
    std::string Name;                       // term key of the name; also the key of its kill record
    int MaxHP = 0, MinDmg = 0, MaxDmg = 0;  // not read: health and damage come from the level
    int ExpForKill = 0;
};

struct ExplorerLevelData {
    enum class Name { Murgia_1 = 0, Murgia_2, Murgia_3, Murgia_4, Murgia_5 };
    enum class Type { Forest = 0, Desert = 1, Mountains = 2 };

    int MinSpeed = 0, MaxSpeed = 0;
    int MinAttack = 0, MaxAttack = 0;
    int MinDefense = 0, MaxDefense = 0;
    int MinHealth = 0, MaxHealth = 0;
    float ExplorerStepChance = 0;
    float ChanceOn_AdTresureFound = 0;
    float ChanceOn_CollectionTresureFound = 0;
    float ChanceOn_Fight = 0;
    float ChanceOn_ItemFind = 0, ChanceOnTrap = 0;
    int TrapST = 0;
    float StartExplorationStepTime = 0;
    int MaxTrapDamage = 0;
    float TrapTimeToDamage = 0;
    int ExpForStep = 0;
    int WisdomForStep = 0;
    int MaxGoldTresure = 0, MaxSilverTresure = 0;
    int MaxExperieceTresure = 0;
    Name Location = Name::Murgia_1;
    Type type = Type::Forest;
    int MaxSilverFightReward = 0;
    std::vector<LootItem> Items;
    std::vector<LootItem> TrashItemsToFind;
    std::string ExploreLevelName;  // term key
    std::vector<EnemyData> Enemy;
    std::vector<std::string> StepDatapbase;  // term keys of plain step stories
    int EnemyMaxHealth = 0;
    int EnemyMinDMG = 0, EnemyMaxDMG = 0;
};

struct LocationData {
    enum class CrystalType { Frylite = 0, Inum = 1, Uldar = 2, Errote = 3 };

    int LocationID = 0;
    std::string LocationName;                         // "Murgia"
    std::vector<ExplorerLevelData> ExloperDevelData;  // index = level number
    std::vector<std::string> ExploreTresuresFoundTexts;
    float StepTime = 0;
    int playerLevelToUnlock = 0;
    int locationLevelToUnlock = 0;
    int expStartPoint = 0;
    std::string crystalIcon;  // picture path
    CrystalType crystalType = CrystalType::Frylite;
    std::string leaderboardData;

    static const char* CrystalName(CrystalType t);
};

// The world locations in world order (its list is named Missions, as the scene calls it).
struct LocationDatabase {
    std::vector<LocationData> Missions;

    const LocationData* Find(const std::string& locationName) const;
    // Reads the file and checks it against what the game needs; returns the fault naming the
    // file, the entry and the field, or empty.
    std::string Load(const std::string& file);
};
