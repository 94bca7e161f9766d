// The window about being away: the welcome-back reward.
#pragma once

#include "engine/node.h"

namespace AwayScreens {

// Node paths: Popups/WelcomeBack/{Title, Time, Reward/Value, Fights, Buttons/Claim, Buttons/ClaimAds}.
engine::Node* BuildWelcomeBack(engine::Node& popups);

}  // namespace AwayScreens
