// OrbDatabase: the orb levels of the content (content/orb.json); entry L describes level L.
#pragma once

#include <string>
#include <vector>

#include "progression/orb_data.h"

class OrbDatabase {
  public:
    std::vector<OrbData> Data;

    // Reads and checks the file; on a fault keeps the levels it had and returns a message naming
    // the file, the entry and the field; empty when the file was taken.
    std::string Load(const std::string& file);
};
