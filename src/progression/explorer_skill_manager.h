// The skills panels' manager: creates every skill record at start and follows the currencies
// with the level-up buttons.
#pragma once

#include <array>
#include <vector>

#include "engine/component.h"

class ExplorerSkill;

class ExplorerSkillManager : public engine::Component {
  public:
    // Every key that other systems read from Player::ExplorerSkillDatabase.
    static constexpr std::array<const char*, 15> SkillKeys = {
        "Skill_1_Base",    "Skill_2_Base",    "Ranger",         "Swordsmanship",
        "Fancing",         "Blocking",        "Guardian",       "Heal",
        "Medicine",        "Vitality",        "Trade",          "Special_Skill_1",
        "Special_Skill_2", "Special_Skill_3", "Special_Skill_4"};

    void Start() override;

    // Enables each level-up button while the bank can pay for it (experience for an explorer
    // skill, gold for a special one), the entry is not locked by its chain and a level still
    // adds something (a maxed entry shows its mark instead of the price).
    void CheckCost();
    // Re-applies every record to its entry (after artifact levels changed).
    void RefreshLevel();
    // Runs the set-up of every entry, then makes a bare record for any key that no entry has.
    void EnsureRecords();

    std::vector<ExplorerSkill*> SkillsAvaiable;

    std::string kindName() const override { return "ExplorerSkillManager"; }
};
