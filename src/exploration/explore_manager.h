// The exploration loop: timed steps, the step choice and actions, taps, rests, traps and the log.
#pragma once

#include <memory>
#include <string>
#include <vector>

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
    void SetExpForStep(int expValue, int wisdomValue, engine::Node* entry);
    engine::Routine LabelCountdown(float time);
    void ChangeLocation(int NumberInArray);

    // Start-up: picks CurrentLocation and CurrentData from the saved progress (the last level when
    // the saved one lies beyond it) and makes sure the records exploring writes to exist.
    void SelectCurrentLocation();
    // The four crystal counters a crystal find adds to, created empty where missing.
    static void EnsureCrystalRecords();
    // Fills the step progress bar from its value to 100 over `seconds` (replacing a running fill).
    void AnimateProgress(float seconds);

    void Start() override;
    void Update() override;

    // Rest and trap routines.
    engine::Routine Rest();
    engine::Routine Trap();

    // Log entries; each becomes `template_`.
    void NewText();
    void NewTextWithCrapLoot();
    void NewItemTresureText();
    void NewAdTresure();
    void NewTrap();
    void NewHeal();
    void NewFightText();
    void NewFightDropText();
    void NewDeathText();
    void NewHeroLevelUpText() override;
    void NewFinishMissionText(const std::string& missionName) override;
    void CreateText();
    void DestroyText();
    // Called by an entry that is being destroyed: the log lets go of it.
    void ForgetEntry(const engine::Node* entry);

    // Unopened treasures outlive a restart: each found one is noted in Player::Quests (a list
    // nothing else uses, so the save file keeps its members) with Title "Treasure|Ad" or
    // "Treasure|Item" and id its entry's number, until it is opened or replaced at the waiting
    // place. RestoreTreasures, once at start-up, puts the noted ones back into the log.
    static constexpr const char* kTreasureTag = "Treasure";
    void RestoreTreasures();
    // The treasure entry was opened (or is being dropped): it no longer needs keeping.
    void ForgetTreasure(const engine::Node* entry);

    const std::string* ExploredLocationName() const override {
        return CurrentLocation ? &CurrentLocation->LocationName : nullptr;
    }

    // State.
    bool ExplorerModeRun = false;
    const LocationData* CurrentLocation = nullptr;
    const ExplorerLevelData* CurrentData = nullptr;
    float StepTime = 0;
    float CurrentStep = 0;
    float countdown = 0;
    StepType stepType = StepType::Explore;
    std::string StepText;
    bool isFightMode = false;
    bool isRest = false;
    bool isOpenTresure = false;
    bool isTrapActive = false;
    int CurrentCycle = 0;
    engine::Node* template_ = nullptr;  // the entry created last ("template" in the game's terms)

    // Log state.
    std::vector<engine::Node*> CurrentExplorerSteps;
    int StepIndex = 0;
    int destroyIndex = 0;
    engine::Node* CurrentChestToOpen = nullptr;
    engine::Node* CurrentChestToOpenParent = nullptr;

    // Scene references.
    engine::Image* StoryLog = nullptr;
    engine::Label* CurrentTimeLabel = nullptr;
    engine::Button* MainExploreButton = nullptr;
    engine::Slider* ProgressSlider = nullptr;    // of the world explore view
    engine::Label* LocationNameLabel = nullptr;  // of the world explore view
    engine::Node* StoryLogParent = nullptr;
    engine::Template StepTemplate, StepWithCrapLootTemplate, HealTemplate, FightTemplate, FightDropTemplate,
        PlayerDeathTemplate, FinishMissionTemplate, ItemTresureTemplate, HeroLevelUpTemplate,
        AdTresureTemplate, TrapTemplate;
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
    // Entry operations share this: build the kind's template as the newest entry.
    void NewEntry(const engine::Template& kind);
    void NoteTreasure(bool itemTresure);
    void StartStepRoutine();
    void StartCountdown(float time);
    void TintLog(const engine::Color& color);
    void StoryOf(engine::Node* entry, const std::string& term);
    void ItemImageOf(engine::Node* entry, const std::string& picture);
    // The progress record of the current location; created empty (and logged) when missing.
    LocationSaveData& LocationRecord();
    // Drops list entries already marked for destruction (a waiting treasure destroys itself when
    // opened), so the count of the log is right within the frame too.
    void PruneEntries();
    // Whether `entry` is still the log's entry of that name (its memory may hold a newer entry).
    bool IsLiveEntry(const engine::Node* entry, const std::string& name) const;
    // False when the inventory is full and the junk stays behind.
    bool AddJunkItem(const LootItem& item);

    void CheckTutorialStart();
    void Wire();

    // The location-progress labels and arrows (CurrentProgressManager) and the inventory grid;
    // the tutorial is a later screen, until then there is nothing to start.
    void RefreshLevelNumbers();
    void RefreshCurrentProgress();
    void PopulateInventory();
    void StartTutorial() {}

    // Only the newest step routine may act: an older one that is still waiting ends at its next
    // resumption, so exploring never runs twice whoever started it.
    unsigned stepGeneration_ = 0;
    engine::RoutineId stepRoutine_ = 0;
    engine::RoutineId countdownRoutine_ = 0;
    engine::TweenId progressTween_ = 0;
};
