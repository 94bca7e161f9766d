// Starts the game proper and owns the top bar, redrawn on every fixed tick.
#pragma once

#include "engine/component.h"
#include "engine/node.h"
#include "ui/top_bar.h"

class SaveLoadData;
class PlayerMainReference;

class SceneStartManager : public engine::Component, public TopBar {
  public:
    void StartLoad();
    engine::Routine FirstStartLoad();
    void StartGame();
    engine::Routine Refresh();

    void RefreshData() override;
    void RefreshCurrentExp() override;
    void RefreshCurrentGold() override;
    void RefreshCurrentSilver() override;
    void RefreshPlayerLevelExperience() override;

    void FixedUpdate() override { RefreshData(); }

    // The top bar's widgets are TopBar::playerMainPanel.
    SaveLoadData* saveLoadData = nullptr;
    PlayerMainReference* playerMainReference = nullptr;
    engine::Template CreatePlayerCanvas;
    engine::Template WelcomeBackCanvas;

    std::string kindName() const override { return "SceneStartManager"; }
};
