// Hero level: the required-experience curve, the level-up rule and its rewards, the hero-level block.
#pragma once

#include <cstdint>

#include "engine/component.h"
#include "engine/image.h"
#include "engine/label.h"

class ProgressionExploration;

class HeroLevelUP : public engine::Component {
  public:
    // Experience needed to go from `level` to `level` + 1, in the curve's single precision.
    static std::int64_t GetCurrentLevelExpToLevelUp(int level);

    // Tries one level-up with the gathered hero-level experience; a surplus carries over,
    // but at most one level is gained per call.
    void LevelUp();
    // Redraws the hero-level block and sets the silver paid by the next level-up.
    void RefreshData();
    int GetSilverReward() const;
    void CheckButton() {}
    // Redraws the hero-level block without touching the next reward (the hero main panel on show).
    void ShowLevel();

    int silverRewardForLevel() const { return SilverRewardForLevel; }

    engine::Label* CurrentLevelLabel = nullptr;  // term with parameter "LEVEL"
    engine::Label* PlayerCurrentExperianceLabel = nullptr;
    engine::Image* CurrentLevelProgress = nullptr;

    std::string kindName() const override { return "HeroLevelUP"; }

  private:
    // 100 until the first RefreshData of the run, then PlayerLevel x 200 + 500 of that moment.
    int SilverRewardForLevel = 100;
    int GoldRewardForLevel = 10;
    ProgressionExploration* exploer = nullptr;
};
