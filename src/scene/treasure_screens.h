// Builds the treasure component and the two treasure popups (ad treasure, item treasure).
#pragma once

#include "engine/node.h"

class ExploreTresureManager;

namespace TreasureScreens {

// Adds "Systems/Treasures" with the ExploreTresureManager whose popups open under "Popups", installs
// the start-up reward refresh and the treasure completions of the AdManager. Call it after the
// exploration, the loot and the ads are in the scene and "Popups" exists.
ExploreTresureManager* Build(engine::Node& root);

// The popup templates, for a scene of its own.
engine::Node* BuildTresurePopup(engine::Node& parent, ExploreTresureManager* manager);
engine::Node* BuildItemTresurePopup(engine::Node& parent, ExploreTresureManager* manager);

}  // namespace TreasureScreens
