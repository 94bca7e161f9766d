// The button action that opens the inventory screen.
#pragma once

#include "engine/component.h"

class InventoryManager;
class CanvasManager;

class OpenInventory : public engine::Component {
  public:
    void Open();

    CanvasManager* canvasManager = nullptr;
    InventoryManager* manager = nullptr;

    std::string kindName() const override { return "OpenInventory"; }
};
