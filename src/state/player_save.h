// The save record: every saved field of the game state, with the defaults of a fresh record.
#pragma once

#include <cstdint>
#include <string>

#include "engine/date_time.h"
#include "state/collections.h"
#include "state/records.h"

class PlayerSave {
  public:
    PlayerSave() = default;

    int32_t FreeStarterChest = 0;
    bool isLoggedIn = false;
    engine::DateTime SessionQuitTime;
    int64_t CurrentLevelProgress = 0;
    int64_t CurrentLevelProgressLimit = 0;
    NullableString CurrentWorldLocationLevel;
    int32_t CurrentLevel = 0;
    int32_t MaxUnlockedLevel = 0;
    int32_t ExpPermanentBonus = 0;
    bool isNextStart = false;
    bool isTutorialFinish = false;
    int32_t TutorialCurrentStep = 0;
    NullableString PlayerName;
    int32_t PortraitID = 0;
    int32_t PlayerGold = 0;
    int32_t PlayerSilver = 0;
    int32_t LevelSkillPoints = 0;
    int32_t PlayerLevel = 0;
    int64_t PlayerCurrentLevelExp = 0;
    int64_t PlayerCurrentLevelEpxToLevelUp = 0;
    int64_t PlayerCurrentExp = 0;
    int32_t PlayerCurrentWisdom = 0;
    int32_t MaxHealth = 0;
    int32_t CurrentHealth = 0;
    int32_t Attack = 0;
    int32_t ItemAttackBonus = 0;
    int32_t Defense = 0;
    int32_t ItemDefenseBonus = 0;
    int32_t Health = 0;
    int32_t ItemHealthBonus = 0;
    int32_t Intelect = 0;
    int32_t ItemIntelectBonus = 0;
    int32_t Speed = 0;
    int32_t ItemSpeedBonus = 0;
    int32_t Luck = 0;
    int32_t ItemLuckBonus = 0;
    Ref<InventoryItem> WeaponItem = std::make_shared<InventoryItem>();
    Ref<InventoryItem> ArmorItem = std::make_shared<InventoryItem>();
    Ref<InventoryItem> IntelectItem = std::make_shared<InventoryItem>();
    Ref<InventoryItem> SpeedItem = std::make_shared<InventoryItem>();
    Ref<InventoryItem> LuckItem = std::make_shared<InventoryItem>();
    Ref<InventoryItem> HealthItem = std::make_shared<InventoryItem>();
    List<Ref<InventoryItem>> Inventory = NewList<Ref<InventoryItem>>();
    int32_t NumberOfSlotsInInventory = 100;
    Dictionary<Ref<ExplorerSkillPlayerData>> ExplorerSkillDatabase = NewDict<Ref<ExplorerSkillPlayerData>>();
    HashSet<int32_t> UnlockedSkills = NewSet<int32_t>();
    int32_t MissionFinished = 0;
    int32_t MonstersKilled = 0;
    int32_t AllExplorerSteps = 0;
    HashSet<int32_t> Murgia_UnlockedTresures = NewSet<int32_t>();
    List<Ref<EnemyKilledList>> EnemyKilledLists = NewList<Ref<EnemyKilledList>>();
    List<Ref<Quest>> Quests = NewList<Ref<Quest>>();
    List<Ref<PlayerMissionData>> PlayerMissions = NewList<Ref<PlayerMissionData>>();
    HashSet<int32_t> FinishedMissions = NewSet<int32_t>();
    int32_t CurrentBookID = 0;
    Ref<BookSaveData> CurrentBookData = std::make_shared<BookSaveData>();
    int32_t DailyDayNumber = 0;
    engine::DateTime LastDailyRewardClaim;
    engine::DateTime NewDailyRewardShow;
    bool isTodayRewardTaken = false;
    bool isBoostElixirActive = false;
    engine::DateTime boostElixirEndTime;
    Dictionary<Ref<EnemyKilledList>> EnemyKilledData = NewDict<Ref<EnemyKilledList>>();
    int32_t ItemsCollected = 0;
    int32_t MaxFightsOffline = 0;
    int32_t FameLevel = 0;
    int32_t ActualFameLevelProgress = 0;
    int32_t TrainingClickPower = 0;
    int32_t FameAttackBonus = 0;
    int32_t FameDefenseBonus = 0;
    int32_t FameSpeedBonus = 0;
    int32_t FameHealthBonus = 0;
    int32_t FamePernamentExpBonus = 0;
    HashSet<int32_t> FinishedTrainUpgrades = NewSet<int32_t>();
    Dictionary<Ref<CartographyPlayerData>> CartographyData = NewDict<Ref<CartographyPlayerData>>();
    int64_t CartographyIncome = 0;
    int64_t AllCartographyIncome = 0;
    int64_t ThisAscensionCartographyIncome = 0;
    int64_t MaxThisAscensionCartographyIncome = 0;
    float CartMapBonus = 0.0f;
    int32_t allCartAscend = 0;
    HashSet<std::string> PromoCodes = NewSet<std::string>();
    NullableString GameVersion;
    Dictionary<Ref<CartSkillData>> CartSkillsData = NewDict<Ref<CartSkillData>>();
    int32_t CartUnusedPoints = 0;
    int32_t OrbCurrentLevel = 0;
    int32_t OrbCurrentProgress = 0;
    int32_t OrbToLevelUp = 0;
    float OrbExpForBackBonus = 0.0f;
    float OrbRewardFromChestBonus = 0.0f;
    float OrbBookReadTimeBonus = 0.0f;
    bool isGPGSuccess = false;
    bool isNotyficationOff = false;
    List<Ref<::LeaderboardData>> LeaderboardData = NewList<Ref<::LeaderboardData>>();
    int32_t todayMonsterKilled = 0;
    engine::DateTime todayMonsterKilledDay;  // UTC day
    HashSet<std::string> collectionItemsBuyed = NewSet<std::string>();
    Ref<InventoryItem> MountItem = std::make_shared<InventoryItem>();
    HashSet<std::string> shopItemBought = NewSet<std::string>();
    List<Ref<MountData>> ownedMounts = NewList<Ref<MountData>>();
    Dictionary<Ref<LocationSaveData>> locationData = NewDict<Ref<LocationSaveData>>();
    Dictionary<Ref<CrystalData>> CrystalsData = NewDict<Ref<CrystalData>>();
    HashSet<std::string> UnlockedLeaderboard_MonsterKiller_Reward = NewSet<std::string>();
    HashSet<std::string> Unlocked_Artifacts = NewSet<std::string>();
    int32_t Dust = 0;
};

// The members of PlayerSave in declaration order, for code that walks all of them
// (the file writer and reader, the copies to and from Player).
#define WAYFARER_PLAYER_SAVE_MEMBERS(X)         \
    X(FreeStarterChest)                         \
    X(isLoggedIn)                               \
    X(SessionQuitTime)                          \
    X(CurrentLevelProgress)                     \
    X(CurrentLevelProgressLimit)                \
    X(CurrentWorldLocationLevel)                \
    X(CurrentLevel)                             \
    X(MaxUnlockedLevel)                         \
    X(ExpPermanentBonus)                        \
    X(isNextStart)                              \
    X(isTutorialFinish)                         \
    X(TutorialCurrentStep)                      \
    X(PlayerName)                               \
    X(PortraitID)                               \
    X(PlayerGold)                               \
    X(PlayerSilver)                             \
    X(LevelSkillPoints)                         \
    X(PlayerLevel)                              \
    X(PlayerCurrentLevelExp)                    \
    X(PlayerCurrentLevelEpxToLevelUp)           \
    X(PlayerCurrentExp)                         \
    X(PlayerCurrentWisdom)                      \
    X(MaxHealth)                                \
    X(CurrentHealth)                            \
    X(Attack)                                   \
    X(ItemAttackBonus)                          \
    X(Defense)                                  \
    X(ItemDefenseBonus)                         \
    X(Health)                                   \
    X(ItemHealthBonus)                          \
    X(Intelect)                                 \
    X(ItemIntelectBonus)                        \
    X(Speed)                                    \
    X(ItemSpeedBonus)                           \
    X(Luck)                                     \
    X(ItemLuckBonus)                            \
    X(WeaponItem)                               \
    X(ArmorItem)                                \
    X(IntelectItem)                             \
    X(SpeedItem)                                \
    X(LuckItem)                                 \
    X(HealthItem)                               \
    X(Inventory)                                \
    X(NumberOfSlotsInInventory)                 \
    X(ExplorerSkillDatabase)                    \
    X(UnlockedSkills)                           \
    X(MissionFinished)                          \
    X(MonstersKilled)                           \
    X(AllExplorerSteps)                         \
    X(Murgia_UnlockedTresures)                  \
    X(EnemyKilledLists)                         \
    X(Quests)                                   \
    X(PlayerMissions)                           \
    X(FinishedMissions)                         \
    X(CurrentBookID)                            \
    X(CurrentBookData)                          \
    X(DailyDayNumber)                           \
    X(LastDailyRewardClaim)                     \
    X(NewDailyRewardShow)                       \
    X(isTodayRewardTaken)                       \
    X(isBoostElixirActive)                      \
    X(boostElixirEndTime)                       \
    X(EnemyKilledData)                          \
    X(ItemsCollected)                           \
    X(MaxFightsOffline)                         \
    X(FameLevel)                                \
    X(ActualFameLevelProgress)                  \
    X(TrainingClickPower)                       \
    X(FameAttackBonus)                          \
    X(FameDefenseBonus)                         \
    X(FameSpeedBonus)                           \
    X(FameHealthBonus)                          \
    X(FamePernamentExpBonus)                    \
    X(FinishedTrainUpgrades)                    \
    X(CartographyData)                          \
    X(CartographyIncome)                        \
    X(AllCartographyIncome)                     \
    X(ThisAscensionCartographyIncome)           \
    X(MaxThisAscensionCartographyIncome)        \
    X(CartMapBonus)                             \
    X(allCartAscend)                            \
    X(PromoCodes)                               \
    X(GameVersion)                              \
    X(CartSkillsData)                           \
    X(CartUnusedPoints)                         \
    X(OrbCurrentLevel)                          \
    X(OrbCurrentProgress)                       \
    X(OrbToLevelUp)                             \
    X(OrbExpForBackBonus)                       \
    X(OrbRewardFromChestBonus)                  \
    X(OrbBookReadTimeBonus)                     \
    X(isGPGSuccess)                             \
    X(isNotyficationOff)                        \
    X(LeaderboardData)                          \
    X(todayMonsterKilled)                       \
    X(todayMonsterKilledDay)                    \
    X(collectionItemsBuyed)                     \
    X(MountItem)                                \
    X(shopItemBought)                           \
    X(ownedMounts)                              \
    X(locationData)                             \
    X(CrystalsData)                             \
    X(UnlockedLeaderboard_MonsterKiller_Reward) \
    X(Unlocked_Artifacts)                       \
    X(Dust)
