// Location progress: the points towards the next level, the level arrows and the level number.
#pragma once

#include <cstdint>
#include <functional>

#include "engine/animation.h"
#include "engine/button.h"
#include "engine/component.h"
#include "engine/image.h"
#include "engine/label.h"
#include "state/records.h"

class ExploreManager;
class MissionManager;
class ContentLocker;
namespace CanvasZeziduv {
class CanvasManager;
}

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

    void OnEnable() override;

    // The tutorial issue installs these: hide the exploration button and start the step.
    static inline std::function<void()> hideExploreButton;
    static inline std::function<void()> startTutorial;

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
    CanvasZeziduv::CanvasManager* canvas = nullptr;

    ExploreManager* explore = nullptr;
    MissionManager* missionManager = nullptr;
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
