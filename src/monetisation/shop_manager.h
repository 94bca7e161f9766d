// The shop panel: silver for gold, and free gold and silver for an ad.
#pragma once

#include "engine/component.h"

class AdManager;
class PopUpManager;

class ShopManager : public engine::Component {
  public:
    // Takes `Cost` gold and grants `Silver`, both or neither; false when the gold is short.
    bool AddSilver(int Silver, int Cost);
    void AddGold(int GoldValue);
    void FreeGold();
    void FreeSilver();

    AdManager* adManager = nullptr;
    ::PopUpManager* PopUpManager = nullptr;

    std::string kindName() const override { return "ShopManager"; }
};
