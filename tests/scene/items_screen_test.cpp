// The inventory, item details and hero equipment in the whole scene: loot, navigation, equipping,
// and selling everything for a sponsor ad.
#include "scene/items_screen.h"

#include <gtest/gtest.h>

#include "engine/button.h"
#include "engine/date_time.h"
#include "engine/label.h"
#include "engine/platform.h"
#include "engine/random.h"
#include "exploration/drop_manager.h"
#include "exploration/explore_log.h"
#include "exploration/explore_manager.h"
#include "exploration/story_template_parent.h"
#include "items/equipment_slots.h"
#include "items/inventory_manager.h"
#include "items/inventory_slot_object.h"
#include "items/item_preview.h"
#include "scene/game_app.h"
#include "state/player.h"
#include "support/temp_dir.h"

namespace {

// Answers for the network in place of the real check, so the sponsor ad does not depend on the
// machine the tests run on.
class Online final : public engine::Connectivity {
  public:
    bool Reachable() const override { return true; }
};

// Ends in a slash and is completed with a slot name such as Slot0, counted from zero. The details
// path below has no slash, so callers add it.
constexpr const char* kGrid = "MainCanvas/Screen/Inventory/InventoryGroup/Scroll/Grid/";
constexpr const char* kDetails = "Popups/ItemDetails";
// The label reads as used places, a slash and the capacity, for example "99 / 100".
constexpr const char* kFill = "MainCanvas/Screen/Inventory/InventoryGroup/Header/Title/Fill/Value";
constexpr const char* kFullMark = "MainCanvas/NavBar/Inventory/Icon/Full";
constexpr const char* kBuySkill2Base =
    "MainCanvas/Screen/WorldCanvas/SkillDrawer/Pages/MainSkills/List/Skill_2_Base/Content/Row/LevelUpButton";

// Makes a vest that is neither in the bag nor worn until the caller puts it somewhere. The rarity
// matters to the tests, as it decides whether selling asks a question first.
Ref<InventoryItem> Armor(int bonus, int cost, Item::Rarity rarity = Item::Rarity::Common) {
    auto item = std::make_shared<InventoryItem>();
    // Must not be 0, because the tests recognise an empty equipment slot by id 0.
    item->id = 1;
    item->name = std::string("LOOT_ARMOR_LEATHER_VEST");
    item->type = Item::Type::Armor;
    item->genre = Item::Genre::Armor;
    item->rarity = rarity;
    item->ArmorBonus = bonus;
    item->SellCostInSilver = cost;
    item->IconPath = std::string("InventoryItems/1.Common/Armor");
    item->IconName = std::string("140_b");
    return item;
}

struct ItemsScreenTest : ::testing::Test {
    // Declared before the app, so it is destroyed after it: members go in reverse order, and the
    // app still has its directory while it shuts down.
    testing_support::TempDir dir;
    std::unique_ptr<GameApp> app;

    void SetUp() override {
        GameOptions o;
        o.dataDir = dir.str();
        o.clock = std::make_shared<engine::FakeClock>(
            engine::DateTime{engine::DateTime::FromUnixMillisecondsUtc(1798000000000LL)});
        o.seed = 4;
        o.language = "en";
        app = std::make_unique<GameApp>(o);
        // A fatal failure in SetUp keeps the test body from running, so the tests can use the app
        // without checking it again.
        ASSERT_EQ(app->error(), "");
        engine::Platform::Instance().connectivity = std::make_shared<Online>();
        app->Advance(6);  // past the loading sequence
        // Game time stands still so the exploration adds no loot or silver of its own; the
        // sponsor screen counts real time.
        app->runtime().time().setPaused(true);
    }

    // Returns whether the click was accepted, so the tests wrap it in ASSERT_TRUE. No time passes
    // here; a test that waits for something to update has to advance the app itself.
    bool Press(const std::string& path) {
        auto* n = app->root().Find(path);
        EXPECT_NE(n, nullptr) << path;
        return n && n->Get<engine::Button>() && n->Get<engine::Button>()->Click();
    }
    // Looked up anew on each call and null while the node does not exist, which is why the first
    // opening is checked before the result is used.
    engine::Node* Details() { return app->root().Find(kDetails); }
    // A hidden parent counts as hidden too. A path that does not exist is a failure of its own, so
    // a mistyped path cannot pass as "not shown".
    bool Shown(const std::string& path) {
        auto* n = app->root().Find(path);
        EXPECT_NE(n, nullptr) << path;
        return n && n->activeInHierarchy();
    }
    // The marker returned for a missing label carries the path into the failed comparison.
    std::string Text(const std::string& path) {
        auto* n = app->root().Find(path);
        return n && n->Get<engine::Label>() ? n->Get<engine::Label>()->text() : "<missing " + path + ">";
    }
};

}  // namespace

TEST_F(ItemsScreenTest, ALootedItemIsShownComparedAndEquippedThroughTheScreens) {
    auto* drops = app->runtime().FindObjectOfType<DropManager>();
    ASSERT_NE(drops, nullptr);
    // Draw until the loot is a weapon, so it meets the starting sword.
    for (int i = 0;
         i < 40 && (Player::Inventory->empty() || Player::Inventory->back()->type != Item::Type::Weapon);
         ++i) {
        // Emptied before every draw, so the bag ends with the last find only. If forty draws bring
        // no weapon, the type check below stops the test.
        Player::Inventory->clear();
        drops->GetItem();
    }
    ASSERT_EQ(Player::Inventory->size(), 1u);
    // Both references are kept because the two swords are about to change places, and the later
    // checks still need their bonuses and icon.
    const Ref<InventoryItem> loot = Player::Inventory->back();
    ASSERT_EQ(loot->type, Item::Type::Weapon);
    const Ref<InventoryItem> starting = Player::WeaponItem;
    ASSERT_EQ(starting->name.value_or(""), "WEAPON_NAME_2");

    ASSERT_TRUE(Press("MainCanvas/NavBar/Inventory"));
    auto* icon = app->root().Find(std::string(kGrid) + "Slot0/Item/Icon");
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->Get<engine::Image>()->picture,
              loot->IconPath.value_or("") + "/" + loot->IconName.value_or(""));

    ASSERT_TRUE(Press(std::string(kGrid) + "Slot0"));
    ASSERT_NE(Details(), nullptr);
    EXPECT_TRUE(Details()->activeInHierarchy());
    EXPECT_TRUE(Details()->Find("Panel/Compare/Equipped")->activeSelf());
    EXPECT_EQ(Text(std::string(kDetails) + "/Panel/Compare/Equipped/Damage/Value"),
              std::to_string(starting->DamageBonus));
    EXPECT_EQ(Text(std::string(kDetails) + "/Panel/Compare/Data/Damage/Value"),
              std::to_string(loot->DamageBonus));
    // The raw names of looted items are keys that begin with LOOT_, so that prefix in the label
    // would mean the key is shown without a translation.
    const std::string name = Text(std::string(kDetails) + "/Panel/Top/Name/Row/FullName");
    EXPECT_EQ(name.find("LOOT_"), std::string::npos) << "translated name: " << name;

    // Taken before the press, since equipping changes these totals.
    const int attack = Player::ItemAttackBonus, defense = Player::ItemDefenseBonus,
              health = Player::ItemHealthBonus;
    ASSERT_TRUE(Press(std::string(kDetails) + "/Panel/Buttons/Use"));
    EXPECT_FALSE(Details()->activeSelf());
    EXPECT_EQ(Player::WeaponItem, loot);
    // The old weapon's bonus goes out and the new one's comes in. With a total of 5, an old sword
    // of 3 and a new one of 7, the result is 9. Defence and health follow the same rule.
    EXPECT_EQ(Player::ItemAttackBonus, attack - starting->DamageBonus + loot->DamageBonus);
    EXPECT_EQ(Player::ItemDefenseBonus, defense - starting->ArmorBonus + loot->ArmorBonus);
    EXPECT_EQ(Player::ItemHealthBonus, health - starting->LifeBonus + loot->LifeBonus);
    // Still one item, but a different one: the loot has left for the weapon slot and the starting
    // sword has taken its place in the bag.
    ASSERT_EQ(Player::Inventory->size(), 1u);
    EXPECT_EQ(Player::Inventory->back()->name.value_or(""), "WEAPON_NAME_2");
    EXPECT_EQ(app->root().Find(std::string(kGrid) + "Slot0/Item/Icon")->Get<engine::Image>()->picture,
              "InventoryItems/1.Common/Sword/Sword_Rusty");

    // The equipment panel, reached from the inventory, shows the new sword and the power.
    ASSERT_TRUE(Press("MainCanvas/Screen/Inventory/InventoryGroup/Header/Tools/Equipment"));
    const std::string equipment = "MainCanvas/Screen/HeroCanvas/Pages/HeroEquipment/Equipment/";
    EXPECT_TRUE(app->root().Find(equipment)->activeInHierarchy());
    EXPECT_EQ(app->root().Find(equipment + "Card/Slots/Weapon/Slot/Item/Icon")->Get<engine::Image>()->picture,
              loot->IconPath.value_or("") + "/" + loot->IconName.value_or(""));
    // The sum is looked for inside the label and not compared with the whole text, so other
    // characters around the number do not matter.
    EXPECT_NE(Text(equipment + "Power/Value").find(std::to_string(EquipmentSlots::ItemPower(*loot) + 2 + 4)),
              std::string::npos)
        << Text(equipment + "Power/Value");

    // Opening the equipped sword from there and taking it off puts it back in the inventory.
    ASSERT_TRUE(Press(equipment + "Card/Slots/Weapon/Slot"));
    EXPECT_TRUE(Details()->activeSelf());
    // The same button serves both ways. It equips an item opened from the bag and takes off one
    // that is worn, and its label follows.
    EXPECT_EQ(Text(std::string(kDetails) + "/Panel/Buttons/Use/Label"), "Remove");
    ASSERT_TRUE(Press(std::string(kDetails) + "/Panel/Buttons/Use"));
    // An empty slot still holds an item object, with id 0, so the pointer can be read after the
    // sword is taken off.
    EXPECT_EQ(Player::WeaponItem->id, 0);
    EXPECT_EQ(Player::Inventory->size(), 2u);
    ASSERT_TRUE(Press(equipment + "Inventory"));
    // Two items in the bag fill Slot0 and Slot1, so the second slot is the one to check.
    EXPECT_TRUE(app->root().Find(std::string(kGrid) + "Slot1")->Get<InventorySlotObject>()->isTaken);
}

TEST_F(ItemsScreenTest, SellingAllForASponsorAdPaysDoubleOnlyWhenWatchedToTheEnd) {
    for (int cost : {10, 7}) {
        auto item = std::make_shared<InventoryItem>();
        item->id = 1;
        item->type = Item::Type::Armor;
        item->ArmorBonus = 1;
        item->SellCostInSilver = cost;
        Player::Inventory->push_back(item);
    }
    // at() throws on a missing key, hence the contains() test; a hero without the skill counts as
    // level 0.
    const int trade = Player::ExplorerSkillDatabase->contains("Trade")
                          ? Player::ExplorerSkillDatabase->at("Trade")->level
                          : 0;
    // The skill adds its level to the price of each item sold. At level 3 the two items bring 10 +
    // 7 + 2 * 3 = 23 silver, and 46 when the ad is watched to the end.
    const int total = 10 + 7 + 2 * trade;
    ASSERT_TRUE(Press("MainCanvas/NavBar/Inventory"));
    EXPECT_EQ(Text("MainCanvas/Screen/Inventory/InventoryGroup/Footer/Income/Text"),
              "Selling everything brings " + std::to_string(total));
    // Remembered before the ad, so both halves of the test compare with the same starting values.
    const int silver = Player::PlayerSilver, orb = Player::OrbCurrentProgress;

    ASSERT_TRUE(Press("MainCanvas/Screen/Inventory/InventoryGroup/Footer/Buttons/SellAd"));
    ASSERT_NE(app->root().Find("Popups/SponsorScreen"), nullptr);
    // Two seconds is too early for the reward. The six seconds after closing are longer than a
    // full ad needs further down, so a payment that wrongly came later would be seen too.
    app->Advance(2);
    ASSERT_TRUE(Press("Popups/SponsorScreen/Card/Close"));
    app->Advance(6);
    EXPECT_EQ(Player::PlayerSilver, silver);
    EXPECT_EQ(Player::Inventory->size(), 2u) << "an ad closed early leaves the inventory as it was";
    EXPECT_EQ(Player::OrbCurrentProgress, orb);

    app->Advance(60);  // the sponsor service's cool-down
    ASSERT_TRUE(Press("MainCanvas/Screen/Inventory/InventoryGroup/Footer/Buttons/SellAd"));
    ASSERT_NE(app->root().Find("Popups/SponsorScreen"), nullptr);
    // Enough time for the ad to finish by itself; Close is not pressed in this half.
    app->Advance(5.5);
    EXPECT_EQ(Player::PlayerSilver, silver + 2 * total);
    EXPECT_TRUE(Player::Inventory->empty());
    // The orb moves by one for the whole sale and not by one for each of the two items.
    EXPECT_EQ(Player::OrbCurrentProgress, orb + 1);
    EXPECT_FALSE(app->root().Find(std::string(kGrid) + "Slot0")->Get<InventorySlotObject>()->isTaken);
}

TEST_F(ItemsScreenTest, AFullInventoryIsShownAndAFightDropThatDoesNotFitSaysSo) {
    // The size is unsigned and the capacity an int, so the cast keeps the comparison between two
    // signed numbers.
    while (static_cast<int>(Player::Inventory->size()) < Player::NumberOfSlotsInInventory)
        Player::Inventory->push_back(Armor(1, 3));
    // The texts checked below spell out 100, so another starting capacity should fail here with a
    // clear reason.
    ASSERT_EQ(Player::NumberOfSlotsInInventory, 100);
    // The mark is not changed by adding to the list directly; the scene needs a moment to notice.
    // This works while game time is paused.
    app->Advance(0.05);
    EXPECT_TRUE(Shown(kFullMark)) << "seen from the exploration screen";

    // Exploring on its own, with a hero no foe can hurt and every victory dropping an item.
    Player::PlayerCurrentExp = 1000000;
    app->runtime().time().setPaused(false);
    app->Advance(0.1);  // the skill buttons follow the experience on the game's ticks
    app->runtime().time().setPaused(true);
    ASSERT_TRUE(Press(kBuySkill2Base));
    Player::Attack = 100000;
    Player::Defense = 100000;
    app->runtime().FindObjectOfType<DropManager>()->ChanceOnCashDrop = 99;

    ASSERT_TRUE(Press("MainCanvas/NavBar/Inventory"));
    EXPECT_EQ(Text(kFill), "100 / 100");
    // A common item that is not worn is sold without a question, so a single press on Sell frees
    // one place.
    ASSERT_TRUE(Press(std::string(kGrid) + "Slot0"));
    ASSERT_TRUE(Press(std::string(kDetails) + "/Panel/Buttons2/Sell"));
    EXPECT_EQ(Text(kFill), "99 / 100");
    app->Advance(0.05);
    EXPECT_FALSE(Shown(kFullMark));

    // The next find fills the last place; a drop after it is left behind and the log says so.
    auto* explore = app->runtime().FindObjectOfType<ExploreManager>();
    // From here the hero explores without any clicks, and finds go into the one free place first.
    app->runtime().time().setPaused(false);
    std::string leftBehind;
    // At most 6000 steps of 0.1, which is ten minutes of play. The loop ends as soon as the
    // message turns up, and if it never does the text stays empty and the comparison below fails.
    for (int i = 0; i < 6000 && leftBehind.empty(); ++i) {
        app->Advance(0.1);
        // The entries are searched again after each step. They are recognised by the translation
        // term and not by their wording, so the wording itself is left for the check that follows.
        for (engine::Node* entry : explore->exploreLog->CurrentExplorerSteps())
            if (auto* story = entry->FindInChildren<StoryTemplateParent>();
                story && story->StoryText && story->StoryText->term() == "FIGHT_DROP_TEXT_BAG_FULL")
                leftBehind = story->StoryText->text();
    }
    EXPECT_EQ(leftBehind, "Your foe dropped an item, but your inventory is full: it stays behind.");
    // The refused drop must not have been added beyond the capacity.
    EXPECT_EQ(Player::Inventory->size(), 100u);
    EXPECT_EQ(Text(kFill), "100 / 100");
    EXPECT_TRUE(Shown(kFullMark));
}

TEST_F(ItemsScreenTest, SellingOrBreakingAnEquippedOrValuableItemAsksFirst) {
    const std::string equipment = "MainCanvas/Screen/HeroCanvas/Pages/HeroEquipment/Equipment/Card/Slots/";
    const std::string confirm = std::string(kDetails) + "/Confirm";
    // A null question means the button acts at once. The other cases cover both reasons for
    // asking, a valuable item and a worn one, each with selling and with turning to dust, because
    // the texts differ.
    const struct {
        const char* what;
        bool equipped;
        Item::Rarity rarity;
        const char* button;  // in Panel/Buttons2
        const char* question;
    } cases[] = {
        {"common item sold", false, Item::Rarity::Common, "Sell", nullptr},
        {"common item broken", false, Item::Rarity::Common, "Dust", nullptr},
        {"rare item sold", false, Item::Rarity::Rare, "Sell",
         "This is a valuable item. Sell it for 20 silver? It cannot be bought back."},
        {"legendary item broken", false, Item::Rarity::Legendary, "Dust",
         "This is a valuable item. Turn it into 8 dust? It cannot be undone."},
        {"equipped armour sold", true, Item::Rarity::Common, "Sell",
         "You are wearing this item. Sell it for 20 silver? Its slot stays empty."},
        {"equipped armour broken", true, Item::Rarity::Common, "Dust",
         "You are wearing this item. Turn it into 8 dust? Its slot stays empty."},
    };
    const int trade = InventoryManager::TradeLevel();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The sale adds the trade level to the price, so it is taken off here to make the sum 20
        // at any level. At level 3 the item costs 17 and sells for 20, as the fixed texts say.
        const Ref<InventoryItem> item = Armor(4, 20 - trade, c.rarity);
        Player::Inventory->clear();
        if (c.equipped) {
            // The old armour's bonus has to be taken off while ArmorItem still points to it, and
            // the new one added after the exchange. Otherwise the total would not contain the 4
            // that the last check expects to lose.
            ItemPreview::RemovePrevStats(0, Player::ArmorItem->ArmorBonus, 0, 0, 0, 0);
            Player::ArmorItem = item;
            ItemPreview::AddStats(0, item->ArmorBonus, 0, 0, 0, 0);
            ASSERT_TRUE(Press("MainCanvas/NavBar/Hero"));
            ASSERT_TRUE(Press("MainCanvas/Screen/HeroCanvas/Tabs/HeroEquipment"));
            ASSERT_TRUE(Press(equipment + "Armor/Slot"));
        } else {
            Player::Inventory->push_back(item);
            ASSERT_TRUE(Press("MainCanvas/NavBar/Inventory"));
            ASSERT_TRUE(Press(std::string(kGrid) + "Slot0"));
        }
        // Evaluated afresh on each call. A worn item is gone when its slot holds id 0, one from
        // the bag when the bag is empty.
        auto gone = [&] { return c.equipped ? Player::ArmorItem->id == 0 : Player::Inventory->empty(); };
        // Read after the item is in place, so the defence already includes the bonus of armour
        // that is worn.
        const int silver = Player::PlayerSilver, dust = Player::Dust, defense = Player::ItemDefenseBonus;
        const bool sell = std::string(c.button) == "Sell";
        const std::string action = std::string(kDetails) + "/Panel/Buttons2/" + c.button;

        ASSERT_TRUE(Press(action));
        if (c.question) {
            ASSERT_TRUE(Shown(confirm));
            EXPECT_EQ(Text(confirm + "/Card/Text"), c.question);
            EXPECT_EQ(Text(confirm + "/Card/Buttons/Yes/Label"), sell ? "Sell" : "Turn to dust");
            // Asking alone must not touch the item; it goes only after Yes.
            EXPECT_FALSE(gone());
            // Keep closes the question but leaves the details open, with item, silver and dust
            // unchanged. The same action can then be pressed again and confirmed.
            ASSERT_TRUE(Press(confirm + "/Card/Buttons/Keep"));
            EXPECT_FALSE(Shown(confirm));
            EXPECT_TRUE(Shown(kDetails));
            EXPECT_FALSE(gone());
            EXPECT_EQ(Player::PlayerSilver, silver);
            EXPECT_EQ(Player::Dust, dust);
            ASSERT_TRUE(Press(action));
            ASSERT_TRUE(Press(confirm + "/Card/Buttons/Yes"));
        } else {
            EXPECT_FALSE(Shown(confirm));
        }
        // Both ways meet here: done at once, or after Yes.
        EXPECT_TRUE(gone());
        EXPECT_FALSE(Shown(kDetails));
        EXPECT_EQ(Player::PlayerSilver, silver + (sell ? 20 : 0));
        EXPECT_EQ(Player::Dust, dust + (sell ? 0 : 8));
        // Only a worn item takes its 4 defence with it. One in the bag never counted towards the
        // total.
        EXPECT_EQ(Player::ItemDefenseBonus, defense - (c.equipped ? 4 : 0));
    }
}

TEST_F(ItemsScreenTest, AQuestionLeftOpenIsGoneWhenTheDetailsOpenAgain) {
    // Epic is valuable enough to bring up the question; a common item would be sold on the first
    // press.
    Player::Inventory->push_back(Armor(4, 20, Item::Rarity::Epic));
    ASSERT_TRUE(Press("MainCanvas/NavBar/Inventory"));
    ASSERT_TRUE(Press(std::string(kGrid) + "Slot0"));
    ASSERT_TRUE(Press(std::string(kDetails) + "/Panel/Buttons2/Sell"));
    ASSERT_TRUE(Shown(std::string(kDetails) + "/Confirm"));
    Details()->Get<ItemPreview>()->Close();  // the details close under it (selling everything)
    ASSERT_TRUE(Press(std::string(kGrid) + "Slot0"));
    // The question belongs to the earlier opening. If it stayed, a Yes meant for one action could
    // answer another.
    EXPECT_FALSE(Shown(std::string(kDetails) + "/Confirm"));
    ASSERT_TRUE(Press(std::string(kDetails) + "/Panel/Buttons2/Dust"));
    ASSERT_TRUE(Press(std::string(kDetails) + "/Confirm/Card/Buttons/Yes"));
    EXPECT_TRUE(Player::Inventory->empty()) << "the answer goes to the question asked last";
}

TEST_F(ItemsScreenTest, TheComparisonShowsTheSameStatisticRowsOnBothSides) {
    const std::string compare = std::string(kDetails) + "/Panel/Compare/";
    // Names and values of the shown statistic lines of one side, top to bottom.
    auto rows = [&](const std::string& side) {
        std::vector<std::pair<std::string, std::string>> out;
        // Hidden lines and children without a Value are passed over. The order of the children is
        // kept, so the comparison checks the order of the rows as well as their contents.
        for (const auto& line : app->root().Find(compare + side)->children())
            if (line->activeSelf() && line->Child("Value"))
                out.emplace_back(line->name(), line->Child("Value")->Get<engine::Label>()->text());
        return out;
    };
    using Rows = std::vector<std::pair<std::string, std::string>>;
    // A row appears on both sides as soon as either sword has that bonus, with 0 on the side that
    // lacks it. In the first case 7 damage and 2 speed meet 5 damage and 3 armour, so both sides
    // list Damage, Armor and Speed. Health is 0 on both and is left out.
    const struct {
        const char* what;
        int damage, armor, speed, life;                   // the shown sword
        int equippedDamage, equippedArmor, equippedLife;  // the equipped one
        Rows mine, theirs;
    } cases[] = {
        {"each has a bonus the other lacks",
         7,
         0,
         2,
         0,
         5,
         3,
         0,
         {{"Damage", "7"}, {"Armor", "0"}, {"Speed", "2"}},
         {{"Damage", "5"}, {"Armor", "3"}, {"Speed", "0"}}},
        {"the same single bonus", 4, 0, 0, 0, 6, 0, 0, {{"Damage", "4"}}, {{"Damage", "6"}}},
        {"only the equipped item has extras",
         3,
         0,
         0,
         0,
         1,
         2,
         9,
         {{"Damage", "3"}, {"Armor", "0"}, {"Health", "0"}},
         {{"Damage", "1"}, {"Armor", "2"}, {"Health", "9"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A changed copy replaces the worn weapon, so the original object keeps its values.
        auto equipped = std::make_shared<InventoryItem>(*Player::WeaponItem);
        equipped->DamageBonus = c.equippedDamage;
        equipped->ArmorBonus = c.equippedArmor;
        equipped->LifeBonus = c.equippedLife;
        // The table has no column for the worn sword's speed, so it is fixed at 0 here.
        equipped->SpeedBonus = 0;
        Player::WeaponItem = equipped;
        // Copied from the worn sword, so it has the same type and is compared with the weapon
        // slot. Only the id and the four bonuses are set apart.
        auto sword = std::make_shared<InventoryItem>(*equipped);
        sword->id = 1;
        sword->DamageBonus = c.damage;
        sword->ArmorBonus = c.armor;
        sword->SpeedBonus = c.speed;
        sword->LifeBonus = c.life;
        Player::Inventory->clear();
        Player::Inventory->push_back(sword);
        ASSERT_TRUE(Press("MainCanvas/NavBar/Inventory"));
        ASSERT_TRUE(Press(std::string(kGrid) + "Slot0"));
        ASSERT_TRUE(Shown(compare + "Equipped"));
        EXPECT_EQ(rows("Data"), c.mine);
        EXPECT_EQ(rows("Equipped"), c.theirs);
        // Closed so that the next case opens the details afresh with its own two swords.
        ASSERT_TRUE(Press(std::string(kDetails) + "/Panel/Top/Close"));
    }

    // With nothing equipped there is nothing to line up with: only the item's own bonuses.
    Player::WeaponItem = std::make_shared<InventoryItem>();
    ASSERT_TRUE(Press(std::string(kGrid) + "Slot0"));
    EXPECT_FALSE(Shown(compare + "Equipped"));
    // The last case's sword is still in the bag: 3 damage and nothing else. Its Armor and Health
    // rows of 0 were there only because the worn sword had those bonuses, and they go with it.
    EXPECT_EQ(rows("Data"), (Rows{{"Damage", "3"}}));
}
