// ItemTresurePopup: the item-treasure popup that offers a rare item for a rewarded ad.
#pragma once

#include <string>

#include "engine/button.h"
#include "engine/component.h"

class AdManager;

class ItemTresurePopup : public engine::Component {
  public:
    // Offline the ad cannot be asked for.
    void OnEnable() override;
    // Requests the ad; a completed one gives a rare chest item and closes the popup.
    void Open();
    // Closes without an item.
    void Close();

    engine::Button* OpenButton = nullptr;
    AdManager* adManager = nullptr;

    std::string kindName() const override { return "ItemTresurePopup"; }
};
