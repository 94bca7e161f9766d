// Leaving and coming back: the quit time, reminder notifications, the save, the welcome back.
//
// On a desktop the game keeps playing behind other windows, so a play ends when the application
// closes, not when it loses focus:
//  - quit (window closed, stop signal, end of a headless run): leaving. The quit time, the
//    reminders, the save.
//  - the focus gained that the engine reports at launch: coming back. The welcome back, computed
//    from the previous run's quit time, 2 s of game time later.
//  - focus lost later: a save, so an alt-tab leaves the progress on disk; no quit time.
//  - focus gained later: no welcome back, the game ran meanwhile.
// Every focus change cancels the pending reminders and clears the ad flag, as on a phone.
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
    void OnApplicationQuit() override;
    void ScheduleNormal(double time);
    void ScheduleNextDayRemainder(double time);
    engine::Routine LoadingWelcomeBack();

    SaveLoadData* saveLoadData = nullptr;
    SceneStartManager* sceneStartManager = nullptr;

    std::string kindName() const override { return "QuitGameManager"; }

  private:
    void Leave();
    void ComeBack();
    void ShowWelcomeBack();
    bool launched_ = false;  // the launch's focus gained has been seen
};

// The bought level of an explorer skill; 0 when the record does not exist.
int BoughtSkillLevel(const char* key);
