// Shared by the fuzz targets that run the game: fixed options for repeatable runs, a round of
// presses over every screen, and the developer log lines that mean a fault.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "scene/game_app.h"

namespace fuzz {

// Game time per frame: most of a run's cost is its frames, and the shortest wait of the game
// (an exploration step, 0.3 s) still spans a frame, as on a machine that draws four frames a second.
inline constexpr double kFrameStep = 0.25;

// Data in `dataDir`, English, a fixed seed and a fake clock at a fixed date, offline.
GameOptions RepeatableOptions(const std::filesystem::path& dataDir, const std::string& contentDir = {});

// After the loading sequence: presses through every screen (skills, hero, equipment, an upgrade,
// the bag, missions, the daily reward, the shop, exploring) with a quarter second between presses.
void PressEveryScreen(GameApp& app);

// The first log line that tells of a fault (a routine ended by an error), if any.
std::optional<std::string> FaultInLog();

}  // namespace fuzz
