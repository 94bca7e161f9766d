// One content lock rule: a control that opens at a level of the first location.
#pragma once

#include <string>

#include "engine/button.h"
#include "engine/image.h"
#include "engine/node.h"

struct LockItem {
    engine::Button* screen = nullptr;  // carries the ButtonManager that is locked
    int UnlockLocationLevel = 0;       // level index of the first location that opens it
    engine::Image* image = nullptr;    // the control's icon
    std::string baseIcon;              // picture when unlocked, also shown by the reward popup
    int baseIconSize = 0;
    engine::Image* additionalImage = nullptr;  // a separate lock image, or none
    engine::Node* textToHide = nullptr;        // hidden while locked, or none
    std::string TextToUnlockKey;               // term describing the content (reward popup)
    bool isUnlocked = false;

    // The press handler locking added, so locking again does not add a second one.
    engine::ListenerId lockListener = 0;
};
