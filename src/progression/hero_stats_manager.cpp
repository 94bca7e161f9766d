// Hero statistics view.
#include "progression/hero_stats_manager.h"

#include <string>

#include "engine/runtime.h"
#include "progression/player_main_reference.h"
#include "state/player.h"

void HeroStatsManager::Populate() {
    if (!playerMainReference && engine::Runtime::HasCurrent())
        playerMainReference = engine::Runtime::Current().FindObjectOfType<PlayerMainReference>();
    if (PlayerNameLabel) PlayerNameLabel->SetText(Player::PlayerName.value_or(""));
    if (Portrait && playerMainReference)
        Portrait->picture = playerMainReference->portraitDatabase.PictureOf(Player::PortraitID);
    if (LevelLabl) LevelLabl->SetText(std::to_string(Player::PlayerLevel));
    if (CurrentGold) CurrentGold->SetText(std::to_string(Player::PlayerGold));
    if (CurrentSilver) CurrentSilver->SetText(std::to_string(Player::PlayerSilver));
    // The base field, as the view has always shown it (not the maximum with item bonuses).
    if (PlayerHP) PlayerHP->SetText(std::to_string(Player::MaxHealth));
}
