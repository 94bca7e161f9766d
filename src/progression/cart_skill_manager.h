// CartSkillManager: the cartography-skills page; the points of the ascensions buy skill levels.
#pragma once

#include <vector>

#include "engine/component.h"
#include "engine/label.h"

class CartSkill;

class CartSkillManager : public engine::Component {
  public:
    // Refreshes the page: the points, each skill's record and level, the buttons.
    void OnOpen();

    engine::Label* points = nullptr;  // "POINTS"
    std::vector<CartSkill*> Skills;
    int UnusedPoints = 0;

    std::string kindName() const override { return "CartSkillManager"; }
};
