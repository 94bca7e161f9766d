// One entry that sells silver for gold.
#pragma once

#include "engine/button.h"
#include "engine/component.h"

class ShopManager;

class ShopButton : public engine::Component {
  public:
    void BuySilver();
    // Pressable only while the gold covers the price.
    void Update() override;

    int Cost = 0;
    int Value = 0;
    ShopManager* manager = nullptr;
    engine::Button* button = nullptr;

    std::string kindName() const override { return "ShopButton"; }
};
