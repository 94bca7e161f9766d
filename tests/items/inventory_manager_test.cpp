// The inventory panel: listing, the best marker, sale values, selling everything and clean-up.
#include "items/inventory_manager.h"

#include <limits>

#include "engine/button.h"
#include "items_fixture.h"

namespace {

using items_test::MakeItem;
using items_test::SetCartSkill3;
using items_test::SetTrade;

// Fills the static Player inventory, lets Populate turn it into slots, totals and button states,
// then presses slots or sells and checks silver, list and grid. The panel does not follow changes
// to the inventory by itself: a test that adds or erases items calls Populate before it reads the
// slots. Some tests skip that call on purpose, to show that selling and opening details work from
// the current list and not from the last listing.
struct InventoryManagerTest : items_test::ItemsScene {};

}  // namespace

TEST_F(InventoryManagerTest, SaleValueAddsTradeTheCartographySkillAndTheTradeBoost) {
    struct Case {
        const char* what;
        // A cart of -1 leaves the cartography skill as the reset made it; 0 or more sets its
        // level.
        int trade, boost, cart, cost, expected;
    };
    // The rows fit cost + trade + 2 * cartography level + cost * boost / 100, with the last term
    // cut to a whole number. For "everything" that is 7 + 3 + 4 + 1 = 15, where the 1 comes from
    // 1.05. The trade level is a flat amount, so an item with price 0 still sells for 3.
    const Case cases[] = {
        {"no skills", 0, 0, -1, 10, 10},
        {"trade 3, boost 15, cost 10: 1.5 truncates", 3, 15, -1, 10, 14},
        {"trade 3, boost 15, cost 7: 1.05 truncates", 3, 15, -1, 7, 11},
        {"cartography skill 2 adds 4", 0, 0, 2, 10, 14},
        {"everything", 3, 15, 2, 7, 15},
        {"boost on a zero price adds nothing", 3, 50, -1, 0, 3},
    };
    for (const Case& c : cases) {
        // Skills live in static state, so a level set by one row would otherwise leak into the
        // next.
        Player::ResetToStart();
        SetTrade(c.trade, c.boost);
        if (c.cart >= 0) SetCartSkill3(c.cart);
        EXPECT_EQ(InventoryManager::SaleValue(c.cost), c.expected) << c.what;
    }
    Player::ResetToStart();
    // With no skill records at all, the lookup must fall back to no bonus, and the price of 10
    // comes back unchanged.
    Player::ExplorerSkillDatabase->clear();
    EXPECT_EQ(InventoryManager::SaleValue(10), 10) << "a missing Trade record counts as level 0";
}

// Trade is added once per item, not once per sale: 10 + 3 + 1 = 14 and 7 + 3 + 1 = 11 give 25.
TEST_F(InventoryManagerTest, TotalOfTwoItemsIsTheSumOfTheirSaleValues) {
    SetTrade(3, 15);
    Add(MakeItem(Item::Type::Weapon, 1, 0, 0, 0, 10));
    Add(MakeItem(Item::Type::Armor, 0, 1, 0, 0, 7));
    inventory->Populate();
    EXPECT_EQ(inventory->SellAllIncome->Parameter("COST"), "25");
    // Zeroed first, so the 25 has to come from this call and cannot be a total left over from
    // Populate.
    inventory->bank = 0;
    EXPECT_EQ(inventory->GetCost(), 25);
}

// The marker compares weighted power, not single bonuses. In the first row 5 damage meets 3 damage
// + 1 armour * 2 = 5, a tie, and a tie gets no marker. An empty slot counts as power 0, so an item
// of power 0 is not marked there either. Junk has no slot to improve and stays unmarked even at 9
// + 18 + 36 + 27 = 90.
TEST_F(InventoryManagerTest, BestMarkerNeedsStrictlyMorePowerThanTheEquippedItem) {
    struct Case {
        const char* what;
        Ref<InventoryItem> equipped;  // null: the slot stays empty
        Ref<InventoryItem> shown;
        bool best;
    };
    // Power: damage + 2 armour + 4 speed + 3 life.
    const Case cases[] = {
        {"equal power", MakeItem(Item::Type::Weapon, 5, 0, 0, 0), MakeItem(Item::Type::Weapon, 3, 1, 0, 0),
         false},
        {"one point more", MakeItem(Item::Type::Weapon, 5, 0, 0, 0), MakeItem(Item::Type::Weapon, 6, 0, 0, 0),
         true},
        {"less", MakeItem(Item::Type::Armor, 0, 4, 0, 0), MakeItem(Item::Type::Armor, 1, 3, 0, 0), false},
        {"speed counts four times", MakeItem(Item::Type::Boots, 0, 0, 1, 0),
         MakeItem(Item::Type::Boots, 3, 0, 0, 0), false},
        {"life counts three times", MakeItem(Item::Type::Health, 0, 0, 0, 1),
         MakeItem(Item::Type::Health, 0, 2, 0, 0), true},
        {"empty slot, positive power", nullptr, MakeItem(Item::Type::Health, 0, 0, 0, 1), true},
        {"empty slot, power 0", nullptr, MakeItem(Item::Type::Health, 0, 0, 0, 0), false},
        {"junk never", nullptr, MakeItem(Item::Type::Crap, 9, 9, 9, 9), false},
    };
    for (const Case& c : cases) {
        Player::ResetToStart();
        // Puts empty records into the four slots, so that gear left by the reset cannot take part
        // in the comparison; only the row's own item is then equipped.
        for (auto* slot : {&Player::WeaponItem, &Player::ArmorItem, &Player::SpeedItem, &Player::HealthItem})
            *slot = std::make_shared<InventoryItem>();
        if (c.equipped) items_test::Equip(c.equipped);
        Add(c.shown);
        inventory->Populate();
        EXPECT_EQ(Slot(0)->best->activeSelf(), c.best) << c.what;
    }
}

// Slots are reused between listings, so Populate must also clear the ones that no longer hold an
// item: picture, rarity frame, taken flag and best marker.
TEST_F(InventoryManagerTest, ListingShowsEachItemInItsSlotAndResetsTheRest) {
    auto rare = MakeItem(Item::Type::Weapon, 2, 0, 0, 0, 8);
    rare->rarity = Item::Rarity::Rare;
    Add(rare);
    Add(MakeItem(Item::Type::Armor, 0, 1, 0, 0, 3));
    inventory->Populate();
    EXPECT_EQ(inventory->InventorySlot.size(), 10u) << "one slot per place in the inventory";
    EXPECT_TRUE(Slot(0)->isTaken);
    EXPECT_EQ(Slot(0)->ItemImage->picture, "InventoryItems/1.Common/Sword/Sword_Iron");
    EXPECT_EQ(Slot(0)->cost, 8);
    EXPECT_TRUE(Slot(0)->RarityImage->node()->activeSelf());
    EXPECT_EQ(Slot(0)->RarityImage->node()->layout.style, "rarity-rare");
    EXPECT_EQ(Slot(1)->RarityImage->node()->layout.style, "rarity-common");
    EXPECT_FALSE(Slot(2)->isTaken);
    EXPECT_EQ(Slot(2)->ItemImage->picture, inventory->InventoryEmptySlot);
    EXPECT_FALSE(Slot(2)->RarityImage->node()->activeSelf());

    // The armour moves up from slot 1 to slot 0, which leaves slot 1 with old contents that the
    // next listing must wipe.
    Player::Inventory->erase(Player::Inventory->begin());
    Player::Dust = 12;
    inventory->Populate();
    EXPECT_EQ(Slot(0)->cost, 3);
    EXPECT_FALSE(Slot(1)->isTaken);
    EXPECT_FALSE(Slot(1)->best->activeSelf());
    EXPECT_EQ(inventory->dustValue->Parameter("VALUE"), "12");
}

// The grid has as many slots as the larger of capacity and item count: 23 for an empty inventory,
// then 25 when 25 items are held. Items beyond the capacity would otherwise be out of reach.
TEST_F(InventoryManagerTest, TheGridGrowsWithTheCapacityAndWithAnOverfullSave) {
    Player::NumberOfSlotsInInventory = 23;
    inventory->Populate();
    EXPECT_EQ(inventory->InventorySlot.size(), 23u);
    for (int i = 0; i < 25; ++i) Add(MakeItem(Item::Type::Weapon, 1, 0, 0, 0, 1));
    inventory->Populate();
    ASSERT_EQ(inventory->InventorySlot.size(), 25u) << "every item can be seen and sold";
    EXPECT_TRUE(Slot(24)->isTaken);
    EXPECT_EQ(Slot(24)->SlotId, 24);
}

// Both buttons depend on the total being above 0, not on the number of items; the ad button also
// needs a connection.
TEST_F(InventoryManagerTest, SellButtonsNeedATotalAndTheAdButtonAConnection) {
    inventory->Populate();
    EXPECT_FALSE(inventory->SellAllButton->interactable);
    EXPECT_FALSE(inventory->SellAdButton->interactable);
    EXPECT_EQ(inventory->SellAllIncome->Parameter("COST"), "0");

    // No trade level is set here, so a price of 0 gives a sale value of 0 and the total stays 0.
    Add(MakeItem(Item::Type::Weapon, 1, 0, 0, 0, 0));
    inventory->Populate();
    EXPECT_FALSE(inventory->SellAllButton->interactable) << "items worth nothing";

    Add(MakeItem(Item::Type::Weapon, 1, 0, 0, 0, 4));
    inventory->Populate();
    EXPECT_TRUE(inventory->SellAllButton->interactable);
    EXPECT_TRUE(inventory->SellAdButton->interactable);

    // Swaps in a network that reports no connection; only the ad button may react to it.
    engine::Platform::Instance().connectivity = std::make_shared<items_test::Network>(false);
    inventory->Populate();
    EXPECT_TRUE(inventory->SellAllButton->interactable);
    EXPECT_FALSE(inventory->SellAdButton->interactable);
}

// Each item gains 2 from trade and 2 from cartography level 1, junk included, so the sale pays 14
// + 9 + 5 = 28 on top of 100. The armour was added after the last listing, so the click has to
// total the inventory afresh.
TEST_F(InventoryManagerTest, SellAllPaysEveryItemWithTheBonusesAndEmptiesTheInventory) {
    SetTrade(2);
    SetCartSkill3(1);
    Player::PlayerSilver = 100;
    Add(MakeItem(Item::Type::Weapon, 1, 0, 0, 0, 10));
    Add(MakeItem(Item::Type::Crap, 0, 0, 0, 0, 5));
    inventory->Populate();
    // Loot that drops while the panel is open is sold too, not thrown away unpaid.
    Add(MakeItem(Item::Type::Armor, 0, 1, 0, 0, 1));
    ItemPreview* details = Open(0);
    ASSERT_TRUE(Shown(details));

    EXPECT_TRUE(inventory->SellAllButton->Click());
    EXPECT_EQ(Player::PlayerSilver, 100 + (10 + 4) + (5 + 4) + (1 + 4));
    EXPECT_EQ(Count(), 0u);
    EXPECT_FALSE(Shown(details)) << "the details of a sold item close";
    EXPECT_EQ(inventory->SellAllIncome->Parameter("COST"), "0");
    EXPECT_FALSE(Slot(0)->isTaken);
    EXPECT_EQ(inventory->bank, 0);
}

TEST_F(InventoryManagerTest, CleanInventoryEmptiesWithoutPaying) {
    Player::PlayerSilver = 30;
    Add(MakeItem(Item::Type::Weapon, 1, 0, 0, 0, 10));
    inventory->Populate();
    inventory->CleanInventory();
    EXPECT_EQ(Count(), 0u);
    EXPECT_EQ(Player::PlayerSilver, 30);
    EXPECT_FALSE(Slot(0)->isTaken);
    EXPECT_EQ(inventory->SellAllIncome->Parameter("COST"), "0");
}

// Twice (10 + 1) + (4 + 1) is 32. The boots were not in the listed total, yet they are removed, so
// they must be paid for too.
TEST_F(InventoryManagerTest, TheDoubledSaleRewardPaysTwiceTheTotalAndEmptiesTheInventory) {
    SetTrade(1);
    Player::PlayerSilver = 0;
    Add(MakeItem(Item::Type::Weapon, 1, 0, 0, 0, 10));
    inventory->Populate();
    Add(MakeItem(Item::Type::Boots, 0, 0, 1, 0, 4));  // arrived while the ad played
    inventory->DoubleInventoryReward();
    EXPECT_EQ(Player::PlayerSilver, 2 * (11 + 5));
    EXPECT_EQ(Count(), 0u);
}

TEST_F(InventoryManagerTest, SalesAtTheTopOfTheSilverStopThereInsteadOfWrappingNegative) {
    SetTrade(1);
    // Leaves room for 3 silver while the sale is worth 11, so the sum would pass the largest
    // int32_t value.
    Player::PlayerSilver = std::numeric_limits<int32_t>::max() - 3;
    Add(MakeItem(Item::Type::Weapon, 1, 0, 0, 0, 10));
    inventory->Populate();
    EXPECT_TRUE(inventory->SellAllButton->Click());
    EXPECT_EQ(Player::PlayerSilver, std::numeric_limits<int32_t>::max());

    // Repeats the check through the doubled reward, now 22 silver on a balance that is already
    // full.
    Add(MakeItem(Item::Type::Weapon, 1, 0, 0, 0, 10));
    inventory->Populate();
    inventory->DoubleInventoryReward();
    EXPECT_EQ(Player::PlayerSilver, std::numeric_limits<int32_t>::max());
}

// The details panel is created on first use, so a pointer that is still null proves that no press
// got as far as opening it.
TEST_F(InventoryManagerTest, PressingAnEmptyOrOutdatedSlotOpensNothing) {
    Add(MakeItem(Item::Type::Weapon, 1, 0, 0, 0, 10));
    inventory->Populate();
    Slot(1)->ShowDetails();
    EXPECT_EQ(inventory->InventoryDetails, nullptr);

    // Slot 0 still claims an item that the list no longer has, so the index must be checked
    // against the list before it is used.
    Player::Inventory->clear();  // emptied behind the panel's back
    Slot(0)->ShowDetails();
    EXPECT_EQ(inventory->InventoryDetails, nullptr);
    EXPECT_FALSE(Slot(0)->isTaken) << "the grid was rebuilt instead";
}

// Opening the second item returns the same object with a new slot and record, and the popup layer
// keeps one child instead of gathering a new panel per press.
TEST_F(InventoryManagerTest, TheDetailsPanelIsMadeOnceAndReused) {
    Add(MakeItem(Item::Type::Weapon, 1, 0, 0, 0, 10));
    Add(MakeItem(Item::Type::Armor, 0, 1, 0, 0, 10));
    ItemPreview* first = Open(0);
    ASSERT_NE(first, nullptr);
    first->Close();
    EXPECT_EQ(Open(1), first);
    EXPECT_EQ(popups->children().size(), 1u);
    EXPECT_EQ(first->source, ItemPreview::Source::Inventory);
    EXPECT_EQ(first->slotid, 1);
    // Compares pointers: the panel refers to the inventory's own record, not to a copy of it.
    EXPECT_EQ(first->currentItem, (*Player::Inventory)[1]);
}
