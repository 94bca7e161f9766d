// Builds the hero main panel and the hero statistics view, and the hero-level component.
#pragma once

#include "engine/node.h"

class CanvasManager;

namespace HeroScreen {

// Fills the HeroMain and HeroStats pages of the hero screen; HeroLevelUP goes on "Systems/HeroLevel"
// so that it can be found while the hero screen is hidden.
void Build(engine::Node& root, CanvasManager& canvas);

}  // namespace HeroScreen
