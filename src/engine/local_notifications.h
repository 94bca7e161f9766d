// Local notifications of the game: scheduled with a delay, listed, cancelled all at once.
#pragma once

#include <string>
#include <vector>

#include "engine/date_time.h"
#include "engine/layout.h"

namespace engine {

struct LocalNotification {
    std::string title;  // already translated
    std::string text;
    DateTime dueUtc;
    Color smallIconColor{0.f, 0.6f, 1.f, 1.f};
    int smallIcon = 13;
    bool sound = false;
};

class LocalNotifications {
  public:
    virtual ~LocalNotifications() = default;
    virtual void Schedule(const LocalNotification& n) = 0;
    virtual void CancelAll() = 0;
    virtual std::vector<LocalNotification> Pending() const = 0;
};

}  // namespace engine
