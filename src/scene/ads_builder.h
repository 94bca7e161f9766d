// Puts the rewarded-ads component into the scene.
#pragma once

#include "engine/node.h"

class AdManager;

namespace AdsBuilder {

// Adds "Systems/Ads" with the AdManager and the popup window's request for a doubled daily reward.
AdManager* Build(engine::Node& systems);

}  // namespace AdsBuilder
