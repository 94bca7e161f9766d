// The shop's grants and the purchases the store has reported, so none is granted twice.
#pragma once

#include <set>
#include <string>

#include "engine/component.h"

class PopUpManager;

class ShopController : public engine::Component {
  public:
    static void GetGold(int Gold);
    static void GetSilver(int Silver);

    // True the first time a store transaction is seen in this run; false for a repeat.
    bool ClaimTransaction(const std::string& transaction);

    void Start() override;

    ::PopUpManager* PopUpManager = nullptr;
    bool founderPackBought = false;  // not read

    std::string kindName() const override { return "ShopController"; }

  private:
    std::set<std::string> transactions_;
};
