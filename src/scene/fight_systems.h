// Builds the fight and loot components of the main scene.
#pragma once

#include <string>

#include "engine/node.h"

namespace FightSystems {

// Adds "Systems/Fight" with the FightManager and the DropManager and reads content/loot.json into
// the DropManager. Returns the content fault, or empty; with a broken file drops still happen,
// with items that have no name or picture.
std::string Build(engine::Node& root);

}  // namespace FightSystems
