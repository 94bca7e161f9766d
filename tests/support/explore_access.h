// Puts the exploration loop back into states the game passes only once, for tests of them.
#pragma once

#include "exploration/explore_manager.h"

struct ExploreManagerTestAccess {
    // As before the start-up sequence began exploring.
    static void ForgetExploringStarted(ExploreManager& explore) { explore.ExplorerModeRun_ = false; }
};
