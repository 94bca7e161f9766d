// FameManger: the fame panel: training presses that raise the fame level, the random fame bonus of
// each level, and the training doubled for a rewarded ad.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/button.h"
#include "engine/component.h"
#include "engine/image.h"
#include "engine/label.h"
#include "engine/routine.h"
#include "engine/slider.h"

class AdManager;
class FameImprove;
class TrainerData;

class FameManger : public engine::Component {
  public:
    // Seconds of doubled training an ad gives; the countdown shows them down to 00:00 and ends one
    // second later.
    static constexpr float kDoubleSeconds = 45;

    // Fame needed at `level` for the next one: baseLevel + level x (level + 18), held within the int
    // range (a saved level high enough would wrap it below zero and every press would level up).
    static int32_t FameNeeded(int32_t level, int32_t baseLevel);

    void Start() override;

    // The panel is shown: every label, the doubling button's text and the training upgrades.
    void OnShow();
    // The training button: the click power (twice it while doubled) toward the next fame level;
    // at the need the level rises by one and the surplus is lost.
    void FameGenerator();
    // The doubling button: asks for a rewarded ad; the ad watched to the end starts the doubling.
    void DoubleTrainingForClick();
    // The completed ad's effect: doubled presses for kDoubleSeconds, counted on the ads component.
    void StartDoubleTraining();
    // The countdown of the doubling, in game-time seconds.
    engine::Routine BonusTimer();

    void RefresLevel();
    void RefreshCurrentProgress();
    void RefreshBonus();
    void ClickPowerSet();
    void RefreshTimer();
    // Every training upgrade checks whether the fame level opens it.
    void RefreshUnlock();
    // One of the five fame bonuses, drawn uniformly, grows by 1.
    void GetBonus();

    // Labels and widgets of the panel.
    engine::Label* FameLevelLabel = nullptr;    // "FAME"
    engine::Label* CurrentProegress = nullptr;  // "FAME", "FAMEMAX"
    engine::Label* BonusGet = nullptr;          // "Attack", "DEFENSE", "SPEED", "HEALTH", "EXP"
    engine::Label* ClickPower = nullptr;        // "POWER"
    engine::Slider* ProgressToLevelUp = nullptr;
    engine::Image* progressFill = nullptr;  // the drawn bar of the slider
    // The five bonuses one by one, for the panel's chips; any of them may be absent.
    engine::Label* AttackBonusLabel = nullptr;
    engine::Label* DefenseBonusLabel = nullptr;
    engine::Label* SpeedBonusLabel = nullptr;
    engine::Label* HealthBonusLabel = nullptr;
    engine::Label* ExpBonusLabel = nullptr;

    int32_t FameLevelMax = 0;
    std::vector<FameImprove*> skills;
    bool isAdDouble = false;  // not saved: a restart ends the doubling
    engine::Button* DoubleTraining = nullptr;
    engine::Label* DoubleLabel = nullptr;  // "TRAINING_DOUBLE_FOR_ADS" or "..._TIMER" with "TIME"
    float timeBonus = 0;
    int32_t baseLevel = 60;
    std::vector<TrainerData*> trainers;
    // The countdown runs here, so it goes on while the panel is hidden; found when first needed.
    AdManager* adManager = nullptr;

    std::string kindName() const override { return "FameManger"; }

  private:
    // A save may hold a fame level below 1 (the member missing, or an edited file) or a progress
    // outside 0 .. the need: the level becomes 1 and the progress is held within the need.
    void KeepFameInRange();
    void DrawProgress();
};
