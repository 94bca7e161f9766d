// Tests of the copies between Player and PlayerSave and of the new-game values.
#include "state/save_mapping.h"

#include <gtest/gtest.h>

#include "progression/hero_level_up.h"
#include "state/player.h"
#include "state/save_json.h"

namespace {

using engine::DateTime;
using engine::DateTimeKind;

// Checks the two copies between the static Player fields and a PlayerSave record, and the values a
// new game starts from. SetStartData fills a record, CopySaveToPlayer puts it into Player and
// CopyPlayerToSave goes the other way. Player is shared by the whole process, so the tests that
// touch it call ResetToStart before they begin and again at the end, and one that skipped this
// would leak its values into the next. The starting items are checked on bare records, without
// Player.
TEST(SaveMapping, NewGameValues) {
    Player::ResetToStart();
    // Player resets to 40 slots while a new record holds 100. Checking the 40 first shows that the
    // 100 seen after the load came from the record.
    EXPECT_EQ(Player::NumberOfSlotsInInventory, 40);
    PlayerSave save;
    const DateTime now = DateTime::FromParts(2026, 12, 23, 7, 30, 0, 0, DateTimeKind::Local);
    // Version, time and the experience needed for the next level are all handed in by the caller,
    // so the test can fix them and compare exact values.
    SetStartData(save, "1.2.3", now, HeroLevelUP::GetCurrentLevelExpToLevelUp(1));
    EXPECT_EQ(save.GameVersion, "1.2.3");
    EXPECT_TRUE(save.isGPGSuccess);
    EXPECT_EQ(save.CurrentHealth, 10);
    EXPECT_EQ(save.MaxHealth, 10);
    EXPECT_EQ(save.MaxFightsOffline, 5);
    EXPECT_EQ(save.PlayerLevel, 1);
    EXPECT_EQ(save.PlayerGold, 5);
    EXPECT_EQ(save.PlayerSilver, 20);
    // ASSERT, not EXPECT: the at() on the next line would throw if the location were missing, so
    // the test stops here instead.
    ASSERT_EQ(save.locationData->size(), 1u);
    const auto& murgia = save.locationData->at("Murgia");
    EXPECT_EQ(murgia->currentMaxPoints, 50);
    EXPECT_EQ(murgia->maxUnlockedLocation, 0);
    EXPECT_EQ(murgia->currentLocation, 0);
    EXPECT_EQ(save.CurrentWorldLocationLevel, "Murgia");
    EXPECT_EQ(save.PlayerCurrentLevelEpxToLevelUp, 5933);
    ASSERT_EQ(save.PlayerMissions->size(), 1u);
    EXPECT_EQ(save.PlayerMissions->front()->id, 0);
    ASSERT_NE(save.CurrentBookData, nullptr);
    EXPECT_EQ(save.NewDailyRewardShow, now);
    // The kind is checked apart from the time, so losing Local fails here whether or not DateTime
    // equality looks at the kind.
    EXPECT_EQ(save.NewDailyRewardShow.kind, DateTimeKind::Local);
    EXPECT_FALSE(save.isTodayRewardTaken);
    EXPECT_EQ(save.TrainingClickPower, 1);
    EXPECT_EQ(save.FameLevel, 1);
    EXPECT_EQ(save.FreeStarterChest, 6);
    EXPECT_EQ(save.MaxThisAscensionCartographyIncome, 50000);
    EXPECT_EQ(save.OrbToLevelUp, 5);
    EXPECT_EQ(save.NumberOfSlotsInInventory, 100);
    EXPECT_FALSE(save.isNextStart);
    EXPECT_FALSE(save.PlayerName.has_value());
    EXPECT_TRUE(save.Inventory->empty());
    EXPECT_EQ(save.IntelectItem->id, 0);

    CopySaveToPlayer(save);
    EXPECT_EQ(Player::NumberOfSlotsInInventory, 100);
    // One point each of attack, defence and speed, 1 + 1 + 1 = 3. The sum alone would also accept
    // 3 + 0 + 0; StartingItems pins each bonus separately.
    EXPECT_EQ(Player::ItemAttackBonus + Player::ItemDefenseBonus + Player::ItemSpeedBonus, 3);
    Player::ResetToStart();
}

TEST(SaveMapping, StartingItems) {
    // Pointers to members let one loop body check three functions that write to different slots
    // and different bonus fields.
    struct Case {
        void (*add)(PlayerSave&);
        Ref<InventoryItem> PlayerSave::*slot;
        int32_t PlayerSave::*itemBonus;
        Item::Type type;
        const char* name;
        const char* iconName;
        const char* iconPath;
        int32_t damage, armor, speed;
    };
    const Case cases[] = {
        {AddEq, &PlayerSave::WeaponItem, &PlayerSave::ItemAttackBonus, Item::Type::Weapon, "WEAPON_NAME_2",
         "Sword_Rusty", "InventoryItems/1.Common/Sword", 1, 0, 0},
        {AddArmor, &PlayerSave::ArmorItem, &PlayerSave::ItemDefenseBonus, Item::Type::Armor, "ARMOR_NAME_1",
         "140_b", "InventoryItems/1.Common/Armor", 0, 1, 0},
        {AddBoots, &PlayerSave::SpeedItem, &PlayerSave::ItemSpeedBonus, Item::Type::Boots, "SPEED_NAME_1",
         "Bootc_Cloth", "InventoryItems/1.Common/Boots", 0, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerSave save;
        c.add(save);
        // Reads the slot this row names, so an item put in another slot fails on the type or name
        // below.
        const InventoryItem& item = *(save.*c.slot);
        EXPECT_EQ(item.type, c.type);
        EXPECT_EQ(item.rarity, Item::Rarity::Common);
        EXPECT_EQ(item.genre, Item::Genre::Sword);
        EXPECT_EQ(item.itemLevel, 0);
        // All three items have id 2; it is the type, name and slot that tell them apart.
        EXPECT_EQ(item.id, 2);
        EXPECT_EQ(item.SellCostInSilver, 5);
        EXPECT_EQ(item.secoundPartOfName, "");
        EXPECT_EQ(item.name, c.name);
        EXPECT_EQ(item.IconName, c.iconName);
        EXPECT_EQ(item.IconPath, c.iconPath);
        EXPECT_EQ(item.DamageBonus, c.damage);
        EXPECT_EQ(item.ArmorBonus, c.armor);
        EXPECT_EQ(item.SpeedBonus, c.speed);
        EXPECT_EQ(item.IntelectBonus + item.LuckBonus + item.LifeBonus, 0);
        EXPECT_EQ(save.*c.itemBonus, 1);
    }
}

TEST(SaveMapping, LoadSharesTheObjectsWithTheRecord) {
    Player::ResetToStart();
    PlayerSave save;
    SetStartData(save, "1.0", DateTime::Zero(), HeroLevelUP::GetCurrentLevelExpToLevelUp(1));
    CopySaveToPlayer(save);
    // These compare pointers, not contents: after a load, Player and the record hold the same
    // objects.
    EXPECT_EQ(Player::Inventory, save.Inventory);
    EXPECT_EQ(Player::WeaponItem, save.WeaponItem);
    EXPECT_EQ(Player::CurrentBookData, save.CurrentBookData);
    EXPECT_EQ(Player::locationData, save.locationData);
    // A new game's inventory is empty, so one push through Player makes the record's size 1. Code
    // that keeps a record after loading it will see later changes to Player's collections.
    Player::Inventory->push_back(std::make_shared<InventoryItem>());
    EXPECT_EQ(save.Inventory->size(), 1u);
    Player::UnlockedSkills->insert(9);
    EXPECT_TRUE(save.UnlockedSkills->contains(9));
    Player::ResetToStart();
}

TEST(SaveMapping, SaveCopiesEveryMemberAndLeavesTheUnsavedFieldsAlone) {
    Player::ResetToStart();
    // The record does not carry this flag or the two entity fields. They are set here so that the
    // load of another record further down can show they survive it.
    Player::NotCalaculateBonusCartography = true;
    Player::entityId = std::string("E-1");
    Player::entityType = std::string("title_player_account");
    Player::PlayerGold = 321;
    Player::Dust = 9;
    // 0.25 has an exact binary form, so plain equality holds for the float.
    Player::CartMapBonus = 0.25f;
    Player::todayMonsterKilledDay = DateTime::FromParts(2026, 5, 5, 0, 0, 0, 0, DateTimeKind::Utc);
    Player::WeaponItem = std::make_shared<InventoryItem>();  // replaced object is carried by the next save
    Player::WeaponItem->id = 44;

    PlayerSave save;
    CopyPlayerToSave(save);
    EXPECT_EQ(save.PlayerGold, 321);
    EXPECT_EQ(save.Dust, 9);
    EXPECT_EQ(save.CartMapBonus, 0.25f);
    EXPECT_EQ(save.todayMonsterKilledDay, Player::todayMonsterKilledDay);
    EXPECT_EQ(save.WeaponItem, Player::WeaponItem);
    // The 40 comes from Player and replaces the 100 that a fresh record starts with.
    EXPECT_EQ(save.NumberOfSlotsInInventory, 40);
    EXPECT_EQ(save.ExplorerSkillDatabase, Player::ExplorerSkillDatabase);

    // Loading a second, almost default record must overwrite Player: gold goes from 321 to 1 and
    // slots from 40 to 100. Player then points to the objects of this record, so the first one
    // keeps its own for the text written below.
    PlayerSave other;
    other.PlayerGold = 1;
    CopySaveToPlayer(other);
    EXPECT_EQ(Player::PlayerGold, 1);
    EXPECT_EQ(Player::NumberOfSlotsInInventory, 100);
    EXPECT_TRUE(Player::NotCalaculateBonusCartography);
    EXPECT_EQ(Player::entityId, "E-1");
    EXPECT_EQ(Player::entityType, "title_player_account");

    // Save then load through text gives every member back.
    const std::string text = SaveJson::Write(save);
    PlayerSave loaded;
    ASSERT_FALSE(SaveJson::Populate(text, loaded).has_value());
    CopySaveToPlayer(loaded);
    PlayerSave again;
    CopyPlayerToSave(again);
    // Comparing whole texts covers every member the writer puts out without naming them: record to
    // text, to a new record, to Player, to a third record and to text again.
    EXPECT_EQ(SaveJson::Write(again), text);
    Player::ResetToStart();
}

}  // namespace
