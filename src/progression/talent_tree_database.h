// TalentTreeDatabase: the rows of the talent tree, their talents and the reset price
// (content/talents.json).
#pragma once

#include <string>
#include <vector>

#include "progression/player_skill.h"

struct TalentData {
    int id = 0;
    PlayerSkill::BonusType type = PlayerSkill::BonusType::Attack;
    int BonusValue = 0;
};

struct TalentRowData {
    int PlayerLevelToUnlock = 0;
    std::vector<TalentData> Skills;
};

class TalentTreeDatabase {
  public:
    std::vector<TalentRowData> Rows;
    int ResetSkillTreeCost = 0;

    // Reads and checks the file (ids unique over the tree); on a fault keeps what it had and
    // returns a message naming the file, the entry and the field; empty when the file was taken.
    std::string Load(const std::string& file);
};
