// The exploration loop: timed steps, the step choice and actions, taps, rests, traps and the log.
#pragma once

#include <string>
#include <vector>

#include "engine/button.h"
#include "engine/component.h"
#include "engine/image.h"
#include "engine/label.h"
#include "engine/node.h"
#include "engine/slider.h"
#include "exploration/location_data.h"

class FightManager;
class SceneStartManager;

class ExploreManager : public engine::Component {
public:
    enum class StepType { Explore = 0, Fight = 1, Tresure = 2, Rest = 3, ExploreTresure = 4, Trap = 5, ExploreWithCrapLoot = 6 };

    void StartExplore();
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
    void UnlockNextLocationButton() {}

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
    void NewHeroLevelUpText();
    void NewFinishMissionText(const std::string& missionName);
    void CreateText();
    void DestroyText();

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
    int xPos = 0, yPos = 0;

    // Scene references.
    engine::Image* StoryLog = nullptr;
    engine::Label* CurrentTimeLabel = nullptr;
    engine::Button* MainExploreButton = nullptr;
    engine::Slider* ProgressSlider = nullptr;        // of the world explore view
    engine::Label* LocationNameLabel = nullptr;      // of the world explore view
    engine::Node* StoryLogParent = nullptr;
    engine::Template StepTemplate, StepWithCrapLootTemplate, HealTemplate, FightTemplate, FightDropTemplate,
        PlayerDeathTemplate, FinishMissionTemplate, ItemTresureTemplate, HeroLevelUpTemplate, AdTresureTemplate,
        TrapTemplate;
    engine::Color TrapLogColor{0.85f, 0.55f, 0.25f, 1.f};
    FightManager* fightManager = nullptr;
    SceneStartManager* sceneStartManager = nullptr;
    const LocationDatabase* locationDatabase = nullptr;

    std::string kindName() const override { return "ExploreManager"; }
};
