// The member lists of the save record and its nested records, in the order the file writes them,
// for every walk over them (the file text, the snapshot).
#pragma once

#include <string>

#include "state/player_save.h"
#include "state/records.h"

namespace record_members {

// An image member: written as null, never read.
struct Image {
    // Refers to the record's own path instead of copying it, so the wrapper must not outlive the
    // record. Its separate type lets a visitor tell a picture from an ordinary text by overload.
    std::string& path;
};

// A derived record lists its own members first and then the base record's, the order the
// reference writer uses; readers go by name.
template <class V>
void Members(InventoryItem& r, V& v) {
    // Calls the visitor once per member with its file key and a reference to the member, so one
    // list can serve both reading and writing. The order of the calls is the order in the text;
    // the quoted key, not the C++ name, is what the file sees.
    v("type", r.type);
    v("rarity", r.rarity);
    v("genre", r.genre);
    v("itemLevel", r.itemLevel);
    v("id", r.id);
    v("name", r.name);
    v("secoundPartOfName", r.secoundPartOfName);
    v("IconName", r.IconName);
    v("IconPath", r.IconPath);
    v("SellCostInSilver", r.SellCostInSilver);
    v("DamageBonus", r.DamageBonus);
    v("ArmorBonus", r.ArmorBonus);
    v("IntelectBonus", r.IntelectBonus);
    v("SpeedBonus", r.SpeedBonus);
    v("LuckBonus", r.LuckBonus);
    v("LifeBonus", r.LifeBonus);
    v("SpeedMultiplier", r.SpeedMultiplier);
}

template <class V>
void Members(LocationSaveData& r, V& v) {
    v("ID", r.ID);
    v("allLocation", r.allLocation);
    v("maxUnlockedLocation", r.maxUnlockedLocation);
    v("currentLocation", r.currentLocation);
    v("currentPoints", r.currentPoints);
    v("currentMaxPoints", r.currentMaxPoints);
    v("rewardTaken", r.rewardTaken);
}

template <class V>
void Members(ExplorerSkillUpgrade& r, V& v) {
    v("isUnlocked", r.isUnlocked);
    v("ExplorerUpgradeID", r.ExplorerUpgradeID);
    v("boost", r.boost);
    // A named local, because a visitor taking its value by non-const reference can't bind to a
    // temporary.
    Image icon{r.Icon};
    v("Icon", icon);
    v("Cost", r.Cost);
    v("LevelToUnlock", r.LevelToUnlock);
}

// Upgrades is handed over as the whole list; the visitor has to walk it and call Members for each
// upgrade itself.
template <class V>
void Members(ExplorerSkillPlayerData& r, V& v) {
    v("level", r.level);
    v("booklevel", r.booklevel);
    v("currentCost", r.currentCost);
    v("isFirstLoad", r.isFirstLoad);
    v("Upgrades", r.Upgrades);
    v("UpgradeBoost", r.UpgradeBoost);
    v("ArtifactLevels", r.ArtifactLevels);
}

template <class V>
void Members(CartographyPlayerData& r, V& v) {
    v("level", r.level);
}

template <class V>
void Members(CartSkillData& r, V& v) {
    v("Level", r.Level);
}

template <class V>
void Members(CrystalData& r, V& v) {
    v("NameKey", r.NameKey);
    v("collected", r.collected);
}

template <class V>
void Members(EnemyKilledList& r, V& v) {
    v("id", r.id);
    v("DeathCounter", r.DeathCounter);
}

// Also carries the PlayTotals entries, which set Title and counter and leave id at 0.
template <class V>
void Members(Quest& r, V& v) {
    v("id", r.id);
    v("Title", r.Title);
    v("counter", r.counter);
}

// From NameKey on, the members belong to the base BookData, so a new member of BookSaveData goes
// before it.
template <class V>
void Members(BookSaveData& r, V& v) {
    v("id", r.id);
    v("StartTime", r.StartTime);
    v("isStart", r.isStart);
    v("isFinished", r.isFinished);
    v("NameKey", r.NameKey);
    Image icon{r.Icon};
    v("Icon", icon);
    v("ExpBonus", r.ExpBonus);
    v("TimeInSec", r.TimeInSec);
    v("Cost", r.Cost);
}

// The base Mission's members start at TitleKey; the six before it are the record's own.
template <class V>
void Members(PlayerMissionData& r, V& v) {
    v("isComplete", r.isComplete);
    v("isStart", r.isStart);
    v("isVisible", r.isVisible);
    v("CurrentTime", r.CurrentTime);
    v("StartTime", r.StartTime);
    v("FinishTime", r.FinishTime);
    v("TitleKey", r.TitleKey);
    v("DescriptionKey", r.DescriptionKey);
    v("id", r.id);
    v("LevelToUnlock", r.LevelToUnlock);
    v("LocationLevelToUnlock", r.LocationLevelToUnlock);
    v("Time", r.Time);
    v("ExpReward", r.ExpReward);
    v("SilverReward", r.SilverReward);
    v("GoldReward", r.GoldReward);
}

template <class V>
void Members(LeaderboardData& r, V& v) {
    v("RewardData", r.RewardData);
    v("type", r.type);
    v("Reward", r.Reward);
}

template <class V>
void Members(MountData& r, V& v) {
    v("nameKey", r.nameKey);
    v("type", r.type);
    v("rarity", r.rarity);
    Image icon{r.icon};
    v("icon", icon);
    v("speedMultiplier", r.speedMultiplier);
    v("isSpecial", r.isSpecial);
    v("goldCost", r.goldCost);
    v("silverCost", r.silverCost);
}

// Expands the saved field list, so the last entry becomes v("Dust", r.Dust). The key is the
// field's name turned into text: renaming a field in the list also renames its key in the file,
// unlike in the functions above, where key and member are written separately.
template <class V>
void Members(PlayerSave& r, V& v) {
#define WAYFARER_VISIT_MEMBER(type, name, ...) v(#name, r.name);
    WAYFARER_SAVED_FIELDS(WAYFARER_VISIT_MEMBER)
#undef WAYFARER_VISIT_MEMBER
}

}  // namespace record_members
