// The dust offers of the shop: each button buys one item made to order while the dust covers it.
#pragma once

#include <vector>

#include "engine/button.h"
#include "engine/component.h"
#include "engine/label.h"
#include "items/dust_manager.h"

class DustShop : public engine::Component {
  public:
    // Buys offer `index`: the item goes to the inventory and a reward window shows it; a full
    // inventory is told and costs nothing.
    void BuyOffer(int index);
    // Which offers can be bought follows the state.
    void Update() override;

    std::vector<DustOffer> offers;
    std::vector<engine::Button*> buttons;  // one per offer

    std::string kindName() const override { return "DustShop"; }
};
