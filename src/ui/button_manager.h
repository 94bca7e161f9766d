// A navigation button: names the panel or sub-panel it shows.
#pragma once

#include "engine/button.h"
#include "engine/component.h"
#include "ui/canvas_manager.h"

class ButtonManager : public engine::Component {
  public:
    using MainPanels = CanvasManager::MainPanels;
    using SubPanels = CanvasManager::SubPanels;

    ButtonManager() = default;
    explicit ButtonManager(MainPanels panel) : ThisPanel(panel) {}
    explicit ButtonManager(SubPanels sub) : isSubPanel(true), SubPanel(sub) {}

    void Change();
    // The pointer-click handler: the button on the same node calls Change.
    void Awake() override;

    bool isLocked = false;
    MainPanels ThisPanel = MainPanels::Null;
    bool isSubPanel = false;
    bool isMove = false;  // slides the world map's fame board open instead of changing panels
    SubPanels SubPanel = SubPanels::Empty;

    std::string kindName() const override { return "ButtonManager"; }
};
