// The developer panel of a run started with --debug-panel: a small button under the top bar that
// opens a grid of the panel's buttons.
#pragma once

#include "engine/node.h"

class DebugHelper;

namespace DebugPanel {

// Node paths: DebugPanel/Toggle, DebugPanel/List/<operation name>. Builds after every screen.
DebugHelper* Build(engine::Node& root);

}  // namespace DebugPanel
