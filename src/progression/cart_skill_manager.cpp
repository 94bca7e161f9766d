// The cartography-skills page refresh.
#include "progression/cart_skill_manager.h"

#include "engine/runtime.h"
#include "progression/cart_skill.h"
#include "state/player.h"

void CartSkillManager::OnOpen() {
    // Filled before the loop, because CheckButtonActive walks this list.
    Skills = engine::Runtime::Current().FindObjectsOfType<CartSkill>();
    if (points) points->SetParameter("POINTS", std::to_string(Player::CartUnusedPoints));
    for (CartSkill* skill : Skills) {
        // This link lets a skill's LevelUp reach the points label and the other skills' buttons.
        skill->cartSkillManager = this;
        auto& rec = (*Player::CartSkillsData)[skill->ID];
        if (!rec) rec = std::make_shared<CartSkillData>();
        if (skill->Point) skill->Point->SetText(std::to_string(rec->Level));
        skill->CheckButtonActive();
    }
}
