// Desktop local notifications: kept in a file of the data folder so they outlive the game, and
// shown through the freedesktop notification service when they fall due while the game runs in
// the background, or listed at the next start when the game was closed.
#pragma once

#include <filesystem>
#include <functional>
#include <vector>

#include "engine/local_notifications.h"

namespace platform {

class FileNotifications final : public engine::LocalNotifications {
  public:
    explicit FileNotifications(std::filesystem::path dataFolder);

    void Schedule(const engine::LocalNotification& n) override;
    void CancelAll() override;
    std::vector<engine::LocalNotification> Pending() const override;

    // Removes and returns the notifications due at `nowUtc`, and shows each on the desktop.
    std::vector<engine::LocalNotification> TakeDue(engine::DateTime nowUtc);
    // How a due notification reaches the desktop; by default notify-send when a session bus runs.
    std::function<void(const engine::LocalNotification&)> show;

    static constexpr const char* kFileName = "notifications.json";

  private:
    void Write() const;
    std::filesystem::path file_;
    std::vector<engine::LocalNotification> pending_;
};

// Shows one notification through notify-send (no shell: arguments are passed as they are).
void ShowOnDesktop(const engine::LocalNotification& n);

}  // namespace platform
