// Builds the location-progress row of the exploration screen, the world map and the content locks.
#pragma once

#include <string>

#include "engine/node.h"

class CanvasManager;

namespace ProgressScreen {

// Puts the level arrows, level number, points and the map button on the exploration screen,
// the world map into the WorldLog screen and the content locker; the components go on
// "Systems/Progress". Installs the start-up and navigation entry points. Returns a content fault,
// or empty (the rest is built either way).
std::string Build(engine::Node& root, CanvasManager& canvas);

// Puts the content locks of content/content_locks.json on their controls. Runs once every screen
// is built: a control built after the locks were read would stay open from the start.
std::string LoadContentLocks(engine::Node& root);

}  // namespace ProgressScreen
