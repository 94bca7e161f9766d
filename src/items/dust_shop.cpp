// The dust offers.
#include "items/dust_shop.h"

#include "engine/runtime.h"
#include "state/player.h"
#include "ui/game_hooks.h"
#include "ui/pop_up_manager.h"

// Links the shop's buttons to the dust purchase. Update keeps each button enabled only while the
// dust and the hero level suffice, and BuyOffer makes the purchase and shows its outcome. A full
// inventory does not disable a button, which is why that refusal gets a window of its own.
void DustShop::BuyOffer(int index) {
    if (index < 0 || index >= static_cast<int>(offers.size())) return;
    const DustOffer& offer = offers[static_cast<std::size_t>(index)];
    auto* popups = engine::Runtime::Current().FindObjectOfType<PopUpManager>();
    switch (DustManager::Buy(offer)) {
        case DustManager::BuyResult::Bought:
            if (popups)
                popups->ShowReward("REWARD_PANEL_TITLE_BASE",
                                   offer.item.IconPath.value_or("") + "/" + offer.item.IconName.value_or(""),
                                   0, offer.item.name.value_or(""));
            GameHooks::Call(&GameHooks::populateInventory);
            break;
        case DustManager::BuyResult::InventoryFull:
            if (popups) popups->ShowUniversalText("DUST_SHOP_BAG_FULL");
            break;
        // Update disables the button in both cases, so these refusals end without a window.
        case DustManager::BuyResult::NotEnoughDust:
        case DustManager::BuyResult::Locked:
            break;
    }
}

void DustShop::Update() {
    // Buttons and offers are paired by index, and the shorter list sets the end.
    for (std::size_t i = 0; i < buttons.size() && i < offers.size(); ++i)
        if (buttons[i])
            buttons[i]->interactable =
                Player::Dust >= offers[i].dustCost && Player::PlayerLevel >= offers[i].playerLevel;
}
