// Windows about being away: the welcome-back reward and the options window.
#pragma once

#include "engine/node.h"

namespace AwayScreens {

// Node paths: Popups/WelcomeBack/{Title, Time, Reward/Value, Fights, Buttons/Claim, Buttons/ClaimAds}.
engine::Node* BuildWelcomeBack(engine::Node& popups);
// Node paths: Popups/Options/{Title, Notifications/Toggle, Backend/Edit/{Address, Save}, Backend/Message,
// Close}.
engine::Node* BuildOptions(engine::Node& popups);

}  // namespace AwayScreens
