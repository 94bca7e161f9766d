// Marks a window over the game that the player may dismiss: Esc or a click outside its card does
// what its close (or cancel) button does. A popup without one is a required choice and stays.
#pragma once

#include "engine/button.h"
#include "engine/component.h"
#include "engine/node.h"

class Dialog : public engine::Component {
  public:
    engine::Button* closeButton = nullptr;  // pressed to dismiss
    engine::Node* card = nullptr;           // the visible window; null: the popup node itself

    // The topmost popup shown under `root` (drawn last), or null.
    static engine::Node* TopmostPopup(engine::Node& root);
    // Dismisses the topmost popup when it is a dialog whose close button can be pressed.
    static bool CloseTopmost(engine::Node& root);

    std::string kindName() const override { return "Dialog"; }
};
