// The inventory panel: the slot grid, the best-item marker, selling everything (also doubled for
// an ad), emptying the inventory and the item details panel it opens.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/button.h"
#include "engine/component.h"
#include "engine/label.h"
#include "engine/node.h"
#include "state/records.h"

class AdManager;
class CrystalManager;
class InventorySlotObject;
class ItemPreview;

class InventoryManager : public engine::Component {
  public:
    // Rebuilds the panel from Player::Inventory.
    void Populate();
    // Adds the sale values of every item in Player::Inventory (each has a slot) to `bank`
    // (callers zero it first); returns `bank`.
    int GetCost();
    void SellAllItemsButton();
    // Asks for a DoubleInventory ad; the reward is DoubleInventoryReward.
    void SellAllWithAd();
    // Empties the inventory; pays nothing.
    void CleanInventory();
    // The frame of the slot being filled (`slotID`) takes the item's rarity.
    void SetRarity(const InventoryItem& item);
    // Creates the item details panel from InventoryPrefab the first time; always true.
    void CreatePrefab();
    bool checkIsPrevCreated();

    // What a completed DoubleInventory ad grants: twice the sale value of the listed items.
    void DoubleInventoryReward();
    // Hides the item details panel when it is open.
    void CloseDetails();
    // The fill of the inventory ("87 / 100") and the mark shown on the navigation while it is full.
    void RefreshFill();
    static bool IsFull();

    // Items arrive from everywhere (fights, chests, the welcome-back reward, ads) and leave from
    // several screens: the fill follows every change, whichever screen is shown, and an open grid
    // is drawn again.
    void Update() override;

    // Sale value of one item of base price `cost` when selling all: Trade level, twice the
    // CartSkill_3 level and the Trade upgrade boost (percent of the price) on top.
    static int SaleValue(int cost);
    // Level of the "Trade" explorer skill; 0 (logged once) while its record does not exist.
    static int TradeLevel();

    std::vector<InventorySlotObject*> InventorySlot;
    // Builds one more slot under SlotParent, so every item in the inventory has a slot.
    std::function<InventorySlotObject*(engine::Node& parent, int slotId)> SlotTemplate;
    engine::Node* SlotParent = nullptr;
    std::string InventoryEmptySlot = "UI/Inventory/EmptySlot";
    std::string CommonIcon = "Rarity/Common", RareIcon = "Rarity/Rare",
                EpicIcon = "Rarity/Epic";  // not shown

    engine::Template InventoryPrefab;
    engine::Node* PrefabParent = nullptr;  // where the details panel is created
    ItemPreview* InventoryDetails = nullptr;

    engine::Label* SellAllIncome = nullptr;  // parameter "COST"
    engine::Button* SellAllButton = nullptr;
    engine::Button* SellAdButton = nullptr;
    engine::Node* Inventory = nullptr;
    engine::Label* dustValue = nullptr;    // parameter "VALUE"
    engine::Label* silverValue = nullptr;  // the top bar is hidden on this screen
    engine::Label* FillLabel = nullptr;    // parameters "COUNT" and "MAX"
    engine::Color FillColor{1, 1, 1, 1}, FullColor{1, 0.4f, 0.35f, 1};
    engine::Node* FullMark = nullptr;  // on the navigation button of the inventory
    AdManager* ads = nullptr;
    CrystalManager* crystals = nullptr;  // the counters of the panel

    int slotID = 0;
    int bank = 0;
    int sellSlot = 0;  // not read

    std::string kindName() const override { return "InventoryManager"; }

  private:
    void EnsureSlots(std::size_t count);
    long long shownCount_ = -1, shownCapacity_ = -1;
    std::size_t drawnItems_ = 0;  // what the grid was last drawn from
    void RefreshCrystalCounters();
};
