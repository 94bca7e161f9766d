// Builds the main-skills and special-skills panels of the skills drawer and the skills manager.
#pragma once

#include <string>

#include "engine/node.h"

class CanvasManager;

namespace SkillsScreen {

// Reads content/skills.json and fills the MainSkills and SpecialSkills pages; the manager goes on
// "Systems/Skills". Returns the content fault, or empty. Even with a broken file the manager still
// creates every skill record, so nothing that reads them fails.
std::string Build(engine::Node& root, CanvasManager& canvas);

}  // namespace SkillsScreen
