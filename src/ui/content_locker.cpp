// Content locks: locking at start, unlocking on a new level of the first location, their popups.
#include "ui/content_locker.h"

#include "engine/node.h"
#include "engine/runtime.h"
#include "state/first_location.h"
#include "state/player.h"
#include "ui/button_manager.h"
#include "ui/pop_up_manager.h"

namespace {

// Keeps navigation controls shut until the first location reaches their level. LockItens runs at
// start: it marks the open items and, on the rest, disables the ButtonManager, adds a press
// handler and changes the picture. CheckItems later undoes this for reached items and announces
// new ones through PopUpManager. The press handler stays attached after unlocking, so ShowLock
// relies on isLocked to stay quiet.
ButtonManager* ManagerOf(engine::Button* b) {
    return b ? b->node()->Get<ButtonManager>() : nullptr;
}

}  // namespace

void ContentLocker::Start() {
    LockItens();
}

void ContentLocker::SetIcon(engine::Image* image, const std::string& picture, int size) {
    if (!image) return;
    image->picture = picture;
    // A size of 0, the default of baseIconSize, changes the picture and keeps the layout.
    if (size > 0) {
        image->node()->layout.width = static_cast<float>(size);
        image->node()->layout.height = static_cast<float>(size);
    }
}

void ContentLocker::LockItens() {
    const int m = FirstLocation::UnlockedLevel();
    for (auto& item : LockList) {
        // With UnlockLocationLevel 3, level 2 locks the control and level 3 leaves it open.
        // Marking it here also keeps CheckItems from announcing content that was open from the
        // start.
        if (m >= item.UnlockLocationLevel) {
            item.isUnlocked = true;
            continue;
        }
        // One handler per control, however often locking runs: a second one would show the
        // lock popup twice per press.
        if (item.screen && item.lockListener == 0) {
            engine::Button* button = item.screen;
            const int level = item.UnlockLocationLevel;
            // Captures the level and the button by value rather than the item, so the handler does
            // not depend on where LockList keeps its elements.
            item.lockListener = button->AddListener([this, level, button] { ShowLock(level, button); });
        }
        if (auto* bm = ManagerOf(item.screen)) {
            bm->setEnabled(false);
            bm->isLocked = true;
        }
        if (item.textToHide) item.textToHide->Hide();
        if (!item.additionalImage) {
            SetIcon(item.image, LockedIcon, LockedIconSize);
        } else {
            item.additionalImage->node()->Show();
            SetIcon(item.additionalImage, LockedIcon, LockedIconSize);
        }
        item.isUnlocked = false;
    }
}

void ContentLocker::CheckItems() {
    const int m = FirstLocation::UnlockedLevel();
    for (auto& item : LockList) {
        if (m < item.UnlockLocationLevel) continue;
        if (auto* bm = ManagerOf(item.screen)) {
            bm->setEnabled(true);
            bm->isLocked = false;
        }
        if (!item.additionalImage)
            SetIcon(item.image, item.baseIcon, item.baseIconSize);
        else
            item.additionalImage->node()->Hide();
        // Locking hid the text in both cases, so it comes back in both.
        if (item.textToHide) item.textToHide->Show();
    }
    // A second pass, so the controls are all restored before the first popup. An item is announced
    // at exactly its own level, and isUnlocked stops a repeat when this runs again at that level.
    for (auto& item : LockList) {
        if (item.UnlockLocationLevel != m || item.isUnlocked) continue;
        ShowReward(item);
        item.isUnlocked = true;
    }
}

void ContentLocker::ShowLock(int level, engine::Button* thisButton) {
    auto* bm = ManagerOf(thisButton);
    if (!bm || !bm->isLocked) return;
    if (!manager) manager = engine::Runtime::Current().FindObjectOfType<PopUpManager>();
    // Levels are kept as indexes, so the player is told one more: index 4 reads as 5.
    if (manager) manager->ShowUniversalPopup("CONTENT_LOCK_TEXT", level + 1);
}

void ContentLocker::ShowReward(LockItem& item) {
    if (!manager) manager = engine::Runtime::Current().FindObjectOfType<PopUpManager>();
    if (manager) manager->ShowReward("REWARD_PANEL_TITLE", item.baseIcon, 0, item.TextToUnlockKey);
}
