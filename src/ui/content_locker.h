// Content locks: navigation controls that open as the hero climbs the levels of the first location.
#pragma once

#include <string>
#include <vector>

#include "engine/button.h"
#include "engine/component.h"
#include "ui/lock_item.h"

class PopUpManager;

class ContentLocker : public engine::Component {
  public:
    void LockItens();
    void CheckItems();
    void ShowLock(int level, engine::Button* thisButton);
    void ShowReward(LockItem& item);
    // Kept for the tutorial's skip: it removes nothing (handlers stay attached, see LockItens).
    void RemoveAllListeners() {}

    void Start() override;

    std::string LockedIcon = "UI/Lock";
    int LockedIconSize = 50;
    std::vector<LockItem> LockList;
    PopUpManager* manager = nullptr;

    std::string kindName() const override { return "ContentLocker"; }

  private:
    static void SetIcon(engine::Image* image, const std::string& picture, int size);
};
