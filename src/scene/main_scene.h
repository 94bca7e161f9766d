// Builds the main scene: every component and widget, with their references wired.
//
// Node paths (stable; scripts and tests use them):
//   Systems                          save, start-up, navigation and content components
//   MainCanvas/TopBar/...            the top bar (Portrait, Name, Level, Gold/Value, Silver/Value,
//                                    Health/Bar, Health/Value, Exp/Value, HeroLevel/Bar, HeroLevel/Value)
//   MainCanvas/Screen/<Canvas>       WorldCanvas (ExploreCanvas, SkillDrawer), HeroCanvas, MissionsCanvas,
//                                    Inventory, Shop, LogCanvas, FameCanvas, WorldLog
//   MainCanvas/NavBar/<Button>       Explore, Hero, Inventory, Missions, Shop
//   Popups                           popups and notices drawn over everything
//   LoadingScreen                    exists until the loading sequence ends
#pragma once

#include "engine/node.h"

namespace MainScene {

// Builds everything under `root`. Content must be loaded (localisation, pictures, content dir).
void Build(engine::Node& root);

}  // namespace MainScene
