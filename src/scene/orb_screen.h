// Builds the orb page of the hero screen.
#pragma once

#include <string>

#include "engine/node.h"

class OrbManager;

namespace OrbScreen {

// Fills `page` with the orb; its levels come from content/orb.json (the fault is returned).
OrbManager* Build(engine::Node& page, std::string& fault);

}  // namespace OrbScreen
