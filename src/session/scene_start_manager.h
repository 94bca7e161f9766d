// Starts the game proper and owns the top bar, redrawn on every fixed tick.
#pragma once

#include "engine/component.h"
#include "engine/node.h"

class SaveLoadData;
class PlayerMainPanel;
class PlayerMainReference;

class SceneStartManager : public engine::Component {
  public:
    void StartLoad();
    engine::Routine FirstStartLoad();
    void StartGame();
    engine::Routine Refresh();

    void RefreshData();
    void RefreshCurrentExp();
    void RefreshCurrentGold();
    void RefreshCurrentSilver();
    void RefreshPlayerLevelExperience();
    void AdditionalSearchAction(int AdditionalExp);
    void PlayerLevelExperianceNewCapasity() {}

    void FixedUpdate() override { RefreshData(); }

    SaveLoadData* saveLoadData = nullptr;
    PlayerMainPanel* playerMainPanel = nullptr;
    PlayerMainReference* playerMainReference = nullptr;
    engine::Template CreatePlayerCanvas;
    engine::Template WelcomeBackCanvas;

    std::string kindName() const override { return "SceneStartManager"; }
};
