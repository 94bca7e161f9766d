// CartographySkillDatabase: the cartography income sources, the ascension multipliers and the
// cartography skills of the content (content/cartography.json).
#pragma once

#include <string>
#include <vector>

// One income source.
struct CartData {
    std::string TitleKey;  // name term; also the key of its record in Player::CartographyData
    std::string Icon;
    float StartTime = 0;  // carried by the content, read by no rule
    int Income = 0;       // per second, per level
    int StartCost = 0;    // silver price of the first level
    float Multiplier = 0;
};

// One cartography skill of the skills page.
struct CartSkillInfo {
    std::string ID;  // "CartSkill_1" .. "CartSkill_3"
    std::string Icon;
    std::string NameKey;
    std::string DescriptionKey;
};

class CartographySkillDatabase {
  public:
    std::vector<CartData> Skills;
    std::vector<CartSkillInfo> CartSkills;
    float NextAscendMaxMultiplier = 0;
    float NextAscendBonusMultiplier = 1;

    // Reads and checks the file; on a fault keeps what it had and returns a message naming the
    // file, the entry and the field; empty when the file was taken.
    std::string Load(const std::string& file);
};
