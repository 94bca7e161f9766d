// A small scene for item tests: the inventory panel, the hero equipment panel, a popup layer for
// the item details, and helpers that make items and skill records.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/log.h"
#include "engine/platform.h"
#include "engine/random.h"
#include "engine/runtime.h"
#include "items/inventory_manager.h"
#include "items/inventory_slot_object.h"
#include "items/item_preview.h"
#include "items/main_stats_and_items.h"
#include "scene/item_preview_window.h"
#include "scene/items_screen.h"
#include "state/player.h"

namespace items_test {

// Connectivity stub that keeps giving the answer it was constructed with, so a test's online state
// does not depend on the machine it runs on.
class Network final : public engine::Connectivity {
  public:
    explicit Network(bool up) : up_(up) {}
    bool Reachable() const override { return up_; }

  private:
    bool up_;
};

// Builds a weapon, armour piece or other item with the same id, name and icon on each call, so two
// items can be told apart by type, bonuses, cost or pointer but not by id. The intellect and luck
// bonuses keep the defaults of InventoryItem.
inline Ref<InventoryItem> MakeItem(Item::Type type, int damage, int armor, int speed, int life,
                                   int cost = 10) {
    auto item = std::make_shared<InventoryItem>();
    item->id = 1;
    item->type = type;
    item->name = "LOOT_ITEM";
    item->IconPath = "InventoryItems/1.Common/Sword";
    item->IconName = "Sword_Iron";
    item->DamageBonus = damage;
    item->ArmorBonus = armor;
    item->SpeedBonus = speed;
    item->LifeBonus = life;
    item->SellCostInSilver = cost;
    return item;
}

// Replaces the whole "Trade" record instead of editing it, so values set by an earlier call do not
// carry over and a pointer taken before the call still refers to the old record.
inline void SetTrade(int level, int upgradeBoost = 0) {
    auto record = std::make_shared<ExplorerSkillPlayerData>();
    record->level = level;
    record->UpgradeBoost = upgradeBoost;
    (*Player::ExplorerSkillDatabase)["Trade"] = record;
}

// Stores a new record under "CartSkill_3", in the same way as SetTrade does for its skill; fields
// other than the level go back to their defaults.
inline void SetCartSkill3(int level) {
    auto record = std::make_shared<CartSkillData>();
    record->Level = level;
    (*Player::CartSkillsData)["CartSkill_3"] = record;
}

// Puts `item` into its equipment slot with the hero bonuses that go with it.
inline void Equip(const Ref<InventoryItem>& item) {
    Ref<InventoryItem>* slot = nullptr;
    switch (item->type) {
        case Item::Type::Weapon:
            slot = &Player::WeaponItem;
            break;
        case Item::Type::Armor:
            slot = &Player::ArmorItem;
            break;
        case Item::Type::Boots:
            slot = &Player::SpeedItem;
            break;
        case Item::Type::Health:
            slot = &Player::HealthItem;
            break;
        default:
            // FAIL() also returns from this function, so the null `slot` is not dereferenced
            // below. It leaves just the helper: the calling test is marked as failed but goes on.
            FAIL() << "not an equipment type of these tests";
    }
    // The outgoing item's bonuses have to be taken off before the slot is overwritten, because
    // they are read from the slot itself. Swapping a weapon of damage 3 for one of damage 5 passes
    // 3 to RemovePrevStats and then 5 to AddStats. The slot must already hold an item, even a
    // blank one.
    ItemPreview::RemovePrevStats((*slot)->DamageBonus, (*slot)->ArmorBonus, (*slot)->IntelectBonus,
                                 (*slot)->SpeedBonus, (*slot)->LuckBonus, (*slot)->LifeBonus);
    *slot = item;
    ItemPreview::AddStats(item->DamageBonus, item->ArmorBonus, item->IntelectBonus, item->SpeedBonus,
                          item->LuckBonus, item->LifeBonus);
}

struct ItemsScene : ::testing::Test {
    // Owns the scene. The raw pointers below refer to parts built under its root, so they must not
    // be used once TearDown has reset it.
    std::unique_ptr<engine::Runtime> rt;
    InventoryManager* inventory = nullptr;
    MainStatsAndItems* stats = nullptr;
    engine::Node* popups = nullptr;

    void SetUp() override {
        // The player's state is static and outlives a single test, so it is reset before anything
        // is built on it. Changes a test makes to it afterwards start from the same point.
        Player::ResetToStart();
        Player::NumberOfSlotsInInventory = 10;
        // A fixed seed makes random results repeat from run to run.
        engine::Random::Seed(7);
        engine::Log::Clear();
        // Installed before the runtime exists, so code that asks for the connection while the
        // scene is being built already gets an answer.
        engine::Platform::Instance().connectivity = std::make_shared<Network>(true);
        rt = std::make_unique<engine::Runtime>();
        auto& root = rt->root();
        inventory = ItemsScreen::BuildInventory(*root.AddChild("InventoryGroup"));
        auto* page = root.AddChild("HeroEquipment");
        // The equipment panel takes the inventory by reference, so the inventory has to be built
        // first.
        stats = ItemsScreen::BuildEquipment(*page, *inventory);
        popups = root.AddChild("Popups");
        inventory->PrefabParent = popups;
        // Builds the details window on demand and links it to the equipment panel. The lambda
        // captures the fixture and reads `stats` when it is called, so it is valid for as long as
        // the fixture lives.
        inventory->InventoryPrefab = [this](engine::Node& parent) {
            engine::Node* window = ItemPreviewWindow::Build(parent);
            window->Get<ItemPreview>()->MainStats = stats;
            return window;
        };
        rt->Frame(0.016);
    }
    void TearDown() override {
        // The scene is destroyed while the connectivity stub is still installed, so anything that
        // asks for it during destruction still finds one.
        rt.reset();
        engine::Platform::Instance().connectivity.reset();
    }

    static std::size_t Count() { return Player::Inventory->size(); }
    // Appends to the player's list without redrawing the panel; the item reaches a slot object
    // when the inventory is populated, as Open does. The same pointer comes back, so a test can
    // create, add and keep an item in one expression.
    Ref<InventoryItem> Add(const Ref<InventoryItem>& item) {
        Player::Inventory->push_back(item);
        return item;
    }
    // `at` throws for an index beyond the built slots instead of reading past the end.
    InventorySlotObject* Slot(std::size_t i) { return inventory->InventorySlot.at(i); }

    // Lists the inventory and presses slot `i`, as the player does; returns the details panel.
    ItemPreview* Open(std::size_t i) {
        // Lists again before pressing, so items added since the last listing are in their slots.
        inventory->Populate();
        EXPECT_TRUE(Slot(i)->node()->Get<engine::Button>()->Click());
        return inventory->InventoryDetails;
    }
    // Presses the equipment slot of `name` ("Weapon", "Armor", "Boots", "Ring") on the hero panel.
    ItemPreview* OpenEquipped(const std::string& name) {
        // Calls the panel's show handler directly, so equipment changed by the test is taken over
        // before the slot is pressed.
        stats->WhenShow();
        auto* slot = stats->node()->Find("Card/Slots/" + name + "/Slot");
        EXPECT_NE(slot, nullptr);
        // EXPECT_NE records the failure and carries on, and an ASSERT cannot be used in a function
        // that returns a value, so the null case needs its own return.
        if (!slot) return nullptr;
        EXPECT_TRUE(slot->Get<engine::Button>()->Click());
        return inventory->InventoryDetails;
    }
    // A null view counts as not shown, so a test can ask before any details panel has been opened.
    static bool Shown(const ItemPreview* view) { return view && view->node()->activeSelf(); }
};

}  // namespace items_test
