// Builds the missions screen: the MissionManager, its entry template and the locked previews.
#pragma once

#include "engine/node.h"

class MissionManager;

namespace MissionsScreen {

// Fills `canvas` (MainCanvas/Screen/MissionsCanvas) and hooks the missions button `navButton`
// (MainCanvas/NavBar/Missions): it lists the missions and carries the new-content mark.
MissionManager* Build(engine::Node& canvas, engine::Node& navButton);

}  // namespace MissionsScreen
