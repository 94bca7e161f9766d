// Puts the rewarded-ads component into the scene.
#pragma once

#include "engine/node.h"

class AdManager;
class SceneStartManager;

namespace AdsBuilder {

// Adds "Systems/Ads" with the AdManager (top-bar refresh through `start`). Screens that offer an
// ad install their completion slots on it (AdManager::slots) when they are built.
AdManager* Build(engine::Node& systems, SceneStartManager* start);

}  // namespace AdsBuilder
