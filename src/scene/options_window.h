// The options window (over everything, from the gear of the top bar): language, number notation,
// sound, reminders, UI scale, the backend address, save export and import, the restore list of the
// backups, the hotkey list and where the game keeps its files. Also the save replacement question
// that an import or a restore asks, and the start-up of the backup keeper and play statistics.
#pragma once

#include <string>

#include "engine/component.h"
#include "engine/label.h"
#include "engine/node.h"
#include "state/save_backups.h"
#include "state/save_transfer.h"

class CanvasManager;
class SaveLoadData;
class BackupKeeper;

namespace OptionsWindow {

// The file export writes and "import from file" reads, in the data folder.
inline constexpr const char* kExportFileName = "wayfarer-save.txt";

// Adds the backup keeper and the statistics to `systems`, and makes the gear open the window.
void Install(engine::Node& root, engine::Node& systems, engine::Node& popups, CanvasManager& canvas);

engine::Node* Build(engine::Node& popups);

// Asks before `imported` takes the current save's place; the current one is kept as a backup of
// `reason` first. Replacing ends the run: the game starts again on the new save.
engine::Node* AskToReplace(engine::Node& popups, const SaveTransfer::Imported& imported,
                           std::string_view reason);

// Seconds as "3 h 05 min" (or "12 min").
std::string PlayTimeText(long long seconds);

}  // namespace OptionsWindow
