// Builds the exploration screen (level name, countdown, step bar, log, explore button) and the
// exploration component with its log entry templates.
#pragma once

#include "engine/node.h"

class ExploreManager;

namespace ExploreScreen {

// Builds the screen into `canvas`, puts the exploration component on a child of `systems`, loads
// content/locations.json and installs the start-up entry points. Returns the component.
ExploreManager* Build(engine::Node& canvas, engine::Node& systems);

// Sets the eleven log entry templates of `explore`.
void InstallLogTemplates(ExploreManager& explore);

}  // namespace ExploreScreen
