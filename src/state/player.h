// The game state: process-wide static fields that every component reads and writes directly.
#pragma once

#include <cstdint>
#include <string>

#include "engine/date_time.h"
#include "state/collections.h"
#include "state/records.h"

class Player {
  public:
    Player() = default;  // the save component makes one and never uses it

    // Puts every field back to its start value, exactly what the static initialisers below set.
    static void ResetToStart();

    // Not saved.
    static inline bool NotCalaculateBonusCartography = false;
    static inline NullableString entityId;
    static inline NullableString entityType;

    static inline int32_t FreeStarterChest = 0;
    static inline bool isLoggedIn = false;
    static inline engine::DateTime SessionQuitTime;
    static inline int64_t CurrentLevelProgress = 0;
    static inline int64_t CurrentLevelProgressLimit = 0;
    static inline NullableString CurrentWorldLocationLevel;
    static inline int32_t CurrentLevel = 0;
    static inline int32_t MaxUnlockedLevel = 0;
    static inline int32_t ExpPermanentBonus = 0;
    static inline bool isNextStart = false;
    static inline bool isTutorialFinish = false;
    static inline int32_t TutorialCurrentStep = 0;
    static inline NullableString PlayerName;
    static inline int32_t PortraitID = 0;
    static inline int32_t PlayerGold = 0;
    static inline int32_t PlayerSilver = 0;
    static inline int32_t LevelSkillPoints = 0;
    static inline int32_t PlayerLevel = 0;
    static inline int64_t PlayerCurrentLevelExp = 0;
    static inline int64_t PlayerCurrentLevelEpxToLevelUp = 0;
    static inline int64_t PlayerCurrentExp = 0;
    static inline int32_t PlayerCurrentWisdom = 0;
    static inline int32_t MaxHealth = 0;
    static inline int32_t CurrentHealth = 0;
    static inline int32_t Attack = 0;
    static inline int32_t ItemAttackBonus = 0;
    static inline int32_t Defense = 0;
    static inline int32_t ItemDefenseBonus = 0;
    static inline int32_t Health = 0;
    static inline int32_t ItemHealthBonus = 0;
    static inline int32_t Intelect = 0;
    static inline int32_t ItemIntelectBonus = 0;
    static inline int32_t Speed = 0;
    static inline int32_t ItemSpeedBonus = 0;
    static inline int32_t Luck = 0;
    static inline int32_t ItemLuckBonus = 0;
    static inline Ref<InventoryItem> WeaponItem = std::make_shared<InventoryItem>();
    static inline Ref<InventoryItem> ArmorItem = std::make_shared<InventoryItem>();
    static inline Ref<InventoryItem> IntelectItem = std::make_shared<InventoryItem>();
    static inline Ref<InventoryItem> SpeedItem = std::make_shared<InventoryItem>();
    static inline Ref<InventoryItem> LuckItem = std::make_shared<InventoryItem>();
    static inline Ref<InventoryItem> HealthItem = std::make_shared<InventoryItem>();
    static inline List<Ref<InventoryItem>> Inventory = NewList<Ref<InventoryItem>>();
    static inline int32_t NumberOfSlotsInInventory = 40;  // a new game gets the save record's 100
    static inline Dictionary<Ref<ExplorerSkillPlayerData>> ExplorerSkillDatabase =
        NewDict<Ref<ExplorerSkillPlayerData>>();
    static inline HashSet<int32_t> UnlockedSkills = NewSet<int32_t>();
    static inline int32_t MissionFinished = 0;
    static inline int32_t MonstersKilled = 0;
    static inline int32_t AllExplorerSteps = 0;
    static inline HashSet<int32_t> Murgia_UnlockedTresures = NewSet<int32_t>();
    static inline List<Ref<EnemyKilledList>> EnemyKilledLists = NewList<Ref<EnemyKilledList>>();
    static inline List<Ref<Quest>> Quests = NewList<Ref<Quest>>();
    static inline List<Ref<PlayerMissionData>> PlayerMissions = NewList<Ref<PlayerMissionData>>();
    static inline HashSet<int32_t> FinishedMissions = NewSet<int32_t>();
    static inline int32_t CurrentBookID = 0;
    static inline Ref<BookSaveData> CurrentBookData = std::make_shared<BookSaveData>();
    static inline int32_t DailyDayNumber = 0;
    static inline engine::DateTime LastDailyRewardClaim;
    static inline engine::DateTime NewDailyRewardShow;
    static inline bool isTodayRewardTaken = false;
    static inline bool isBoostElixirActive = false;
    static inline engine::DateTime boostElixirEndTime;
    static inline Dictionary<Ref<EnemyKilledList>> EnemyKilledData = NewDict<Ref<EnemyKilledList>>();
    static inline int32_t ItemsCollected = 0;
    static inline int32_t MaxFightsOffline = 0;
    static inline int32_t FameLevel = 0;
    static inline int32_t ActualFameLevelProgress = 0;
    static inline int32_t TrainingClickPower = 0;
    static inline int32_t FameAttackBonus = 0;
    static inline int32_t FameDefenseBonus = 0;
    static inline int32_t FameSpeedBonus = 0;
    static inline int32_t FameHealthBonus = 0;
    static inline int32_t FamePernamentExpBonus = 0;
    static inline HashSet<int32_t> FinishedTrainUpgrades = NewSet<int32_t>();
    static inline Dictionary<Ref<CartographyPlayerData>> CartographyData =
        NewDict<Ref<CartographyPlayerData>>();
    static inline int64_t CartographyIncome = 0;
    static inline int64_t AllCartographyIncome = 0;
    static inline int64_t ThisAscensionCartographyIncome = 0;
    static inline int64_t MaxThisAscensionCartographyIncome = 0;
    static inline float CartMapBonus = 0.0f;
    static inline int32_t allCartAscend = 0;
    static inline HashSet<std::string> PromoCodes = NewSet<std::string>();
    static inline NullableString GameVersion;
    static inline Dictionary<Ref<CartSkillData>> CartSkillsData = NewDict<Ref<CartSkillData>>();
    static inline int32_t CartUnusedPoints = 0;
    static inline int32_t OrbCurrentLevel = 0;
    static inline int32_t OrbCurrentProgress = 0;
    static inline int32_t OrbToLevelUp = 0;
    static inline float OrbExpForBackBonus = 0.0f;
    static inline float OrbRewardFromChestBonus = 0.0f;
    static inline float OrbBookReadTimeBonus = 0.0f;
    static inline bool isGPGSuccess = false;
    static inline bool isNotyficationOff = false;
    // The member shadows the record type inside the class, hence ::LeaderboardData.
    static inline List<Ref<::LeaderboardData>> LeaderboardData = NewList<Ref<::LeaderboardData>>();
    static inline int32_t todayMonsterKilled = 0;
    static inline engine::DateTime todayMonsterKilledDay;  // UTC day
    static inline HashSet<std::string> collectionItemsBuyed = NewSet<std::string>();
    static inline Ref<InventoryItem> MountItem = std::make_shared<InventoryItem>();
    static inline HashSet<std::string> shopItemBought = NewSet<std::string>();
    static inline List<Ref<MountData>> ownedMounts = NewList<Ref<MountData>>();
    static inline Dictionary<Ref<LocationSaveData>> locationData = NewDict<Ref<LocationSaveData>>();
    static inline Dictionary<Ref<CrystalData>> CrystalsData = NewDict<Ref<CrystalData>>();
    static inline HashSet<std::string> UnlockedLeaderboard_MonsterKiller_Reward = NewSet<std::string>();
    static inline HashSet<std::string> Unlocked_Artifacts = NewSet<std::string>();
    static inline int32_t Dust = 0;
};
