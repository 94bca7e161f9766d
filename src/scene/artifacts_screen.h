// Builds the artifact grid of the hero statistics, its purchase window, and the crystal counters
// and the collections button of the inventory.
#pragma once

#include <string>

#include "engine/node.h"

class CanvasManager;

namespace ArtifactsScreen {

// Returns the content faults, or empty. Node paths: HeroStats/Artifacts/Grid/<nameKey>/Icon;
// the purchase window Popups/ArtifactPopup/Card/{Icon, Name, Lock, Bonuses, Costs/<crystal>/Value,
// Buttons/{Buy, Close}}; InventoryGroup/Header/Crystals/<crystal>/Value and .../Crystals/Collections.
std::string Build(engine::Node& root, CanvasManager& canvas);

}  // namespace ArtifactsScreen
