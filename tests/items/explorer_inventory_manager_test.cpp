// The capacity rule: the one way items enter the inventory.
#include "items/explorer_inventory_manager.h"

#include <gtest/gtest.h>

#include "engine/log.h"
#include "state/player.h"

// Calls AddItemToPlayerInventory against the static Player state and checks the return value, the
// list and the log. Each test resets that state first, because it is shared by the whole process.
// With a capacity of 5, holding 4 accepts one more, while 5 and an overfull 6 both refuse, so the
// limit cannot be a plain equality test.
TEST(ExplorerInventoryManager, AcceptsUpToTheCapacityAndRefusesTheNextItem) {
    struct Case {
        int alreadyHeld;
        bool stored;
    };
    for (const Case c : {Case{4, true}, Case{5, false}, Case{6, false}}) {
        Player::ResetToStart();
        // The log outlives a pass of the loop, so without this a refusal from one case could
        // satisfy the check of the next.
        engine::Log::Clear();
        Player::NumberOfSlotsInInventory = 5;
        for (int i = 0; i < c.alreadyHeld; ++i)
            Player::Inventory->push_back(std::make_shared<InventoryItem>());
        InventoryItem item;
        item.DamageBonus = 3;
        EXPECT_EQ(ExplorerInventoryManager::AddItemToPlayerInventory(1, "LOOT", item), c.stored)
            << c.alreadyHeld;
        EXPECT_EQ(Player::Inventory->size(), static_cast<std::size_t>(c.alreadyHeld + (c.stored ? 1 : 0)));
        EXPECT_EQ(engine::Log::Contains("Inventory is full"), !c.stored);
    }
}

// Id and name come from the arguments (42, NEW_NAME), the other checked fields from the record,
// and the multiplier of 1.5 is dropped to 0.
TEST(ExplorerInventoryManager, StoresACopyWithTheGivenIdAndNameAndNoSpeedMultiplier) {
    Player::ResetToStart();
    InventoryItem item;
    item.id = 9;
    item.name = "OLD_NAME";
    item.secoundPartOfName = "BASE_SWORD";
    item.type = Item::Type::Weapon;
    item.rarity = Item::Rarity::Rare;
    item.DamageBonus = 4;
    item.LifeBonus = 2;
    item.itemLevel = 3;
    item.SellCostInSilver = 17;
    item.SpeedMultiplier = 1.5f;
    ASSERT_TRUE(ExplorerInventoryManager::AddItemToPlayerInventory(42, "NEW_NAME", item));
    const InventoryItem& stored = *Player::Inventory->back();
    EXPECT_NE(&stored, &item);
    EXPECT_EQ(stored.id, 42);
    EXPECT_EQ(stored.name.value_or(""), "NEW_NAME");
    EXPECT_EQ(stored.secoundPartOfName.value_or(""), "BASE_SWORD");
    EXPECT_EQ(stored.rarity, Item::Rarity::Rare);
    EXPECT_EQ(stored.DamageBonus, 4);
    EXPECT_EQ(stored.LifeBonus, 2);
    EXPECT_EQ(stored.itemLevel, 3);
    EXPECT_EQ(stored.SellCostInSilver, 17);
    EXPECT_EQ(stored.SpeedMultiplier, 0.f);
    item.DamageBonus = 99;  // the caller's record is not the stored one
    EXPECT_EQ(Player::Inventory->back()->DamageBonus, 4);
}

TEST(ExplorerInventoryManager, ASaveWithoutAnInventoryListStillTakesItems) {
    Player::ResetToStart();
    // The list pointer itself may be null, so adding has to create the list first.
    Player::Inventory = nullptr;
    EXPECT_TRUE(ExplorerInventoryManager::AddItemToPlayerInventory(1, "LOOT", InventoryItem{}));
    ASSERT_TRUE(Player::Inventory);
    EXPECT_EQ(Player::Inventory->size(), 1u);
}
