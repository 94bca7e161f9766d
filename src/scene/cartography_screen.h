// Builds the cartography panel (made from its template at start-up), its button on the location
// progress row and the ascension window.
#pragma once

#include <string>

#include "engine/node.h"

class CanvasManager;

namespace CartographyScreen {

// Sets the panel template on `canvas` and fills the cartography hooks; the content comes from
// content/cartography.json (the fault is returned).
std::string Build(engine::Node& root, CanvasManager& canvas);

}  // namespace CartographyScreen
