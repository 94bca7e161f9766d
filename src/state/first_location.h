// The location every game starts in, and the reads of its record that several rules share.
#pragma once

#include <cstdint>
#include <memory>

#include "state/records.h"

// The name of the first location; its record in Player::locationData is keyed by it.
inline constexpr const char* kFirstLocation = "Murgia";

namespace FirstLocation {

// Index of the level being explored there (0 without a record).
int ExploredLevel();
// Index of the highest level unlocked there (0 without a record).
int UnlockedLevel();
// A record for it made from the single-location fields of Player (level, unlocked level,
// progress), as an old save or a fresh state holds them.
std::shared_ptr<LocationSaveData> RecordFromPlayer(int64_t currentMaxPoints);

}  // namespace FirstLocation
