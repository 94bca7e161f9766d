// Spending a cartography-skill point.
#include "progression/cart_skill.h"

#include "progression/cart_skill_manager.h"
#include "state/player.h"
#include "state/wallet.h"

// Without points nothing changes. A skill that has no record yet gets one here, because the map
// lookup inserts an empty pointer.
void CartSkill::LevelUp() {
    if (Player::CartUnusedPoints <= 0) return;
    auto& rec = (*Player::CartSkillsData)[ID];
    if (!rec) rec = std::make_shared<CartSkillData>();
    rec->Level = Wallet::Add(rec->Level, 1);
    if (Point) Point->SetText(std::to_string(rec->Level));
    Player::CartUnusedPoints -= 1;
    // Runs after the point is taken, so spending the last one turns the buttons off.
    CheckButtonActive();
    if (cartSkillManager && cartSkillManager->points)
        cartSkillManager->points->SetParameter("POINTS", std::to_string(Player::CartUnusedPoints));
}

// Points are shared, so one purchase affects the whole page; without a manager only this skill's
// button can be updated.
void CartSkill::CheckButtonActive() {
    const bool any = Player::CartUnusedPoints > 0;
    if (!cartSkillManager) {
        if (button) button->interactable = any;
        return;
    }
    for (CartSkill* skill : cartSkillManager->Skills)
        if (skill && skill->button) skill->button->interactable = any;
}
