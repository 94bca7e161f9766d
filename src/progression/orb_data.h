// OrbData: one orb level, its need of ads and the bonuses gained on reaching it.
#pragma once

struct OrbData {
    int numberOfAdToLevelUp = 0;  // ads from this level to the next
    float expForBackBonus = 0;    // percentage points, on reaching this level
    float rewardFromChestBonus = 0;
    float bookReadTimeBonus = 0;
};
