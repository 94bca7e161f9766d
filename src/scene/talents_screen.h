// Builds the talents page of the hero screen.
#pragma once

#include <string>

#include "engine/node.h"

class CanvasManager;

namespace TalentsScreen {

// Fills the hero's talents page from content/talents.json (the fault is returned) and the hook
// that refreshes it when it is shown.
std::string Build(engine::Node& root, CanvasManager& canvas);

}  // namespace TalentsScreen
