// TrainerData: a trainer shown on the fame panel: the length of a session and the chance to learn.
#pragma once

#include <cstdint>
#include <string>

#include "engine/button.h"
#include "engine/component.h"
#include "engine/label.h"

class TrainerData : public engine::Component {
  public:
    // Writes the session length into Timer and the chance into ChanceOnLearn's "CHANCE".
    void OnShow();
    // StartTimeOfTraining as minutes and seconds, "05:00".
    std::string RefreshTimer() const;
    // Seconds as "{minutes}:{seconds}", each of at least two digits; below zero reads 00:00.
    static std::string MinutesAndSeconds(float seconds);

    int32_t ChanceOnSuccess = 0;
    float StartTimeOfTraining = 0;
    int32_t StartCostOfTrainChance = 0;
    int32_t ChanceParameter = 0;
    int32_t StartCostOfTrainSpeed = 0;
    // The trainer's other widgets are only displayed; nothing reads them.
    engine::Button* StartButton = nullptr;
    engine::Label* ChanceOnLearn = nullptr;  // "CHANCE"
    engine::Label* TimeLabel = nullptr;
    engine::Label* UpgraeChanceCost = nullptr;
    engine::Label* UpgradeSpeedCost = nullptr;
    engine::Label* Timer = nullptr;

    std::string kindName() const override { return "TrainerData"; }
};
