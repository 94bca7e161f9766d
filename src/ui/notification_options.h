// The options panel's checkbox for the reminder notifications.
#pragma once

#include "engine/component.h"
#include "engine/toggle.h"

class NotificationOptions : public engine::Component {
  public:
    // Shows the opposite of the saved flag: checked means reminders on.
    void OnEnable() override;
    void ChangeNotification();

    engine::Toggle* Checkbox = nullptr;

    std::string kindName() const override { return "NotificationOptions"; }
};
