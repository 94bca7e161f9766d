// CartSkill: one cartography skill on the skills page; a point buys a level.
#pragma once

#include <string>

#include "engine/button.h"
#include "engine/component.h"
#include "engine/label.h"

class CartSkillManager;

class CartSkill : public engine::Component {
  public:
    // The skill's button: one point for one level.
    void LevelUp();
    // Every button of the page is pressable exactly while points are left.
    void CheckButtonActive();

    std::string ID;
    engine::Button* button = nullptr;
    engine::Label* Point = nullptr;  // the level, a plain number
    CartSkillManager* cartSkillManager = nullptr;

    std::string kindName() const override { return "CartSkill"; }
};
