// BoostElixirManager: the running experience elixir, its main-screen countdown and its payments.
#pragma once

#include <string>

#include "engine/component.h"
#include "engine/date_time.h"
#include "engine/label.h"
#include "engine/node.h"
#include "engine/routine.h"

class ProgressionExploration;
class ElixirManager;

class BoostElixirManager : public engine::Component {
  public:
    // Drinking: one hour from now on the local clock.
    void StartElixir();
    // Once from the loading sequence: resumes a running elixir or ends one whose time is over.
    void AddExpAfter();
    void CheckTimeUp();
    // One payment: the experience of one exploration step, to the hero and to the explored level.
    void AddExpFromElixir();
    engine::Routine ElixirTimer();

    // "HH:MM:SS" of a remaining time; a time already over reads 00:00:00.
    static std::string RemainingText(engine::TimeSpan remaining);
    // The time until the elixir's end, measured now.
    static engine::TimeSpan Remaining();

    engine::Label* elixirTimerLabel = nullptr;
    // The label's chip on the main screen, shown while an elixir runs.
    engine::Node* elixirTimerParent = nullptr;
    ProgressionExploration* explore = nullptr;
    ElixirManager* elixirPage = nullptr;

    std::string kindName() const override { return "BoostElixirManager"; }

  private:
    void ShowLabel(bool shown);
    void EndElixir();
    ElixirManager* Page();
};
