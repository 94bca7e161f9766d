// FameDatabase: the training upgrades and the trainer of the fame panel (content/fame.json).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct TrainUpgradeData {
    int32_t id = 0;  // the saved mark of a purchase: never reused for another upgrade
    int32_t UnlockOnLevel = 0;
    int32_t cost = 0;  // experience
    int32_t PowerValue = 0;
    std::string Icon;  // picture path
};

struct TrainerContent {
    int32_t ChanceOnSuccess = 0;
    float StartTimeOfTraining = 0;
    int32_t StartCostOfTrainChance = 0;
    int32_t ChanceParameter = 0;
    int32_t StartCostOfTrainSpeed = 0;
};

class FameDatabase {
  public:
    std::vector<TrainUpgradeData> TrainUpgrades;
    TrainerContent Trainer;

    // Reads and checks the file (ids unique); on a fault keeps what it had and returns a message
    // naming the file, the entry and the field; empty when the file was taken.
    std::string Load(const std::string& file);
};
