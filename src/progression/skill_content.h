// Content of the skills panels (content/skills.json): every skill entry with its price, chain and track.
#pragma once

#include <string>
#include <vector>

#include "state/records.h"

struct SkillEntryData {
    std::string SkillID;
    std::string SkillName;    // term
    std::string Desctiption;  // term
    std::string SkillIcon;    // picture path
    float BaseCost = 0;
    float CostMultiplier = 1;  // explorer skills only; a special skill adds 2 gold a level
    int BookLevel = 0;
    int SkillLevel = 0;
    std::string SkillToUnlock;  // key of the next skill of its chain, or empty
    std::vector<ExplorerSkillUpgrade> Upgrades;
    bool isSpecial = false;
};

class SkillContent {
  public:
    std::vector<SkillEntryData> MainSkills;
    std::vector<SkillEntryData> SpecialSkills;

    // Reads the file and checks it: every skill key present once, chains that end, prices that
    // grow. Returns the fault naming the file and the entry, or empty (and keeps nothing then).
    std::string Load(const std::string& file);
    // True when another entry's chain leads to this key: its entry starts locked.
    bool isChained(const std::string& key) const;
    const SkillEntryData* Find(const std::string& key) const;
};
