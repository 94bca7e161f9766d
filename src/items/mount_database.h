// The mounts of the collections (content/mounts.json).
#pragma once

#include <string>
#include <vector>

#include "state/records.h"

struct MountDatabase {
    std::vector<MountData> Mounts;

    // The mount `nameKey`, or null.
    const MountData* Find(const std::string& nameKey) const;
    // Reads the file; returns the fault naming the file and the entry, or empty.
    std::string Load(const std::string& file);
};
