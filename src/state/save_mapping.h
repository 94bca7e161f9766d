// Copies between the game state and the save record, and the values of a new game.
#pragma once

#include <cstdint>
#include <string>

#include "engine/date_time.h"
#include "state/player_save.h"

// Every saved member, by value for numbers, flags, texts and dates and by reference (the same
// shared object) for records and collections.
void CopyPlayerToSave(PlayerSave& save);
void CopySaveToPlayer(const PlayerSave& save);

// Puts the new-game values into a freshly constructed record. The hero-level experience needed
// for the first level is the caller's: the level curve is a rule of the game, not of the save.
void SetStartData(PlayerSave& save, const std::string& appVersion, engine::DateTime localNow,
                  std::int64_t firstLevelExpToLevelUp);

// The three starting items, equipped in the record with their bonuses counted.
void AddEq(PlayerSave& save);
void AddArmor(PlayerSave& save);
void AddBoots(PlayerSave& save);
