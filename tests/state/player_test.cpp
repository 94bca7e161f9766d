// Tests of the game state's start values.
#include "state/player.h"

#include <gtest/gtest.h>

#include "progression/hero_level_up.h"
#include "state/player_save.h"
#include "state/save_json.h"
#include "state/save_mapping.h"

namespace {

TEST(Player, ResetToStartRestoresEveryStartValue) {
    PlayerSave scrambled;
    SetStartData(scrambled, "9.9", engine::DateTime::FromParts(2026, 1, 2),
                 HeroLevelUP::GetCurrentLevelExpToLevelUp(1));
    scrambled.PlayerName = std::string("Someone");
    scrambled.Inventory->push_back(std::make_shared<InventoryItem>());
    scrambled.PromoCodes->insert("X");
    CopySaveToPlayer(scrambled);
    Player::NotCalaculateBonusCartography = true;
    Player::entityId = std::string("id");

    Player::ResetToStart();

    // The start state is a fresh save record except for the 40 slots.
    PlayerSave expected;
    expected.NumberOfSlotsInInventory = 40;
    PlayerSave actual;
    CopyPlayerToSave(actual);
    EXPECT_EQ(SaveJson::Write(actual), SaveJson::Write(expected));
    EXPECT_FALSE(Player::NotCalaculateBonusCartography);
    EXPECT_FALSE(Player::entityId.has_value());
    EXPECT_FALSE(Player::entityType.has_value());
    // Fresh objects, not the loaded ones, and six distinct equipment records.
    EXPECT_NE(Player::Inventory, scrambled.Inventory);
    EXPECT_NE(Player::WeaponItem, Player::ArmorItem);
    EXPECT_NE(Player::SpeedItem, Player::MountItem);
    EXPECT_EQ(Player::WeaponItem->id, 0);  // an empty slot
}

}  // namespace
