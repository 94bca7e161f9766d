// The hero equipment panel: slot pictures, totals, item power.
#include "items/main_stats_and_items.h"

#include "items/atribute_data.h"
#include "items/attribute_item.h"
#include "items_fixture.h"
#include "progression/get_player_stats.h"
#include "ui/player_main_panel.h"

namespace {

using items_test::Equip;
using items_test::MakeItem;

struct MainStatsAndItemsTest : items_test::ItemsScene {};

}  // namespace

// The expected terms are 3 for damage 3, 4 for armour 2, 4 for speed 1 and 6 for life 2, which
// makes 11 without the ring and 17 with it.
TEST_F(MainStatsAndItemsTest, ItemPowerSumsWeaponArmourBootsAndRingOnly) {
    Equip(MakeItem(Item::Type::Weapon, 3, 0, 0, 0));
    Equip(MakeItem(Item::Type::Armor, 0, 2, 0, 0));
    Equip(MakeItem(Item::Type::Boots, 0, 0, 1, 0));
    // A blank ring replaces whatever the reset left in the slot, so the first sum has just three
    // terms.
    Player::HealthItem = std::make_shared<InventoryItem>();
    auto book = MakeItem(Item::Type::Book, 9, 9, 9, 9);
    // Assigned directly because Equip has no case for books. Its bonuses of 9 would visibly change
    // the sum if the book were counted.
    Player::IntelectItem = book;
    EXPECT_EQ(MainStatsAndItems::GetAllItemPower(), 3 + 4 + 4);
    Equip(MakeItem(Item::Type::Health, 0, 0, 0, 2));
    EXPECT_EQ(MainStatsAndItems::GetAllItemPower(), 3 + 4 + 4 + 6);
}

TEST_F(MainStatsAndItemsTest, ShowingThePanelDrawsTheEquipmentAndTheTotals) {
    Equip(MakeItem(Item::Type::Weapon, 4, 0, 0, 0));
    // A default-constructed item stands for an empty slot, and the panel is expected to draw the
    // empty-slot picture for it.
    Player::ArmorItem = std::make_shared<InventoryItem>();
    Player::Attack = 5;
    Player::Intelect = 2;
    Player::ItemIntelectBonus = 3;
    Player::Luck = 1;
    Player::MountItem = std::make_shared<InventoryItem>();
    Player::MountItem->id = 3;
    Player::MountItem->IconName = "Mounts/Pony";
    Player::MountItem->SpeedMultiplier = 1.5f;

    // Hidden first, so that the Show that follows is a real change from hidden to shown.
    stats->node()->parent()->Hide();
    stats->node()->parent()->Show();  // shown: the panel redraws itself
    // The picture is the item's IconPath and IconName joined by a slash.
    EXPECT_EQ(stats->WeaponData->attributeItem->ItemImage->picture,
              "InventoryItems/1.Common/Sword/Sword_Iron");
    EXPECT_TRUE(stats->WeaponData->attributeItem->isTaken);
    EXPECT_EQ(stats->ArmorData->attributeItem->ItemImage->picture, inventory->InventoryEmptySlot);
    // The mount has no IconPath set, and its picture is then the bare IconName without a leading
    // slash.
    EXPECT_EQ(stats->MountData->attributeItem->ItemImage->picture, "Mounts/Pony");
    EXPECT_EQ(stats->MountBonus->Parameter("BONUS"), "1.5");
    // Compared with the function itself, not with a number: this checks that the label shows the
    // computed power, while the test above checks the sum.
    EXPECT_EQ(stats->lblItemPower->Parameter("POWER"), std::to_string(MainStatsAndItems::GetAllItemPower()));
    // Attack 5 plus the weapon's bonus 4. The intellect below is made up the same way, from 2 and
    // an item bonus of 3.
    EXPECT_EQ(stats->AllPlayerDamage->text(), "9");
    EXPECT_EQ(stats->AllPlayerHealth->text(), std::to_string(GetPlayerStats::GetPlayerMaxHealth()))
        << "the formula of the hero statistics";
    EXPECT_EQ(stats->AllPlayerIntelect->text(), "5");
    EXPECT_EQ(stats->AllPlayerLuck->text(), "1");
}

TEST_F(MainStatsAndItemsTest, ShowingAfterALevelUpHidesTheTopBarIndicator) {
    // The item scene has no top bar, so the test builds one with an indicator and connects it to
    // the panel by hand.
    auto* bar = rt->root().AddChild("TopBar");
    auto* panel = bar->Add<PlayerMainPanel>();
    panel->LevelUpIndicator = bar->AddChild("LevelUpIndicator");
    stats->playerMainPanel = panel;
    stats->WhenShowLevelUp();
    EXPECT_FALSE(panel->LevelUpIndicator->activeSelf());
}
