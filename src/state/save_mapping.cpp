// Copies between Player and PlayerSave, and the new-game values.
#include "state/save_mapping.h"

#include "state/first_location.h"
#include "state/player.h"

namespace {

// Holds what the starting items have in common (Common rarity, id 2, a sell cost of 5). The caller
// then sets the one bonus that suits the slot.
Ref<InventoryItem> StartingItem(Item::Type type, const char* name, const char* iconName,
                                const char* iconPath) {
    auto item = std::make_shared<InventoryItem>();
    item->itemLevel = 0;
    item->rarity = Item::Rarity::Common;
    item->genre = static_cast<Item::Genre>(0);
    item->id = 2;
    item->SellCostInSilver = 5;
    item->secoundPartOfName = std::string();
    item->type = type;
    item->name = std::string(name);
    item->IconName = std::string(iconName);
    item->IconPath = std::string(iconPath);
    return item;
}

}  // namespace

// The macro turns each entry of WAYFARER_SAVED_FIELDS into one assignment. CopySaveToPlayer and
// the normaliser expand the same list, so a member added there is covered by them too. A record
// changed in place through Player afterwards changes in `save` as well, because both hold the same
// object.
void CopyPlayerToSave(PlayerSave& save) {
#define WAYFARER_COPY_TO_SAVE(type, name, ...) save.name = Player::name;
    WAYFARER_SAVED_FIELDS(WAYFARER_COPY_TO_SAVE)
#undef WAYFARER_COPY_TO_SAVE
}

// Null references are copied as they stand, so a record that needs NormaliseLoadedSave must go
// through it before this copy.
void CopySaveToPlayer(const PlayerSave& save) {
#define WAYFARER_COPY_TO_PLAYER(type, name, ...) Player::name = save.name;
    WAYFARER_SAVED_FIELDS(WAYFARER_COPY_TO_PLAYER)
#undef WAYFARER_COPY_TO_PLAYER
}

void SetStartData(PlayerSave& save, const std::string& appVersion, engine::DateTime localNow,
                  std::int64_t firstLevelExpToLevelUp) {
    save.GameVersion = appVersion;
    save.isGPGSuccess = true;
    save.CurrentHealth = 10;
    save.MaxFightsOffline = 5;
    save.MaxHealth = 10;
    save.PlayerLevel = 1;
    save.PlayerGold = 5;
    save.PlayerSilver = 20;
    auto murgia = std::make_shared<LocationSaveData>();
    murgia->maxUnlockedLocation = 0;
    murgia->currentPoints = 0;
    murgia->currentMaxPoints = 50;
    murgia->currentLocation = 0;
    // An existing dictionary keeps its other entries; the one under kFirstLocation is replaced.
    if (!save.locationData) save.locationData = NewDict<Ref<LocationSaveData>>();
    (*save.locationData)[kFirstLocation] = murgia;
    save.CurrentWorldLocationLevel = std::string(kFirstLocation);
    save.PlayerCurrentLevelEpxToLevelUp = firstLevelExpToLevelUp;
    if (!save.PlayerMissions) save.PlayerMissions = NewList<Ref<PlayerMissionData>>();
    // This appends where the other lines assign: a second call on the same record would leave two
    // missions.
    save.PlayerMissions->push_back(std::make_shared<PlayerMissionData>());
    auto book = std::make_shared<BookSaveData>();
    // The item bonuses have members of their own, so the zeros given to Attack, Defense and Speed
    // below do not undo them.
    AddEq(save);
    AddArmor(save);
    AddBoots(save);
    save.CurrentBookData = book;
    save.Attack = 0;
    save.Defense = 0;
    save.Intelect = 0;
    save.Speed = 0;
    save.Luck = 0;
    save.NewDailyRewardShow = localNow;
    save.isTodayRewardTaken = false;
    save.TrainingClickPower = 1;
    save.FameLevel = 1;
    save.FreeStarterChest = 6;
    save.MaxThisAscensionCartographyIncome = 50000;
    save.OrbToLevelUp = 5;
}

// The bonus is assigned, not added, so a repeated call still leaves ItemAttackBonus at 1. It must
// match the item's DamageBonus.
void AddEq(PlayerSave& save) {
    auto item =
        StartingItem(Item::Type::Weapon, "WEAPON_NAME_2", "Sword_Rusty", "InventoryItems/1.Common/Sword");
    item->DamageBonus = 1;
    save.WeaponItem = item;
    save.ItemAttackBonus = 1;
}

void AddArmor(PlayerSave& save) {
    auto item = StartingItem(Item::Type::Armor, "ARMOR_NAME_1", "140_b", "InventoryItems/1.Common/Armor");
    item->ArmorBonus = 1;
    save.ArmorItem = item;
    save.ItemDefenseBonus = 1;
}

void AddBoots(PlayerSave& save) {
    auto item =
        StartingItem(Item::Type::Boots, "SPEED_NAME_1", "Bootc_Cloth", "InventoryItems/1.Common/Boots");
    item->SpeedBonus = 1;
    save.SpeedItem = item;
    save.ItemSpeedBonus = 1;
}
