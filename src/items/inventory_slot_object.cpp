// One slot of the inventory grid.
#include "items/inventory_slot_object.h"

#include "engine/log.h"
#include "items/inventory_manager.h"
#include "items/item_preview.h"
#include "state/player.h"

void InventorySlotObject::ShowDetails() {
    if (!isTaken || !inventoryManager) return;
    const auto& inv = Player::Inventory;
    if (!inv || SlotId < 0 || static_cast<std::size_t>(SlotId) >= inv->size() || !(*inv)[SlotId]) {
        // The list changed since the grid was built; rebuild it rather than open a stale slot.
        engine::Log::Debug("Inventory slot " + std::to_string(SlotId) + " is out of date");
        inventoryManager->Populate();
        return;
    }
    inventoryManager->checkIsPrevCreated();
    ItemPreview* details = inventoryManager->InventoryDetails;
    if (!details) return;
    details->node()->Show();
    details->source = ItemPreview::Source::Inventory;
    const Ref<InventoryItem>& item = (*inv)[SlotId];
    details->OnShow(item->name.value_or(""), cost, ItemImage, SlotId, this, item->type, item);
}
