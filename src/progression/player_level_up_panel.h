// The hero main panel: name, portrait, level and hero-level experience.
#pragma once

#include "engine/component.h"
#include "engine/image.h"
#include "engine/label.h"

class HeroLevelUP;
class PlayerMainReference;

class PlayerLevelUpPanel : public engine::Component {
  public:
    // Fills the panel; runs each time the hero main sub-panel is shown.
    void LoadPlayerData();

    engine::Label* PlayerName = nullptr;
    engine::Image* PlayerProfile = nullptr;
    engine::Label* PlayerLevel = nullptr;  // term "HERO_LEVEL" with parameter "LEVEL"
    engine::Label* CurrentExperiance = nullptr;
    PlayerMainReference* playerMainReference = nullptr;
    ::HeroLevelUP* HeroLevelUP = nullptr;

    std::string kindName() const override { return "PlayerLevelUpPanel"; }
};
