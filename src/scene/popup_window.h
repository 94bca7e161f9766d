// The popup window template: every content of UniversalPopup, built under a parent.
#pragma once

#include "engine/node.h"

struct DailyRewardsDatabase;

namespace PopupWindow {

// Node paths inside the window (named "UniversalPopup"): Close, UniversalPanel/{Text, Ok},
// RewardPanel/{Title, Icon, Text, Ok}, DailyRewardPanel/{Title, Day, Reward/Value, Info, Taken,
// NoInternet, Timer, Buttons/Claim, Buttons/ClaimAds}, ElixirPanel, ScrollOfWisdomPanel.
engine::Node* Build(engine::Node& parent, const DailyRewardsDatabase* daily);

}  // namespace PopupWindow
