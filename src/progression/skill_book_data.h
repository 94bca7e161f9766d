// SkillBookData: the reading table of the book beside one explorer skill.
#pragma once

#include <string>
#include <vector>

struct SkillBookData {
    std::string SkillID;      // the explorer skill the book sits beside
    std::string NameKey;      // term of the book's title
    std::string Icon;         // picture path
    float TimeToLevelUp = 0;  // seconds of the first reading
    float LevelUpTimeMultiplier = 0;
    std::vector<double> SilverCostsOnLevel;  // silver price of a reading at each book level
};
