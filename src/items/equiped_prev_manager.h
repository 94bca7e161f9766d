// The comparison block of the item details: the equipped item of the shown item's type.
#pragma once

#include "engine/component.h"
#include "state/records.h"

class ItemPreview;

class EquipedPrevManager : public engine::Component {
  public:
    // Fills Main's comparison labels from the item equipped for `type` (weapon, armour, boots, ring).
    void ShowCurrentItem(Item::Type type);
    void SetItemLevel(const InventoryItem& equipped);
    void SetUpgradeLevel(const InventoryItem& equipped);
    void SetParams(const InventoryItem& equipped);

    ItemPreview* Main = nullptr;

    std::string kindName() const override { return "EquipedPrevManager"; }
};
