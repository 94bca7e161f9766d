// The button action that opens the inventory screen.
#include "items/open_inventory.h"

#include "engine/runtime.h"
#include "items/inventory_manager.h"
#include "ui/canvas_manager.h"

// Fills the inventory before switching the canvas to its panel; either object is searched for
// while its pointer is null, and skipped if not found.
void OpenInventory::Open() {
    auto& rt = engine::Runtime::Current();
    if (!canvasManager) canvasManager = rt.FindObjectOfType<CanvasManager>();
    if (!manager) manager = rt.FindObjectOfType<InventoryManager>();
    if (manager) manager->Populate();
    if (canvasManager) canvasManager->ChangePanel(CanvasManager::MainPanels::Inventory);
}
