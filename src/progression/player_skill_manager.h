// PlayerSkillManager: the talent tree: the rows' locks by hero level and the reset.
#pragma once

#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/label.h"
#include "engine/node.h"

class LevelSkill;

class PlayerSkillManager : public engine::Component {
  public:
    // Collects the rows and applies the locks; then the summary labels.
    void LoadSkills();
    // Removes every choice, taking each bonus back once.
    void ResetTalentTree();
    // Open rows without a chosen talent: the choices the hero can still make.
    int FreeChoices() const;
    // The summary: the choices left and the four statistics the talents raise.
    void RefreshSummary();

    std::string AttackIcon = "UI/Stats/Attack";
    std::string DefenseIcon = "UI/Stats/Defense";
    std::string SpeedIcon = "UI/Stats/Speed";
    std::string HealthIcon = "UI/Stats/Health";
    std::vector<LevelSkill*> Skills;
    // The rows live under this node (shown or not).
    engine::Node* Tree = nullptr;
    engine::Label* pointsLabel = nullptr;  // "POINTS"
    engine::Label* AttackLabel = nullptr;
    engine::Label* DefenseLabel = nullptr;
    engine::Label* SpeedLabel = nullptr;
    engine::Label* HealthLabel = nullptr;

    std::string kindName() const override { return "PlayerSkillManager"; }

  private:
    void Collect(engine::Node& node);
};
