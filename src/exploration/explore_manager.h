// The exploration loop: timed steps, the step choice and actions, taps, rests and traps.
#pragma once

#include <memory>
#include <string>

#include "engine/button.h"
#include "engine/component.h"
#include "engine/image.h"
#include "engine/label.h"
#include "engine/node.h"
#include "engine/slider.h"
#include "engine/tween.h"
#include "exploration/location_data.h"
#include "missions/mission_exploration.h"
#include "progression/progression_exploration.h"
#include "state/records.h"

class CurrentProgressManager;
class ExploreLog;
class FightManager;

class ExploreManager : public engine::Component, public MissionExploration, public ProgressionExploration {
  public:
    // The log line of junk that a full inventory leaves behind.
    static constexpr const char* kJunkBagFullTerm = "UI_FIND_JUNK_BAG_FULL";
    enum class StepType {
        Explore = 0,
        Fight = 1,
        Tresure = 2,
        Rest = 3,
        ExploreTresure = 4,
        Trap = 5,
        ExploreWithCrapLoot = 6
    };

    void StartExplore() override;
    void StartAfterEvent();
    engine::Routine NextStep();
    void NextStepType();
    void StepAction();
    void ChooseEnemy();
    void ExploreButtonAction();
    void GetLocationLevelExplorePoints();
    engine::Routine LabelCountdown(float time);
    void ChangeLocation(int NumberInArray);

    // Start-up: picks CurrentLocation and CurrentData from the saved progress (the last level when
    // the saved one lies beyond it) and makes sure the records exploring writes to exist.
    void SelectCurrentLocation();
    // The four crystal counters a crystal find adds to, created empty where missing.
    static void EnsureCrystalRecords();

    // Where the hero explores; the next steps use a new level at once. EnterLevel (the level
    // arrows) also takes the level's step time; it and TravelTo name the level on the screen.
    void SetCurrentLevel(const ExplorerLevelData* level);
    void EnterLevel(const ExplorerLevelData& level);
    void TravelTo(const LocationData& location, const ExplorerLevelData& level);
    // What the next step does (the debug panel performs a chosen step).
    void SetStepType(StepType type);

    // The fight's hold on the loop: while it runs no fight is chosen and taps strike.
    void BeginFight();
    void EndFight();
    // Rests now: the log turns green, the explore button waits for full health.
    void EnterRest();
    // After a defeat: resting as above, reached through one more exploration step.
    void RestAfterDefeat();
    // A treasure popup is open.
    void SetTreasureOpen(bool open);

    // The step's state.
    bool ExplorerModeRun() const { return ExplorerModeRun_; }
    const LocationData* CurrentLocation() const { return CurrentLocation_; }
    const ExplorerLevelData* CurrentData() const { return CurrentData_; }
    float StepTime() const { return StepTime_; }
    float CurrentStep() const { return CurrentStep_; }
    StepType stepType() const { return stepType_; }
    const std::string& StepText() const { return StepText_; }
    bool isFightMode() const { return isFightMode_; }
    bool isRest() const { return isRest_; }
    bool isOpenTresure() const { return isOpenTresure_; }
    bool isTrapActive() const { return isTrapActive_; }
    int CurrentCycle() const { return CurrentCycle_; }

    void Start() override;
    void Update() override;

    // Rest and trap routines.
    engine::Routine Rest();
    engine::Routine Trap();

    // The log component; one is added here when the scene has none, so entries never fail.
    ExploreLog& EntryLog();
    // The log entries other parts of the game write.
    void NewHeroLevelUpText() override;
    void NewFinishMissionText(const std::string& missionName) override;

    const std::string* ExploredLocationName() const override {
        return CurrentLocation_ ? &CurrentLocation_->LocationName : nullptr;
    }
    float ExploredStepTime() const override { return CurrentData_ ? StepTime_ : 0.f; }

    // Scene references.
    ExploreLog* exploreLog = nullptr;
    engine::Image* StoryLog = nullptr;  // the log's background, tinted by state
    engine::Label* CurrentTimeLabel = nullptr;
    engine::Button* MainExploreButton = nullptr;
    engine::Slider* ProgressSlider = nullptr;    // of the world explore view
    engine::Label* LocationNameLabel = nullptr;  // of the world explore view
    engine::Color TrapLogColor{0.85f, 0.55f, 0.25f, 1.f};
    engine::Color NormalLogColor{1.f, 1.f, 1.f, 1.f};     // "white"
    engine::Color RestLogColor{0.4f, 0.85f, 0.45f, 1.f};  // "green"
    engine::Label* MainExploreButtonLabel = nullptr;      // "explore" outside fights, "fight" during them
    FightManager* fightManager = nullptr;
    CurrentProgressManager* currentProgressManager = nullptr;
    const LocationDatabase* locationDatabase = nullptr;
    std::shared_ptr<const LocationDatabase> content;  // keeps the loaded locations alive

    std::string kindName() const override { return "ExploreManager"; }

  private:
    // Tests put the loop back into states the game leaves only once (before exploring started).
    friend struct ExploreManagerTestAccess;

    void StartStepRoutine();
    void StartCountdown(float time);
    // Fills the step progress bar from its value to 100 over `seconds` (replacing a running fill).
    void AnimateProgress(float seconds);
    // Ends the step routine, its countdown and the bar's fill: a fight or a rest takes over.
    void StopStepping();
    void TintLog(const engine::Color& color);
    // Resting without the rest routine yet: flags, tint and the disabled explore button.
    void MarkResting();
    // The progress record of the current location; created empty (and logged) when missing.
    LocationSaveData& LocationRecord();
    // False when the inventory is full and the junk stays behind.
    bool AddJunkItem(const LootItem& item);

    void CheckTutorialStart();
    void Wire();

    // The location-progress labels and arrows (CurrentProgressManager).
    void RefreshLevelNumbers();
    void RefreshCurrentProgress();
    void StartTutorial();

    bool ExplorerModeRun_ = false;
    const LocationData* CurrentLocation_ = nullptr;
    const ExplorerLevelData* CurrentData_ = nullptr;
    float StepTime_ = 0;     // base step duration, from the level
    float CurrentStep_ = 0;  // the running step's duration after the hero's speed
    StepType stepType_ = StepType::Explore;
    std::string StepText_;  // story term of the last tap or treasure step
    bool isFightMode_ = false;
    bool isRest_ = false;
    bool isOpenTresure_ = false;
    bool isTrapActive_ = false;
    int CurrentCycle_ = 0;  // automatic steps since start; only counted

    // Only the newest step routine may act: an older one that is still waiting ends at its next
    // resumption, so exploring never runs twice whoever started it.
    unsigned stepGeneration_ = 0;
    engine::RoutineId stepRoutine_ = 0;
    engine::RoutineId countdownRoutine_ = 0;
    engine::TweenId progressTween_ = 0;
};
