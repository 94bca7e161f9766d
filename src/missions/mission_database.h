// The mission list of the content (content/missions.json), in display order.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "state/records.h"

struct MissionDatabase {
    std::vector<Mission> Missions;
    // Picture path of each mission's card, by id.
    std::unordered_map<int, std::string> Pictures;

    const Mission* Find(int id) const;
    std::string PictureOf(int id) const;

    // Reads and checks the file; on a fault keeps the list it had and returns a message naming
    // the file, the entry and the field; empty when the file was taken.
    std::string Load(const std::string& file);
};
