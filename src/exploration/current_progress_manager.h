// Location progress: the points towards the next level, the level arrows and the level number.
#pragma once

#include <cstdint>

#include "engine/animation.h"
#include "engine/button.h"
#include "engine/component.h"
#include "engine/image.h"
#include "engine/label.h"
#include "exploration/location_data.h"
#include "state/records.h"

class ExploreManager;
class ExploreTresureManager;
class MissionManager;
class ContentLocker;
class CanvasManager;

class CurrentProgressManager : public engine::Component {
  public:
    void LoadCurrentProgress();
    void RefreshCurrentProgress();
    void RefreshLevelNumbers();
    void UnlockNextLevelButton();
    void LoadNextLocation();
    void LoadPrevLocation();
    void LoadLoc();
    // Starts the tutorial step that explains the next arrow when the player stands where it
    // applies; returns whether it started.
    bool checkTutorial();
    static std::int64_t GetCurrentLevelExpToLevelUpLocation(int level);

    // After travelling: enters the explored location's level from its record (the last level past
    // the designed ones) and redraws the label, the bar, the level number and the next arrow.
    void ShowLocation();
    // The progress record of `location`, made when missing with the points its first level needs.
    // A record without a requirement (one the world map used to make empty) gets the points of its
    // highest unlocked level, so no level counts as done before it is explored.
    static LocationSaveData& RecordOf(const LocationData& location);
    // The requirement of a location's level: the curve shifted by the location's start point.
    static std::int64_t PointsOfLevel(const LocationData& location, int level);

    void OnEnable() override;

    engine::Label* CurrentNumberLabel = nullptr;
    engine::Label* PrevNumberLabel = nullptr;
    engine::Label* NextNumberLabel = nullptr;
    engine::Label* CurrentLevelProgress = nullptr;
    engine::Button* GoToNextLoc = nullptr;
    engine::Button* GoToPrevLoc = nullptr;
    engine::Animation* NextArrowAnimator = nullptr;
    // The animator's boolean "isNextLevelAvaiable"; the arrow glows while it is set.
    bool isNextLevelAvaiable = false;
    engine::Image* ProgressFill = nullptr;  // points over the requirement, beside the label
    CanvasManager* canvas = nullptr;

    ExploreManager* explore = nullptr;
    MissionManager* missionManager = nullptr;
    // Its reward maxima follow the level shown; set where the treasures are built.
    ExploreTresureManager* tresureManager = nullptr;
    ContentLocker* contentLocker = nullptr;

    std::string kindName() const override { return "CurrentProgressManager"; }

  private:
    // The progress record of the explored location; made empty when missing, so a caller never
    // reads a record that is not there.
    LocationSaveData* Record();
    void SetNextAvailable(bool on);
    void ShowAvailable();
    void Wire();
};
