// The artifacts bought with crystals (content/artifacts.json).
#pragma once

#include <string>
#include <vector>

struct SkillBoostData {
    std::string skillID;  // an explorer skill key
    int levelBoost = 0;
};

struct ArtifactDataCost {
    int crystalType = 0;  // LocationData::CrystalType: index into Crystals::Names
    int cost = 0;
};

struct ArtifactData {
    std::string nameKey;  // term of its name and its key among the bought artifacts
    std::string Icon;     // picture path
    std::vector<SkillBoostData> skills;
    std::vector<ArtifactDataCost> cost;
    int playerLevel = 0;  // hero level from which it can be bought
};

struct ArtifactDatabase {
    std::vector<ArtifactData> Artifacts;

    // Reads the file; every skill must be one of `skillKeys`. Returns the fault, or empty.
    std::string Load(const std::string& file, const std::vector<std::string>& skillKeys);
};
