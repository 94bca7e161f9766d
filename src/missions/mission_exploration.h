// What a mission entry needs of the running exploration; ExploreManager implements it.
#pragma once

#include <string>

class MissionExploration {
  public:
    // The name of the location being explored, or null while none is.
    virtual const std::string* ExploredLocationName() const = 0;
    virtual void NewFinishMissionText(const std::string& missionName) = 0;

  protected:
    MissionExploration() = default;
    MissionExploration(const MissionExploration&) = default;
    MissionExploration& operator=(const MissionExploration&) = default;
    ~MissionExploration() = default;
};
