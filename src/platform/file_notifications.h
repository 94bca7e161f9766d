// Desktop local notifications: kept in a file of the data folder so they outlive the game. The game
// writes them when it leaves and cancels them when it starts; the reminder process
// (reminder_process.h) shows them when they fall due while the game is closed. Both edit the file
// under one lock, so a cancel is never undone by a reminder process writing back what it read.
#pragma once

#include <filesystem>
#include <vector>

#include "engine/local_notifications.h"

namespace platform {

class FileNotifications final : public engine::LocalNotifications {
  public:
    // The reminder process passes `createsLock` false: it only opens the lock the game made, so a
    // folder being removed after the game left never gets a new file from it.
    explicit FileNotifications(std::filesystem::path dataFolder, bool createsLock = true);

    void Schedule(const engine::LocalNotification& n) override;
    void CancelAll() override;
    // As last read or written.
    std::vector<engine::LocalNotification> Pending() const override;

    // Reads the file again: another process may have changed it.
    void Reload();
    // Removes and returns the notifications due at `nowUtc`, reading the file first.
    std::vector<engine::LocalNotification> TakeDue(engine::DateTime nowUtc);

    static constexpr const char* kFileName = "notifications.json";
    static constexpr const char* kLockName = "notifications.json.lock";
    // Test hook: a factor in (0, 1] applied to the delay of every notification scheduled, so a test
    // can see the reminders of a real leave arrive within seconds. Unset, the delays are as given.
    static constexpr const char* kDelayScaleVariable = "WAYFARER_REMINDER_DELAY_SCALE";

  private:
    void Read();
    void Write() const;
    std::filesystem::path folder_;
    std::filesystem::path file_;
    std::vector<engine::LocalNotification> pending_;
    bool createsLock_ = true;
};

}  // namespace platform
