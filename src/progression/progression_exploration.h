// What the hero's progression needs of the running exploration; ExploreManager implements it.
#pragma once

#include <string>

class ProgressionExploration {
  public:
    // The name of the location being explored, or null while none is.
    virtual const std::string* ExploredLocationName() const = 0;
    // The explored level's base step time in seconds; 0 while no level is explored.
    virtual float ExploredStepTime() const = 0;
    virtual void NewHeroLevelUpText() = 0;
    virtual void StartExplore() = 0;

  protected:
    ProgressionExploration() = default;
    ProgressionExploration(const ProgressionExploration&) = default;
    ProgressionExploration& operator=(const ProgressionExploration&) = default;
    ~ProgressionExploration() = default;
};
