// The one list of the game state's fields: Player, its start values, the save record and every
// walk over the saved members (file text, copies, normalising, snapshots) are generated from it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>

#include "engine/date_time.h"
#include "state/collections.h"
#include "state/records.h"

// X(type, name) or X(type, name, start in Player, default in a fresh save record). A field
// without values starts as the empty value of its type (FieldStart). The saved fields are in
// declaration order, which is the order of the members in the save file's text; change the
// order and the text changes.
//
// `NumberOfSlotsInInventory` starts at 40 before anything is loaded; a new game takes the fresh
// record's 100. `todayMonsterKilledDay` is a UTC day. The member `LeaderboardData` shadows the record
// type inside the classes, hence `::LeaderboardData`.
#define WAYFARER_SAVED_FIELDS(X)                                       \
    X(int32_t, FreeStarterChest)                                       \
    X(bool, isLoggedIn)                                                \
    X(engine::DateTime, SessionQuitTime)                               \
    X(int64_t, CurrentLevelProgress)                                   \
    X(int64_t, CurrentLevelProgressLimit)                              \
    X(NullableString, CurrentWorldLocationLevel)                       \
    X(int32_t, CurrentLevel)                                           \
    X(int32_t, MaxUnlockedLevel)                                       \
    X(int32_t, ExpPermanentBonus)                                      \
    X(bool, isNextStart)                                               \
    X(bool, isTutorialFinish)                                          \
    X(int32_t, TutorialCurrentStep)                                    \
    X(NullableString, PlayerName)                                      \
    X(int32_t, PortraitID)                                             \
    X(int32_t, PlayerGold)                                             \
    X(int32_t, PlayerSilver)                                           \
    X(int32_t, LevelSkillPoints)                                       \
    X(int32_t, PlayerLevel)                                            \
    X(int64_t, PlayerCurrentLevelExp)                                  \
    X(int64_t, PlayerCurrentLevelEpxToLevelUp)                         \
    X(int64_t, PlayerCurrentExp)                                       \
    X(int32_t, PlayerCurrentWisdom)                                    \
    X(int32_t, MaxHealth)                                              \
    X(int32_t, CurrentHealth)                                          \
    X(int32_t, Attack)                                                 \
    X(int32_t, ItemAttackBonus)                                        \
    X(int32_t, Defense)                                                \
    X(int32_t, ItemDefenseBonus)                                       \
    X(int32_t, Health)                                                 \
    X(int32_t, ItemHealthBonus)                                        \
    X(int32_t, Intelect)                                               \
    X(int32_t, ItemIntelectBonus)                                      \
    X(int32_t, Speed)                                                  \
    X(int32_t, ItemSpeedBonus)                                         \
    X(int32_t, Luck)                                                   \
    X(int32_t, ItemLuckBonus)                                          \
    X(Ref<InventoryItem>, WeaponItem)                                  \
    X(Ref<InventoryItem>, ArmorItem)                                   \
    X(Ref<InventoryItem>, IntelectItem)                                \
    X(Ref<InventoryItem>, SpeedItem)                                   \
    X(Ref<InventoryItem>, LuckItem)                                    \
    X(Ref<InventoryItem>, HealthItem)                                  \
    X(List<Ref<InventoryItem>>, Inventory)                             \
    X(int32_t, NumberOfSlotsInInventory, 40, 100)                      \
    X(Dictionary<Ref<ExplorerSkillPlayerData>>, ExplorerSkillDatabase) \
    X(HashSet<int32_t>, UnlockedSkills)                                \
    X(int32_t, MissionFinished)                                        \
    X(int32_t, MonstersKilled)                                         \
    X(int32_t, AllExplorerSteps)                                       \
    X(HashSet<int32_t>, Murgia_UnlockedTresures)                       \
    X(List<Ref<EnemyKilledList>>, EnemyKilledLists)                    \
    X(List<Ref<Quest>>, Quests)                                        \
    X(List<Ref<PlayerMissionData>>, PlayerMissions)                    \
    X(HashSet<int32_t>, FinishedMissions)                              \
    X(int32_t, CurrentBookID)                                          \
    X(Ref<BookSaveData>, CurrentBookData)                              \
    X(int32_t, DailyDayNumber)                                         \
    X(engine::DateTime, LastDailyRewardClaim)                          \
    X(engine::DateTime, NewDailyRewardShow)                            \
    X(bool, isTodayRewardTaken)                                        \
    X(bool, isBoostElixirActive)                                       \
    X(engine::DateTime, boostElixirEndTime)                            \
    X(Dictionary<Ref<EnemyKilledList>>, EnemyKilledData)               \
    X(int32_t, ItemsCollected)                                         \
    X(int32_t, MaxFightsOffline)                                       \
    X(int32_t, FameLevel)                                              \
    X(int32_t, ActualFameLevelProgress)                                \
    X(int32_t, TrainingClickPower)                                     \
    X(int32_t, FameAttackBonus)                                        \
    X(int32_t, FameDefenseBonus)                                       \
    X(int32_t, FameSpeedBonus)                                         \
    X(int32_t, FameHealthBonus)                                        \
    X(int32_t, FamePernamentExpBonus)                                  \
    X(HashSet<int32_t>, FinishedTrainUpgrades)                         \
    X(Dictionary<Ref<CartographyPlayerData>>, CartographyData)         \
    X(int64_t, CartographyIncome)                                      \
    X(int64_t, AllCartographyIncome)                                   \
    X(int64_t, ThisAscensionCartographyIncome)                         \
    X(int64_t, MaxThisAscensionCartographyIncome)                      \
    X(float, CartMapBonus)                                             \
    X(int32_t, allCartAscend)                                          \
    X(HashSet<std::string>, PromoCodes)                                \
    X(NullableString, GameVersion)                                     \
    X(Dictionary<Ref<CartSkillData>>, CartSkillsData)                  \
    X(int32_t, CartUnusedPoints)                                       \
    X(int32_t, OrbCurrentLevel)                                        \
    X(int32_t, OrbCurrentProgress)                                     \
    X(int32_t, OrbToLevelUp)                                           \
    X(float, OrbExpForBackBonus)                                       \
    X(float, OrbRewardFromChestBonus)                                  \
    X(float, OrbBookReadTimeBonus)                                     \
    X(bool, isGPGSuccess)                                              \
    X(bool, isNotyficationOff)                                         \
    X(List<Ref<::LeaderboardData>>, LeaderboardData)                   \
    X(int32_t, todayMonsterKilled)                                     \
    X(engine::DateTime, todayMonsterKilledDay)                         \
    X(HashSet<std::string>, collectionItemsBuyed)                      \
    X(Ref<InventoryItem>, MountItem)                                   \
    X(HashSet<std::string>, shopItemBought)                            \
    X(List<Ref<MountData>>, ownedMounts)                               \
    X(Dictionary<Ref<LocationSaveData>>, locationData)                 \
    X(Dictionary<Ref<CrystalData>>, CrystalsData)                      \
    X(HashSet<std::string>, UnlockedLeaderboard_MonsterKiller_Reward)  \
    X(HashSet<std::string>, Unlocked_Artifacts)                        \
    X(int32_t, Dust)

// Fields of Player that are neither saved nor loaded: they keep their values across saves.
#define WAYFARER_UNSAVED_FIELDS(X)         \
    X(bool, NotCalaculateBonusCartography) \
    X(NullableString, entityId)            \
    X(NullableString, entityType)

namespace player_fields {

// Decides at compile time how a field without listed values starts. The field macros paste
// whatever follows the name into FieldStart<type>(...) for Player and SaveFieldDefault<type>(...)
// for the save record, so the number of values in the list picks the overload: none takes the
// empty value, two takes one of the pair. This primary template answers false, which sends
// numbers, flags, texts and dates to plain T{}; the specialisation below picks out the shared
// pointers.
template <class T>
struct IsShared : std::false_type {};
// Matches a type that is exactly a std::shared_ptr, also when it is reached through an alias. Any
// other kind of pointer or wrapper falls to the primary template and would start as T{}, which for
// a pointer is null. A new holder type for records or collections therefore needs its own
// specialisation here if its fields are to start with an object instead of null.
template <class T>
struct IsShared<std::shared_ptr<T>> : std::true_type {};

}  // namespace player_fields

// The empty value of a field's type: 0, false, a null text, the zero date, or a new empty record
// or collection of its own.
template <class T>
T FieldStart() {
    // The branch must be `if constexpr`: int32_t or bool has no element_type, so an ordinary `if`
    // would not compile for them. A shared pointer gets a newly made object on every call, so
    // Player and each fresh save record start with separate objects. After Player::ResetToStart,
    // code still holding an old pointer keeps the old object and no longer sees the field. The
    // braces in T{} matter too, because they zero a number that would otherwise be indeterminate.
    if constexpr (player_fields::IsShared<T>::value)
        return std::make_shared<typename T::element_type>();
    else
        return T{};
}
// Chosen when the list gives two values, as in X(int32_t, NumberOfSlotsInInventory, 40, 100),
// which expands to FieldStart<int32_t>(40, 100). Both values must be given even when they are
// equal, since no overload takes a single one. As T is named explicitly, the arguments are
// converted to the field's type, and a fractional value listed for an int32_t field would lose its
// fraction.
template <class T>
T FieldStart(T inPlayer, T /*inSave*/) {
    // Gives 40 for NumberOfSlotsInInventory, both at static initialisation and in ResetToStart,
    // since both expand the same list. The second value is accepted only so that one list entry
    // fits both this function and SaveFieldDefault.
    return inPlayer;
}

// The default of a member of a freshly constructed save record.
template <class T>
T SaveFieldDefault() {
    // With no listed values the save record and Player agree, so the choice between null, zero and
    // a new object is made in FieldStart alone. PlayerSave uses this as a default member
    // initialiser, so it runs again for each default-constructed record and gives it its own
    // objects. Copying a PlayerSave does not run it: the copy's shared pointers refer to the same
    // objects as the source's.
    return FieldStart<T>();
}
// Counterpart of the two-value FieldStart, with the same parameter order so that the macros can
// pass one argument list to either. Swapping the parameters in just one of the two functions would
// still compile, as both have type T, but Player and the save record would then start from the
// same value.
template <class T>
T SaveFieldDefault(T /*inPlayer*/, T inSave) {
    // Gives 100 for NumberOfSlotsInInventory, where Player starts with 40. A default-constructed
    // save record thus differs from a reset Player in this field, so the one can't stand in for
    // the other.
    return inSave;
}
