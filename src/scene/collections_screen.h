// Builds the collections panel (mounts and avatars) in the inventory screen and its detail window.
#pragma once

#include <string>

#include "engine/node.h"

class CanvasManager;

namespace CollectionsScreen {

// Fills MainCanvas/Screen/Inventory/Collections and installs the navigation's populateCollections.
// Returns the content faults, or empty.
//
// Node paths: Collections/Header/{Title, Gold/Value, Back}, Collections/Scroll/<Mounts|Avatars>/
// List/Row<N>/<key>/{Picture, Special, Cost}; the detail window Popups/CollectionWindow/Card/
// {Close, Icon, Name, Rarity, Bonus, Buttons/{Buy, Use}}.
std::string Build(engine::Node& root, CanvasManager& canvas);

}  // namespace CollectionsScreen
