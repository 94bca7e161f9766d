// Notification option.
#include "ui/notification_options.h"

#include "state/player.h"

void NotificationOptions::OnEnable() {
    if (Checkbox) Checkbox->SetIsOn(!Player::isNotyficationOff, false);
}

void NotificationOptions::ChangeNotification() {
    // The checkbox has already taken the player's state; setting it again without notifying
    // keeps this from running twice.
    Player::isNotyficationOff = !Player::isNotyficationOff;
    if (Checkbox) Checkbox->SetIsOn(!Player::isNotyficationOff, false);
}
