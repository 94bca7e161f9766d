// CartogrphySkill: one income source on the cartography panel, with its buy button.
#pragma once

#include "engine/button.h"
#include "engine/component.h"
#include "engine/image.h"
#include "engine/label.h"
#include "progression/cartography_skill_database.h"

class CartogrphyManager;

class CartogrphySkill : public engine::Component {
  public:
    // The buy button: one level for its price in silver.
    void LevelUp();

    engine::Label* TitleKey = nullptr;
    engine::Image* Icon = nullptr;
    int Income = 0;
    engine::Label* Level = nullptr;  // "LEVEL"
    engine::Label* Cost = nullptr;   // "COST"
    int costInt = 0;
    engine::Label* CartIncomPara = nullptr;  // "INCOME"
    CartogrphyManager* manager = nullptr;
    CartData data;
    engine::Button* buyButton = nullptr;

    std::string kindName() const override { return "CartogrphySkill"; }
};
