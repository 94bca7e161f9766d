// Hero statistics view.
#include "progression/hero_stats_manager.h"

#include <string>

#include "engine/runtime.h"
#include "progression/player_main_reference.h"
#include "state/currency_converter.h"
#include "state/player.h"

// Copies the hero's state from Player into the labels and the portrait, and writes nothing back.
// Each widget is checked on its own, so a view that leaves some unset still fills the rest.
void HeroStatsManager::Populate() {
    // Looked up once and kept; while none is found, each call searches again and the portrait is
    // left as it was.
    if (!playerMainReference && engine::Runtime::HasCurrent())
        playerMainReference = engine::Runtime::Current().FindObjectOfType<PlayerMainReference>();
    if (PlayerNameLabel) PlayerNameLabel->SetText(Player::PlayerName.value_or(""));
    if (Portrait && playerMainReference)
        Portrait->picture = playerMainReference->portraitDatabase.PictureOf(Player::PortraitID);
    if (LevelLabl) LevelLabl->SetText(CurrencyConverter::CurrencyToString(Player::PlayerLevel));
    if (CurrentGold) CurrentGold->SetText(CurrencyConverter::CurrencyToString(Player::PlayerGold));
    if (CurrentSilver) CurrentSilver->SetText(CurrencyConverter::CurrencyToString(Player::PlayerSilver));
    // The base field, as the view has always shown it (not the maximum with item bonuses).
    if (PlayerHP) PlayerHP->SetText(CurrencyConverter::CurrencyToString(Player::MaxHealth));
}
