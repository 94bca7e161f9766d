// A silver-for-gold entry.
#include "monetisation/shop_button.h"

#include "monetisation/shop_manager.h"
#include "state/player.h"
#include "ui/pop_up_manager.h"

// The manager takes the price and adds the silver; when it refuses, no reward panel appears.
void ShopButton::BuySilver() {
    if (!manager || !manager->AddSilver(Value, Cost)) return;
    if (manager->PopUpManager)
        manager->PopUpManager->ShowReward("REWARD_PANEL_TITLE_BASE", "UI/Currency/Silver", 0,
                                          std::to_string(Value));
}

// Checked on every update, so the button follows gold spent elsewhere.
void ShopButton::Update() {
    if (button) button->interactable = Player::PlayerGold >= Cost;
}
