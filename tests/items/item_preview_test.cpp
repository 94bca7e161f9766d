// The item details: presentation, comparison, equip and swap, remove, upgrade, sell and dust.
#include "items/item_preview.h"

#include "engine/button.h"
#include "engine/localization.h"
#include "items/atribute_data.h"
#include "items/attribute_item.h"
#include "items/equipment_slots.h"
#include "items/upgrade_item.h"
#include "items_fixture.h"

namespace {

using items_test::Equip;
using items_test::MakeItem;
using items_test::SetTrade;

// Opens the details of an item from an inventory slot or an equipment slot, acts through its
// buttons or methods, and checks three places that must agree: the records in Player, the hero's
// summed item bonuses and the labels on screen. The source of the panel decides what an action
// means: the use button equips an inventory item but removes an equipped one, and selling or
// breaking an equipped item asks for confirmation first. One panel object serves successive items,
// so several tests open a second item to prove that nothing of the first stays behind.
struct ItemPreviewTest : items_test::ItemsScene {
    static void ExpectBonuses(int attack, int defense, int speed, int health) {
        EXPECT_EQ(Player::ItemAttackBonus, attack);
        EXPECT_EQ(Player::ItemDefenseBonus, defense);
        EXPECT_EQ(Player::ItemSpeedBonus, speed);
        EXPECT_EQ(Player::ItemHealthBonus, health);
    }
    // Finding the button by its node path and clicking it also proves that it is wired to its
    // action, which a direct call such as view->Upgrade() does not.
    static engine::Button* Btn(ItemPreview* view, const std::string& path) {
        return view->node()->Find(path)->Get<engine::Button>();
    }
};

}  // namespace

// The first four rows fit 10 + 50 * sum * (level + 1), where the sum takes damage, armour, speed
// and life unweighted: 10 + 50 * (1 + 2 + 3 + 4) * 3 = 1510. Intellect and luck do not count, so 9
// of each still costs 10. The last row would reach 4,100,000,010, more than an int can hold, and
// stops at the largest int instead.
TEST(UpgradeItem, CostFollowsTheFourCountedBonusesAndTheLevel) {
    struct Case {
        int damage, armor, intelect, speed, luck, life, level, cost;
    };
    for (const Case c :
         {Case{5, 0, 0, 0, 0, 0, 0, 260}, Case{6, 0, 0, 0, 0, 0, 1, 610}, Case{0, 0, 9, 0, 9, 0, 4, 10},
          Case{1, 2, 0, 3, 0, 4, 2, 1510}, Case{2000000, 0, 0, 0, 0, 0, 40, 2147483647}}) {
        InventoryItem item;
        item.DamageBonus = c.damage;
        item.ArmorBonus = c.armor;
        item.IntelectBonus = c.intelect;
        item.SpeedBonus = c.speed;
        item.LuckBonus = c.luck;
        item.LifeBonus = c.life;
        item.itemLevel = c.level;
        EXPECT_EQ(UpgradeItem::SetUpgradeCost(item), c.cost) << c.damage << " at level " << c.level;
    }
}

TEST_F(ItemPreviewTest, UpgradingAnInventoryWeaponCosts260Then610AndLeavesTheHeroAlone) {
    Player::PlayerSilver = 900;
    auto sword = Add(MakeItem(Item::Type::Weapon, 5, 0, 0, 0));
    ItemPreview* view = Open(0);
    ASSERT_TRUE(Shown(view));
    EXPECT_EQ(view->UpgradeCost->Parameter("COST"), "260");
    // Taken before the upgrades, to show that a stronger sword in the bag does not change the hero
    // until it is worn.
    const int attack = Player::ItemAttackBonus;

    EXPECT_TRUE(Btn(view, "Panel/Buttons/Upgrade")->Click());
    // 900 - 260 leaves 640; the second upgrade takes 610 of that and leaves 30.
    EXPECT_EQ(Player::PlayerSilver, 640);
    EXPECT_EQ(sword->DamageBonus, 6);
    EXPECT_EQ(sword->itemLevel, 1);
    EXPECT_EQ(view->UpgradeCost->Parameter("COST"), "610");
    EXPECT_EQ(view->ItemName->Parameter("ITEMLVL"), "+1");
    EXPECT_EQ(view->dustLabel->Parameter("VALUE"), "6") << "the dust offered follows the new power";
    EXPECT_EQ(Player::ItemAttackBonus, attack);
    EXPECT_TRUE(Shown(view)) << "the panel stays open for the next upgrade";

    EXPECT_TRUE(Btn(view, "Panel/Buttons/Upgrade")->Click());
    EXPECT_EQ(Player::PlayerSilver, 30);
    EXPECT_EQ(sword->DamageBonus, 7);
    EXPECT_FALSE(view->UpgradeButton->interactable) << "960 silver needed, 30 left";
    view->Upgrade();  // pressed anyway: re-checked
    EXPECT_EQ(Player::PlayerSilver, 30);
    EXPECT_EQ(sword->DamageBonus, 7);
    EXPECT_EQ(sword->itemLevel, 2);
}

// The hero's totals are stored apart from the items, so upgrading worn gear has to raise both by
// the same 1. If only the item rose, taking it off later would subtract more than was ever added.
TEST_F(ItemPreviewTest, UpgradingAnEquippedItemRaisesTheHeroBonusToo) {
    struct Case {
        const char* slot;
        Ref<InventoryItem> item;
        // Pairs the item's own field, as a pointer to member, with the hero total that it feeds.
        int InventoryItem::*bonus;
        int* heroBonus;
    };
    const Case cases[] = {
        {"Weapon", MakeItem(Item::Type::Weapon, 5, 0, 0, 0), &InventoryItem::DamageBonus,
         &Player::ItemAttackBonus},
        {"Armor", MakeItem(Item::Type::Armor, 0, 2, 0, 0), &InventoryItem::ArmorBonus,
         &Player::ItemDefenseBonus},
        {"Boots", MakeItem(Item::Type::Boots, 0, 0, 1, 0), &InventoryItem::SpeedBonus,
         &Player::ItemSpeedBonus},
        {"Ring", MakeItem(Item::Type::Health, 0, 0, 0, 3), &InventoryItem::LifeBonus,
         &Player::ItemHealthBonus},
    };
    for (const Case& c : cases) {
        Equip(c.item);
        Player::PlayerSilver = 100000;
        // Read after Equip, so the hero total already contains the item and only the upgrade
        // itself can raise it.
        const int before = *c.heroBonus, value = (*c.item).*c.bonus;
        ItemPreview* view = OpenEquipped(c.slot);
        ASSERT_TRUE(Shown(view)) << c.slot;
        view->Upgrade();
        EXPECT_EQ((*c.item).*c.bonus, value + 1) << c.slot;
        EXPECT_EQ(*c.heroBonus, before + 1) << c.slot;
        view->Close();
    }
    // The power label is refreshed by the upgrades and must match a total computed afresh.
    EXPECT_EQ(stats->lblItemPower->Parameter("POWER"), std::to_string(MainStatsAndItems::GetAllItemPower()));
}

// Every bonus starts at 1, so after one upgrade the field of the item's type reads 2 and the other
// five still read 1.
TEST_F(ItemPreviewTest, AnUpgradeRaisesTheOneBonusOfTheItemsType) {
    struct Case {
        Item::Type type;
        int InventoryItem::*bonus;
    };
    const Case cases[] = {
        {Item::Type::Weapon, &InventoryItem::DamageBonus}, {Item::Type::Armor, &InventoryItem::ArmorBonus},
        {Item::Type::Boots, &InventoryItem::SpeedBonus},   {Item::Type::Book, &InventoryItem::IntelectBonus},
        {Item::Type::Luck, &InventoryItem::LuckBonus},     {Item::Type::Health, &InventoryItem::LifeBonus},
    };
    int InventoryItem::*const all[] = {&InventoryItem::DamageBonus,   &InventoryItem::ArmorBonus,
                                       &InventoryItem::IntelectBonus, &InventoryItem::SpeedBonus,
                                       &InventoryItem::LuckBonus,     &InventoryItem::LifeBonus};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        // Empties the list so that the new item lands in slot 0, the one opened below.
        Player::Inventory->clear();
        Player::PlayerSilver = 100000;
        auto item = Add(MakeItem(c.type, 1, 1, 1, 1));
        // MakeItem takes no intellect or luck, so these two are set by hand to give all six fields
        // the same start.
        item->IntelectBonus = item->LuckBonus = 1;
        const int heroBefore = Player::ItemAttackBonus + Player::ItemDefenseBonus +
                               Player::ItemIntelectBonus + Player::ItemSpeedBonus + Player::ItemLuckBonus +
                               Player::ItemHealthBonus;
        ItemPreview* view = Open(0);
        ASSERT_TRUE(Shown(view));
        EXPECT_TRUE(Btn(view, "Panel/Buttons/Upgrade")->Click());
        for (int InventoryItem::*bonus : all) EXPECT_EQ((*item).*bonus, bonus == c.bonus ? 2 : 1);
        EXPECT_EQ(item->itemLevel, 1);
        EXPECT_EQ(Player::ItemAttackBonus + Player::ItemDefenseBonus + Player::ItemIntelectBonus +
                      Player::ItemSpeedBonus + Player::ItemLuckBonus + Player::ItemHealthBonus,
                  heroBefore)
            << "an item in the inventory leaves the hero alone";
        view->Close();
    }
}

// The list starts as armour, sword, boots. The sword leaves index 1, the boots move up, and the
// old weapon is appended at index 2 with its own id and name.
TEST_F(ItemPreviewTest, EquippingSwapsTheOldItemToTheEndAndChangesTheTotalsByTheDifference) {
    auto old = MakeItem(Item::Type::Weapon, 2, 1, 0, 0);
    old->id = 2;
    old->name = "WEAPON_NAME_2";
    Equip(old);
    // These totals already include the old weapon, so the swap has to take off 2 attack and 1
    // defense before it adds the new 7.
    const int attack = Player::ItemAttackBonus, defense = Player::ItemDefenseBonus;
    Add(MakeItem(Item::Type::Armor, 0, 1, 0, 0));
    auto sword = Add(MakeItem(Item::Type::Weapon, 7, 0, 0, 2));
    Add(MakeItem(Item::Type::Boots, 0, 0, 1, 0));
    Player::MaxHealth = 10;
    // The three health values differ, so the later sum shows which of them were used.
    Player::Health = 3;
    Player::CurrentHealth = 1;

    ItemPreview* view = Open(1);
    EXPECT_TRUE(Btn(view, "Panel/Buttons/Use")->Click());
    // Compares pointers: the inventory's record moves into the slot and is not copied, so a holder
    // of the sword still refers to the worn item.
    EXPECT_EQ(Player::WeaponItem, sword) << "the shown record itself is equipped";
    EXPECT_EQ(Player::ItemAttackBonus, attack - 2 + 7);
    EXPECT_EQ(Player::ItemDefenseBonus, defense - 1);
    EXPECT_EQ(Player::ItemHealthBonus, 2);
    ASSERT_EQ(Count(), 3u);
    EXPECT_EQ((*Player::Inventory)[0]->type, Item::Type::Armor);
    EXPECT_EQ((*Player::Inventory)[1]->type, Item::Type::Boots);
    const InventoryItem& back = *(*Player::Inventory)[2];
    EXPECT_EQ(back.name.value_or(""), "WEAPON_NAME_2");
    EXPECT_EQ(back.id, 2);
    EXPECT_EQ(back.DamageBonus, 2);
    EXPECT_FALSE(Shown(view));
    // Equipping refills the hero to maximum health 10 + Health 3 + item bonus 2 = 15; the earlier
    // current value of 1 plays no part.
    EXPECT_EQ(Player::CurrentHealth, 10 + 3 + 2);
    EXPECT_TRUE(Slot(2)->isTaken) << "the grid was rebuilt";
    EXPECT_FALSE(Slot(3)->isTaken);
}

TEST_F(ItemPreviewTest, EquippingIntoAnEmptySlotAddsTheBonusesAndReturnsNothing) {
    // An empty slot is a record with default values, not a null pointer.
    Player::HealthItem = std::make_shared<InventoryItem>();
    Add(MakeItem(Item::Type::Health, 1, 0, 0, 4));
    const int attack = Player::ItemAttackBonus, health = Player::ItemHealthBonus;
    Open(0)->Use();
    EXPECT_EQ(Player::ItemHealthBonus, health + 4);
    // A ring's damage counts as well: equipping adds each bonus of the item, not only the one its
    // type is named for.
    EXPECT_EQ(Player::ItemAttackBonus, attack + 1);
    EXPECT_EQ(Count(), 0u);
}

// A swap needs a free place for the old item beforehand, even though the new item is about to
// leave one. With 3 of 3 places taken it is refused, and the checks that follow prove that the
// refusal came before anything changed: same weapon, same totals, same list.
TEST_F(ItemPreviewTest, AFullInventoryRefusesTheSwapAndTheRemoveAndLosesNothing) {
    Player::NumberOfSlotsInInventory = 3;
    auto old = MakeItem(Item::Type::Weapon, 2, 0, 0, 0);
    Equip(old);
    Add(MakeItem(Item::Type::Weapon, 5, 0, 0, 0));
    Add(MakeItem(Item::Type::Armor, 0, 1, 0, 0));
    Add(MakeItem(Item::Type::Boots, 0, 0, 1, 0));
    const int attack = Player::ItemAttackBonus;

    ItemPreview* view = Open(0);
    view->Use();
    EXPECT_EQ(Player::WeaponItem, old);
    EXPECT_EQ(Player::ItemAttackBonus, attack);
    EXPECT_EQ(Count(), 3u);
    EXPECT_EQ((*Player::Inventory)[0]->DamageBonus, 5);
    EXPECT_TRUE(Shown(view)) << "the panel stays to say why";
    EXPECT_TRUE(view->Message->node()->activeSelf());
    EXPECT_EQ(view->Message->term(), "ITEM_SWAP_INVENTORY_FULL");
    view->Close();

    view = OpenEquipped("Weapon");
    // The message belongs to the last refused action, so opening another item must hide it on the
    // reused panel.
    EXPECT_FALSE(view->Message->node()->activeSelf()) << "a new item starts without the old message";
    view->Use();
    // Removing wipes the slot's record, so an id of 1 and damage of 2 show that the wipe did not
    // happen when the copy could not be stored.
    EXPECT_EQ(Player::WeaponItem->id, 1);
    EXPECT_EQ(Player::WeaponItem->DamageBonus, 2);
    EXPECT_EQ(Player::ItemAttackBonus, attack);
    EXPECT_EQ(Count(), 3u);
    EXPECT_EQ(view->Message->term(), "ITEM_REMOVE_INVENTORY_FULL");
    EXPECT_TRUE(view->Message->node()->activeSelf());

    // One place free: both work again.
    Player::Inventory->pop_back();
    view->Use();
    EXPECT_EQ(Player::WeaponItem->id, 0);
    // Two items were left after the pop, and the removed weapon makes three again.
    EXPECT_EQ(Count(), 3u);
    EXPECT_EQ(Player::ItemAttackBonus, attack - 2);
}

// Nothing has to come back from an empty slot, so the capacity check must not apply here: the only
// place is taken, yet equipping works and frees it.
TEST_F(ItemPreviewTest, EquippingIntoAnEmptySlotWorksWithAFullInventory) {
    Player::NumberOfSlotsInInventory = 1;
    Player::ArmorItem = std::make_shared<InventoryItem>();
    auto armour = Add(MakeItem(Item::Type::Armor, 0, 3, 0, 0));
    Open(0)->Use();
    EXPECT_EQ(Player::ArmorItem, armour);
    EXPECT_EQ(Count(), 0u);
}

// The slot keeps its record object and only its contents are reset. The copy for the inventory
// must therefore be taken before the wipe, or an empty item would come back; its speed of 2 and
// level of 2 prove the order.
TEST_F(ItemPreviewTest, RemovingReturnsACopyAndEmptiesTheSlotRecord) {
    auto boots = MakeItem(Item::Type::Boots, 0, 1, 2, 0);
    boots->itemLevel = 2;
    Equip(boots);
    // Both totals are noted because the boots carry a second bonus, 1 armour, which must be taken
    // off along with the speed.
    const int speed = Player::ItemSpeedBonus, defense = Player::ItemDefenseBonus;
    ItemPreview* view = OpenEquipped("Boots");
    EXPECT_EQ(view->UseText->term(), "UI_BUTTON_REMOVE");
    view->Use();
    ASSERT_EQ(Count(), 1u);
    const InventoryItem& back = *Player::Inventory->back();
    EXPECT_EQ(back.SpeedBonus, 2);
    EXPECT_EQ(back.itemLevel, 2);
    EXPECT_EQ(Player::SpeedItem, boots) << "the record stays in the slot, emptied";
    EXPECT_EQ(boots->id, 0);
    EXPECT_EQ(boots->SpeedBonus + boots->ArmorBonus + boots->itemLevel, 0);
    EXPECT_EQ(Player::ItemSpeedBonus, speed - 2);
    EXPECT_EQ(Player::ItemDefenseBonus, defense - 1);
    EXPECT_FALSE(Shown(view));
    // The equipment view has to drop the old picture too, although the slot still points to the
    // same record.
    EXPECT_EQ(stats->SpeedData->attributeItem->ItemImage->picture, inventory->InventoryEmptySlot);
}

// Pays 12 + 4 = 16. The trade boost of 50 and the cartography skill are set to catch a mix-up with
// the panel's sale value, which would add 6 for each and come to 28.
TEST_F(ItemPreviewTest, SellingAnEquippedWeaponWorth12WithTrade4Pays16AndEmptiesTheSlot) {
    SetTrade(4, 50);
    items_test::SetCartSkill3(3);  // selling one item takes only the Trade level
    auto sword = MakeItem(Item::Type::Weapon, 6, 0, 0, 0, 12);
    Equip(sword);
    Player::PlayerSilver = 0;
    // Both are read with the sword worn, so its sale must lower each by exactly 6: damage has
    // weight 1 in the item power.
    const int attack = Player::ItemAttackBonus, power = MainStatsAndItems::GetAllItemPower();
    ItemPreview* view = OpenEquipped("Weapon");
    // The first press only asks; the item is still worn and is sold by the Yes button.
    EXPECT_TRUE(Btn(view, "Panel/Buttons2/Sell")->Click());
    EXPECT_EQ(Player::WeaponItem, sword) << "an equipped item is sold only when confirmed";
    EXPECT_TRUE(Btn(view, "Confirm/Card/Buttons/Yes")->Click());
    EXPECT_EQ(Player::PlayerSilver, 16);
    EXPECT_EQ(Player::WeaponItem->id, 0);
    EXPECT_EQ(Player::WeaponItem->DamageBonus, 0);
    EXPECT_EQ(Player::ItemAttackBonus, attack - 6);
    EXPECT_EQ(MainStatsAndItems::GetAllItemPower(), power - 6);
    EXPECT_EQ(stats->lblItemPower->Parameter("POWER"), std::to_string(power - 6));
    EXPECT_EQ(Count(), 0u);
}

// Opening the second slot shows that the sale removes the item on display and not the first in the
// list: 12 + 4 is paid, and the armour priced 3 stays.
TEST_F(ItemPreviewTest, SellingFromTheInventoryPaysThePriceAndTradeLevel) {
    SetTrade(4);
    Player::PlayerSilver = 0;
    Add(MakeItem(Item::Type::Armor, 0, 1, 0, 0, 3));
    Add(MakeItem(Item::Type::Weapon, 1, 0, 0, 0, 12));
    Open(1)->Sell();
    EXPECT_EQ(Player::PlayerSilver, 16);
    ASSERT_EQ(Count(), 1u);
    EXPECT_EQ((*Player::Inventory)[0]->SellCostInSilver, 3);
}

// Dust uses the same weights as the best marker: 3 + 2 * 2 + 4 * 1 + 3 * 1 = 14. The intellect of
// 9 adds nothing.
TEST_F(ItemPreviewTest, DustIsTheItemPowerFromTheInventoryOrTheEquipment) {
    Player::Dust = 5;
    auto ring = MakeItem(Item::Type::Health, 3, 2, 1, 1);
    ring->IntelectBonus = 9;
    Add(ring);
    ItemPreview* view = Open(0);
    EXPECT_EQ(view->dustLabel->Parameter("VALUE"), "14");
    EXPECT_TRUE(Btn(view, "Panel/Buttons2/Dust")->Click());
    EXPECT_EQ(Player::Dust, 19);
    EXPECT_EQ(Count(), 0u);

    auto armour = MakeItem(Item::Type::Armor, 0, 4, 0, 0);
    Equip(armour);
    const int defense = Player::ItemDefenseBonus;
    view = OpenEquipped("Armor");
    view->changeOnDust();
    EXPECT_EQ(Player::Dust, 19) << "an equipped item is broken only when confirmed";
    EXPECT_TRUE(Btn(view, "Confirm/Card/Buttons/Yes")->Click());
    // The armour gives 4 * 2 = 8, so 19 becomes 27. The hero loses the plain bonus of 4, not the
    // weighted 8.
    EXPECT_EQ(Player::Dust, 27);
    EXPECT_EQ(Player::ArmorItem->id, 0);
    EXPECT_EQ(Player::ItemDefenseBonus, defense - 4);
}

// Each line is judged by itself: damage 7 against 5 is better, armour 1 against 2 worse, speed 1
// against 1 equal. Life is 0 on both sides, so it counts as equal and its line is hidden.
TEST_F(ItemPreviewTest, ComparisonColoursEachStatisticAgainstTheEquippedItem) {
    Equip(MakeItem(Item::Type::Weapon, 5, 2, 1, 0));
    auto shown = Add(MakeItem(Item::Type::Weapon, 7, 1, 1, 0));
    shown->LifeBonus = 0;
    ItemPreview* view = Open(0);
    ASSERT_TRUE(view->EquipedPrevParent->activeSelf());
    EXPECT_EQ(view->DamageLabel->color, ItemPreview::kBetter);
    EXPECT_EQ(view->ArmorLabel->color, ItemPreview::kWorse);
    EXPECT_EQ(view->SpeedLabel->color, ItemPreview::kEqual);
    EXPECT_EQ(view->HealthLabel->color, ItemPreview::kEqual);
    EXPECT_FALSE(view->HealthParent->activeSelf()) << "a bonus of 0 hides its line";
    EXPECT_EQ(view->DamageLabel->text(), "7");
    EXPECT_EQ(view->EquipedDamageLabel->text(), "5");
    EXPECT_EQ(view->EquipedArmorLabel->text(), "2");
    // ITEMLEVEL shows the weighted power and not the itemLevel field: 5 + 2 * 2 + 4 * 1 and 7 + 2
    // * 1 + 4 * 1 both give 13.
    EXPECT_EQ(view->EquipedItemLevel->Parameter("ITEMLEVEL"), "13");
    EXPECT_EQ(view->ItemLevel->Parameter("ITEMLEVEL"), "13");
    view->Close();

    Player::WeaponItem = std::make_shared<InventoryItem>();
    view = Open(0);
    EXPECT_FALSE(view->EquipedPrevParent->activeSelf()) << "nothing equipped, nothing to compare";
    // With nothing worn the comparison is against 0, so any damage above 0 is coloured as better.
    EXPECT_EQ(view->DamageLabel->color, ItemPreview::kBetter);
}

// A compared item is opened first, so the reused panel has a comparison on show that opening the
// worn weapon must switch off.
TEST_F(ItemPreviewTest, AnEquippedItemShowsWithoutComparison) {
    Equip(MakeItem(Item::Type::Weapon, 5, 0, 0, 0));
    Add(MakeItem(Item::Type::Weapon, 9, 0, 0, 0));
    Open(0)->Close();
    ItemPreview* view = OpenEquipped("Weapon");
    EXPECT_EQ(view->source, ItemPreview::Source::Equip);
    EXPECT_FALSE(view->EquipedPrevParent->activeSelf());
    EXPECT_EQ(view->DamageLabel->color, ItemPreview::kEqual);
    EXPECT_TRUE(view->UseButton->node()->activeSelf());
    EXPECT_TRUE(view->UpgradeButton->node()->activeSelf());
}

// Two different reasons to refuse: the ring slot holds only an empty record, while the book slot
// holds a real item but does not open details. The null result shows that no panel was even
// created.
TEST_F(ItemPreviewTest, EmptyEquipmentSlotsAndOtherSlotsOpenNothing) {
    Player::HealthItem = std::make_shared<InventoryItem>();
    EXPECT_EQ(OpenEquipped("Ring"), nullptr);
    auto book = MakeItem(Item::Type::Book, 0, 0, 0, 0);
    book->IntelectBonus = 3;
    Player::IntelectItem = book;
    EXPECT_EQ(OpenEquipped("Book"), nullptr);
}

// Junk swaps the statistics for a description and can be sold but not equipped or upgraded.
TEST_F(ItemPreviewTest, JunkShowsItsDescriptionAndNoStatisticsOrEquipButtons) {
    Add(MakeItem(Item::Type::Crap, 0, 0, 0, 0, 6));
    ItemPreview* view = Open(0);
    EXPECT_TRUE(view->Desc->activeSelf());
    EXPECT_FALSE(view->Data->activeSelf());
    EXPECT_FALSE(view->DataParent->activeSelf());
    EXPECT_FALSE(view->UseButton->node()->activeSelf());
    EXPECT_FALSE(view->UpgradeButton->node()->activeSelf());
    EXPECT_FALSE(view->EquipedPrevParent->activeSelf());
    EXPECT_TRUE(view->SellButton->node()->activeSelf());
    EXPECT_EQ(view->ItemCost->text(), "6");
    Add(MakeItem(Item::Type::Weapon, 1, 0, 0, 0));
    view->Close();
    // The same panel now shows a weapon, so the parts hidden for junk must be switched back on and
    // the description off.
    view = Open(1);
    EXPECT_FALSE(view->Desc->activeSelf()) << "the next item shows its statistics again";
    EXPECT_TRUE(view->Data->activeSelf());
}

TEST_F(ItemPreviewTest, NameRarityAndKindFollowTheItem) {
    // A language of this test only, so the name parts show translated.
    auto& lang = engine::Localization::Instance();
    // The language is shared by the whole process, so it is put back at the end. Keep the checks
    // here as EXPECT: a failing ASSERT would return early and leave the test language active for
    // later tests.
    const std::string previous = lang.CurrentLanguage();
    lang.SetTable("items-test", {{"BASE_BOOTS", "Boots"}, {"LOOT_BOOTS_FOX", "of the Fox"}});
    lang.SetCurrentLanguage("items-test");
    struct Case {
        Item::Rarity rarity;
        const char* term;
        engine::Color color;
    };
    const Case cases[] = {
        {Item::Rarity::Common, "RARITY_COMMON", {1, 1, 1, 1}},
        {Item::Rarity::Rare, "RARITY_RARE", {0, 1, 0, 1}},
        {Item::Rarity::Epic, "RARITY_EPIC", {0, 0, 1, 1}},
        {Item::Rarity::Legendary, "RARITY_LEGENDARY", {1, 0.92156863f, 0.015686275f, 1}},
    };
    for (const Case& c : cases) {
        Player::Inventory->clear();
        auto item = Add(MakeItem(Item::Type::Boots, 0, 0, 2, 0));
        item->rarity = c.rarity;
        // The kind line follows the genre, which is spelled Buts, so the expected term ends in
        // BUTS although the item type is Boots.
        item->genre = Item::Genre::Buts;
        item->name = "BASE_BOOTS";
        item->secoundPartOfName = "LOOT_BOOTS_FOX";
        item->itemLevel = 3;
        ItemPreview* view = Open(0);
        EXPECT_EQ(view->Rarity->term(), c.term);
        EXPECT_EQ(view->Rarity->Parameter("RARITY"), c.term);
        EXPECT_EQ(view->ItemName->color, c.color) << c.term;
        EXPECT_EQ(view->ItemType->Parameter("ITEMTYPE"), "WEAPON_TYPE_BUTS");
        EXPECT_EQ(view->FullName->Parameter("ONE"), "Boots");
        EXPECT_EQ(view->FullName->Parameter("TWO"), "of the Fox");
        EXPECT_EQ(view->ItemName->Parameter("ITEMLVL"), "+3");
        EXPECT_FALSE(view->Durability->activeSelf()) << "only weapons show durability";
        view->Close();
    }
    Player::Inventory->clear();
    auto plain = Add(MakeItem(Item::Type::Weapon, 1, 0, 0, 0));
    plain->secoundPartOfName = "";
    ItemPreview* view = Open(0);
    // A level of 0 shows no suffix at all rather than "+0".
    EXPECT_EQ(view->ItemName->Parameter("ITEMLVL"), "");
    EXPECT_EQ(view->FullName->Parameter("TWO"), "");
    EXPECT_TRUE(view->Durability->activeSelf());
    lang.SetCurrentLanguage(previous);
}

// After the erase, index 0 belongs to the armour. A sale by remembered index would pay 4 for the
// wrong item, so the panel has to check that its own record is still there; when it is not, it
// closes and pays nothing.
TEST_F(ItemPreviewTest, AnItemThatLeftTheInventoryBehindThePanelIsNotActedOn) {
    Player::PlayerSilver = 0;
    Add(MakeItem(Item::Type::Weapon, 1, 0, 0, 0, 10));
    auto kept = Add(MakeItem(Item::Type::Armor, 0, 1, 0, 0, 4));
    ItemPreview* view = Open(0);
    Player::Inventory->erase(Player::Inventory->begin());  // sold by other means meanwhile
    view->Sell();
    EXPECT_EQ(Player::PlayerSilver, 0);
    ASSERT_EQ(Count(), 1u);
    EXPECT_EQ((*Player::Inventory)[0], kept);
    EXPECT_FALSE(Shown(view));
}
