// The item details panel: one item's name, rarity, kind and statistics, compared with the equipped
// item, with equip or remove, upgrade, sell and dust.
#pragma once

#include <string>

#include "engine/button.h"
#include "engine/component.h"
#include "engine/image.h"
#include "engine/label.h"
#include "engine/layout.h"
#include "engine/node.h"
#include "state/records.h"

class EquipedPrevManager;
class InventoryManager;
class InventorySlotObject;
class MainStatsAndItems;

class ItemPreview : public engine::Component {
  public:
    enum class Source { none = 0, Inventory = 1, Equip = 2 };

    // Colours of the comparison with the equipped item.
    static constexpr engine::Color kBetter{0.44f, 0.82f, 0.42f, 1.f};
    static constexpr engine::Color kWorse{0.94f, 0.38f, 0.35f, 1.f};
    static constexpr engine::Color kEqual{1.f, 1.f, 1.f, 1.f};
    // Text colour and term of each rarity; `none` keeps the rarity label as it was.
    static engine::Color RarityColor(Item::Rarity rarity);
    static const char* RarityTerm(Item::Rarity rarity);
    // Style of the frame around an item's icon; null for `none`, which has no frame.
    static const char* RarityFrame(Item::Rarity rarity);
    // Term of an item kind; null for mounts.
    static const char* GenreTerm(Item::Genre genre);

    // An inventory item (source Inventory, set by the opener).
    void OnShow(const std::string& itemName, int itemCost, engine::Image* itemIcon, int slot,
                InventorySlotObject* SlotParent, Item::Type typeObject, Ref<InventoryItem> item);
    // An equipped item; sets source Equip.
    void ShowEquipItem(const std::string& itemName, int itemCost, engine::Image* itemIcon,
                       Item::Type typeObject, Ref<InventoryItem> item);

    // Buttons. Selling or breaking an equipped item, or one of rare or better rarity, first asks
    // for confirmation (ConfirmPanel); ConfirmAction then does it, CancelAction keeps the item.
    void Use();
    void Upgrade();
    void Sell();
    void changeOnDust();
    void Close();
    void ConfirmAction();
    void CancelAction();
    // Whether selling or breaking the shown item asks first.
    bool NeedsConfirmation() const;

    // Hero item bonuses, in the order attack, defence, intellect, speed, luck, health.
    static void AddStats(int ItemAttack, int ItemDefense, int ItemInt, int ItemSpeed, int ItemLuck,
                         int ItemHeal);
    static void RemovePrevStats(int ItemAttack, int ItemDefense, int ItemInt, int ItemSpeed, int ItemLuck,
                                int ItemHeal);

    void RefreshLabel(const InventoryItem& item);
    void SetItemData(const InventoryItem& item);
    void SetItemGenre(const InventoryItem& item);
    void SetItemRarity(const InventoryItem& item);
    void CompareItems(Item::Type type);
    void CheckUpgradePossible();

    // State.
    Source source = Source::none;
    Item::Type type = Item::Type::Crap;
    Ref<InventoryItem> currentItem;  // the very record in the inventory or the equipment slot
    int slotid = 0;
    InventorySlotObject* slotP = nullptr;
    int value = 0;
    int dust = 0;
    InventoryManager* manager = nullptr;

    // Name and price.
    engine::Label* ItemName = nullptr;  // parameter "ITEMLVL"; its colour shows the rarity
    engine::Label* FullName = nullptr;  // parameters "ONE" and "TWO"
    engine::Label* ItemCost = nullptr;
    engine::Image* ItemIcon = nullptr;
    engine::Image* IconFrame = nullptr;  // frame around the icon, styled by rarity

    // Buttons and groups.
    engine::Button* UseButton = nullptr;
    engine::Label* UseText = nullptr;
    engine::Button* UpgradeButton = nullptr;
    engine::Label* UpgradeCost = nullptr;  // parameter "COST"
    engine::Button* SellButton = nullptr;
    engine::Button* DustButton = nullptr;
    engine::Node* Desc = nullptr;
    engine::Node* Data = nullptr;
    engine::Node* DataParent = nullptr;
    // Why the last equip or remove was refused; hidden otherwise.
    engine::Label* Message = nullptr;
    // The question asked before an equipped or valuable item is sold or broken.
    engine::Node* ConfirmPanel = nullptr;
    engine::Label* ConfirmText = nullptr;  // parameters "PRICE" and "VALUE"
    engine::Label* ConfirmButtonText = nullptr;

    // Statistic lines.
    engine::Label* DamageLabel = nullptr;
    engine::Node* DamageParent = nullptr;
    engine::Label* ArmorLabel = nullptr;
    engine::Node* ArmorParent = nullptr;
    engine::Label* IntelectLabel = nullptr;
    engine::Node* IntelectParent = nullptr;
    engine::Label* SpeedLabel = nullptr;
    engine::Node* SpeedParent = nullptr;
    engine::Label* LuckLabel = nullptr;
    engine::Node* LuckParent = nullptr;
    engine::Label* HealthLabel = nullptr;
    engine::Node* HealthParent = nullptr;

    // Info labels.
    engine::Label* ItemLevel = nullptr;     // "ITEMLEVEL": the item power
    engine::Label* UpgradeLevel = nullptr;  // "UPGRADELEVEL"
    engine::Label* ItemType = nullptr;      // "ITEMTYPE"
    engine::Label* Rarity = nullptr;        // "RARITY"
    engine::Node* Durability = nullptr;
    engine::Label* dustLabel = nullptr;  // "VALUE"

    // Comparison block.
    engine::Node* EquipedPrevParent = nullptr;
    EquipedPrevManager* PrevManager = nullptr;
    engine::Label* EquipedItemLevel = nullptr;     // "ITEMLEVEL"
    engine::Label* EquipedUpgradeLevel = nullptr;  // "UPGRADELEVEL"
    // The equipped item's lines: the same statistics as the shown item's lines, so rows line up.
    engine::Label* EquipedDamageLabel = nullptr;
    engine::Node* EquipedDamageParent = nullptr;
    engine::Label* EquipedArmorLabel = nullptr;
    engine::Node* EquipedArmorParent = nullptr;
    engine::Label* EquipedIntelectLabel = nullptr;
    engine::Node* EquipedIntelectParent = nullptr;
    engine::Label* EquipedSpeedLabel = nullptr;
    engine::Node* EquipedSpeedParent = nullptr;
    engine::Label* EquipedLuckLabel = nullptr;
    engine::Node* EquipedLuckParent = nullptr;
    engine::Label* EquipedHealthLabel = nullptr;
    engine::Node* EquipedHealthParent = nullptr;

    MainStatsAndItems* MainStats = nullptr;

    std::string kindName() const override { return "ItemPreview"; }

  private:
    enum class Pending { none, Sell, Dust };
    void Ask(Pending action);
    void HideConfirmation();
    void DoSell();
    void DoDust();
    Pending pending_ = Pending::none;

    // The equipped item the shown inventory item is compared with; null when there is none.
    const InventoryItem* ComparedItem() const;

    void SetName(const InventoryItem& item);
    void SetIcon(engine::Image* itemIcon, const InventoryItem& item);
    // The index of currentItem in Player::Inventory: slotid while it still holds it, else where
    // it moved to; -1 when it left the inventory.
    int CurrentInventoryIndex() const;
    // Takes the shown item out of the inventory or its equipment slot; false, with the panel
    // closed, when the item is no longer where the panel found it.
    bool TakeOut();
    void Refuse(const std::string& term);
    void AfterInventoryChange();
    void AfterEquipmentChange();
    void HealToFull();
};
