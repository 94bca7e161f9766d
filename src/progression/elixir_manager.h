// ElixirManager: the elixir page of the popup window, its drink button and its countdown.
#pragma once

#include "engine/button.h"
#include "engine/component.h"
#include "engine/label.h"
#include "engine/routine.h"

class AdManager;
class BoostElixirManager;

class ElixirManager : public engine::Component {
  public:
    void OnEnable() override;
    // The drink button: an ElixirBoost ad.
    void Init();
    // What a completed ElixirBoost ad does.
    void StartElixir();
    void CheckTimeUp();
    engine::Routine ElixirTimer();

    BoostElixirManager* boostElixirManager = nullptr;
    engine::Label* elixirTimerLabel = nullptr;
    engine::Button* DrinkButton = nullptr;
    AdManager* ads = nullptr;

    std::string kindName() const override { return "ElixirManager"; }

  private:
    void StartTimer();
    engine::RoutineId timer_ = 0;
};
