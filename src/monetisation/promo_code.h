// The promo-code field of the shop.
#pragma once

#include <string>

#include "engine/component.h"
#include "engine/text_input.h"

class PromoCode : public engine::Component {
  public:
    // The confirm button: the accepted code, not yet redeemed, grants its bonus once.
    void CheckCode();

    engine::TextInput* PromoField = nullptr;
    std::string Code = "VUZAVADEZEZU";

    std::string kindName() const override { return "PromoCode"; }
};
