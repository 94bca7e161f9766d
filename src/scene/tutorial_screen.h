// The tutorial's step overlays over the main scene, and the controller that runs them.
#pragma once

#include "engine/node.h"

class TutorialController;

namespace TutorialScreen {

// Node paths: Tutorial/Step<N>/{Title, Text, Skip}. Builds after every screen, as the steps point
// at their buttons.
TutorialController* Build(engine::Node& root);

}  // namespace TutorialScreen
