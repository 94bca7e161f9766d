// One equipment slot of the hero equipment panel.
#include "items/attribute_item.h"

#include "engine/runtime.h"
#include "items/equipment_slots.h"
#include "items/inventory_manager.h"
#include "items/item_preview.h"

void AttributeItem::ShowItem() {
    if (!EquipmentSlots::IsCompared(type)) return;
    Ref<InventoryItem>* slot = EquipmentSlots::For(type);
    if ((*slot)->id == 0) return;
    Find();
    if (!inventoryManager || !inventoryManager->InventoryDetails) return;
    ItemPreview* details = inventoryManager->InventoryDetails;
    details->node()->Show();
    details->source = ItemPreview::Source::Equip;
    const Ref<InventoryItem> item = *slot;
    // The slot's own type: it names the field the item is removed from, whatever the record says.
    details->ShowEquipItem(item->name.value_or(""), item->SellCostInSilver, ItemImage, type, item);
}

void AttributeItem::Find() {
    if (!inventoryManager) inventoryManager = engine::Runtime::Current().FindObjectOfType<InventoryManager>();
    if (inventoryManager) inventoryManager->checkIsPrevCreated();
}
