// The reminders of a closed game. When the game leaves with reminders pending it starts the
// reminder process, its own binary without a window (`wayfarer --remind --data-dir DIR`), which
// sleeps until the next reminder falls due, shows it and ends when none are left. One runs per data
// folder. A launch of the game cancels the reminders; the process sees the file change and ends
// without showing anything.
#pragma once

#include <filesystem>
#include <string>

#include "engine/local_notifications.h"

namespace platform {

// Starts `program --remind --data-dir <folder>` when reminders are pending: detached (a session
// of its own, no terminal, no output, no files of the game open), without a shell. The default
// program is the running binary. Returns the fault, or empty (also when nothing was pending).
std::string StartReminderProcess(const std::filesystem::path& dataFolder,
                                 const std::filesystem::path& program = "/proc/self/exe");

// The reminder process: returns its exit code. Another process already at work for the folder
// makes it end at once.
int RunReminders(const std::filesystem::path& dataFolder);

// Shows a reminder on the desktop: through the command named by kShowCommandVariable when set
// (given notify-send's arguments), else through notify-send when a session bus is there, else it
// is only recorded. Returns what happened, for the record.
std::string ShowOnDesktop(const engine::LocalNotification& n);

// The command that shows a reminder instead of notify-send (tests record with it).
inline constexpr const char* kShowCommandVariable = "WAYFARER_NOTIFY_COMMAND";
// Held by the reminder process at work for the folder; it holds its process id.
inline constexpr const char* kReminderLockName = "reminders.lock";
// One line per reminder that fell due: when, what, and how it was shown.
inline constexpr const char* kReminderRecordName = "reminders.log";

}  // namespace platform
