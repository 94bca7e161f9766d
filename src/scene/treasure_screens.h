// Builds the treasure component and the two treasure popups (ad treasure, item treasure).
#pragma once

#include "engine/node.h"

class ExploreTresureManager;

namespace TreasureScreens {

// Adds "Systems/Treasures" with the ExploreTresureManager whose popups open under "Popups" and
// installs the start-up reward refresh. Call it after the exploration and the loot are in the scene
// and "Popups" exists.
ExploreTresureManager* Build(engine::Node& root);

// The popup templates, for a scene of its own.
engine::Node* BuildTresurePopup(engine::Node& parent, ExploreTresureManager* manager);
engine::Node* BuildItemTresurePopup(engine::Node& parent, ExploreTresureManager* manager);

}  // namespace TreasureScreens
