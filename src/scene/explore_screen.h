// Builds the exploration screen (level name, countdown, step bar, log, explore button) and the
// exploration component with its log entry templates.
#pragma once

#include "engine/node.h"

class ExploreLog;
class ExploreManager;

namespace ExploreScreen {

// Builds the screen into `canvas`, puts the exploration component and its log on a child of
// `systems`, loads content/locations.json and installs the start-up entry points. Returns the
// exploration component.
ExploreManager* Build(engine::Node& canvas, engine::Node& systems);

// Sets the eleven entry templates of `log`; treasure entries tell their stories of `explore`.
void InstallLogTemplates(ExploreLog& log, ExploreManager* explore);

}  // namespace ExploreScreen
