// The hero statistics view: name, portrait, level, currencies and base health.
#pragma once

#include "engine/component.h"
#include "engine/image.h"
#include "engine/label.h"

class PlayerMainReference;

class HeroStatsManager : public engine::Component {
  public:
    void OnEnable() override { Populate(); }
    // Fills the view; runs each time it is shown.
    void Populate();

    engine::Label* PlayerNameLabel = nullptr;
    engine::Image* Portrait = nullptr;
    engine::Label* LevelLabl = nullptr;
    engine::Label* CurrentGold = nullptr;
    engine::Label* CurrentSilver = nullptr;
    engine::Label* PlayerHP = nullptr;

    std::string kindName() const override { return "HeroStatsManager"; }

  private:
    PlayerMainReference* playerMainReference = nullptr;
};
