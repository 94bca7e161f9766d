// MissionPrefab: one listed mission with its countdown, its skips and its reward.
#pragma once

#include <string>

#include "engine/button.h"
#include "engine/component.h"
#include "engine/image.h"
#include "engine/label.h"
#include "engine/node.h"
#include "engine/routine.h"
#include "state/records.h"

class MissionExploration;
class MissionManager;

class MissionPrefab : public engine::Component {
  public:
    // Button operations.
    void StartMission();
    void SkipForGold();
    void FinishFaster();
    void AddReward();

    // Gold price of finishing now: 1 gold per full 30 seconds left.
    int SetSkipGoldCost() const;
    void CheckAdButton();
    void RefreshTimer();
    void CreateRecord();
    void Quest();
    engine::Routine MissionTimer();

    // Completes the mission now (a skip, an ad, or a resume with no time left): the timer stops,
    // the start buttons unlock, the record is complete and the take-reward button shows.
    void FinishMission();

    // The saved record of this mission, or null while it has none.
    PlayerMissionData* Record() const;
    bool IsRunning() const;

    // Showing the entry resumes it from the saved record.
    void OnEnable() override;

    int id = 0;
    engine::Label* Title = nullptr;
    engine::Label* Description = nullptr;
    engine::Label* GoldReward = nullptr;
    engine::Label* SilverReward = nullptr;
    engine::Label* ExpReward = nullptr;
    engine::Node* GoldParent = nullptr;
    engine::Node* SilverParent = nullptr;
    engine::Node* ExpParent = nullptr;
    engine::Label* Timer = nullptr;
    float MissionTime = 0;
    engine::Button* StartButton = nullptr;
    engine::Button* AdButton = nullptr;
    engine::Button* SkipForGoldButton = nullptr;
    engine::Button* TakeRewardButton = nullptr;
    engine::Label* SkipForGoldText = nullptr;
    int GoldRew = 0;
    int SilverRew = 0;
    int ExpRew = 0;
    int BaseExpRew = 0;  // the mission's own reward, before the skill bonus
    bool newExpRewardCalculation = false;
    MissionManager* a = nullptr;
    MissionExploration* explore = nullptr;
    int minutes = 0;
    int seconds = 0;

    // The card's own widgets besides the game's fields.
    engine::Image* Picture = nullptr;
    engine::Image* ProgressBar = nullptr;  // fill of the elapsed share while running
    engine::Node* TimerParent = nullptr;   // clock icon, timer and progress bar
    float FullTime = 0;                    // the mission's whole duration

    std::string kindName() const override { return "MissionPrefab"; }

    // "mm:ss" with at least two digits each; 100 minutes read 100:00.
    static std::string FormatTime(float secondsLeft);

  private:
    MissionManager* Manager();
    // Brings the saved finish time back to what the countdown has left when a clock set back put
    // it further, so the next launch does not wait for the time the clock went back.
    void KeepFinishWithinCountdown();
    void StartCountdown();
    void ShowRunningButtons();
    void ShowComplete();
    void CompleteByCountdown();

    engine::RoutineId timer_ = 0;
};
