// Leaving and coming back: the quit time, reminder notifications, the save, the welcome back.
#pragma once

#include "engine/component.h"

class SaveLoadData;
class SceneStartManager;

class QuitGameManager : public engine::Component {
  public:
    // Seconds of game time between the launch's focus event and the welcome-back screen.
    static constexpr double kWelcomeBackDelay = 2.0;

    void OnApplicationFocus(bool focus) override;
    void OnApplicationPause(bool paused) override;
    void ScheduleNormal(double time);
    void ScheduleNextDayRemainder(double time);
    engine::Routine LoadingWelcomeBack();

    SaveLoadData* saveLoadData = nullptr;
    SceneStartManager* sceneStartManager = nullptr;

    std::string kindName() const override { return "QuitGameManager"; }

  private:
    void ShowWelcomeBack();
};

// The bought level of an explorer skill; 0 when the record does not exist.
int BoughtSkillLevel(const char* key);
