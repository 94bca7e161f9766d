// Game start and the top bar.
#include "session/scene_start_manager.h"

#include <string>

#include "engine/runtime.h"
#include "progression/get_player_stats.h"
#include "progression/player_main_reference.h"
#include "session/startup_hooks.h"
#include "state/currency_converter.h"
#include "state/first_location.h"
#include "state/player.h"
#include "ui/player_main_panel.h"

void SceneStartManager::StartLoad() {
    StartCoroutine(FirstStartLoad());
}

engine::Routine SceneStartManager::FirstStartLoad() {
    co_await engine::end_of_frame();
    // The profile screen covers the game while exploring already runs beneath it.
    if (CreatePlayerCanvas) engine::Runtime::Current().root().Instantiate(CreatePlayerCanvas);
    StartGame();
}

void SceneStartManager::StartGame() {
    if (!Player::CurrentWorldLocationLevel.has_value()) {
        Player::CurrentWorldLocationLevel = kFirstLocation;
        if (!Player::locationData->contains(kFirstLocation))
            (*Player::locationData)[kFirstLocation] = FirstLocation::RecordFromPlayer(100);
    }
    StartupHooks::Call(StartupHooks::selectCurrentLocation);
    StartCoroutine(Refresh());
    StartupHooks::Call(StartupHooks::refreshTreasureRewards);
    StartupHooks::Call(StartupHooks::startExplore);
}

engine::Routine SceneStartManager::Refresh() {
    co_await engine::end_of_frame();
    RefreshData();
}

void SceneStartManager::RefreshData() {
    if (!playerMainPanel) return;
    auto* p = playerMainPanel;
    if (p->Portrait && playerMainReference)
        p->Portrait->picture = playerMainReference->portraitDatabase.PictureOf(Player::PortraitID);
    if (p->PlayerNameLabel) p->PlayerNameLabel->SetText(Player::PlayerName.value_or(""));
    if (p->PlayerLevelLabel) p->PlayerLevelLabel->SetText(std::to_string(Player::PlayerLevel));
    if (p->PlayerGoldLabel) p->PlayerGoldLabel->SetText(std::to_string(Player::PlayerGold));
    if (p->PlayerSilverLabel) p->PlayerSilverLabel->SetText(std::to_string(Player::PlayerSilver));
    const int maxHealth = GetPlayerStats::GetPlayerMaxHealth();
    if (p->PlayerHealthLabel)
        p->PlayerHealthLabel->SetText(std::to_string(Player::CurrentHealth) + " / " +
                                      std::to_string(maxHealth));
    if (p->PlayerHealthBar)
        p->PlayerHealthBar->SetFill(
            maxHealth > 0 ? static_cast<float>(Player::CurrentHealth) / static_cast<float>(maxHealth) : 0.f);
    RefreshCurrentExp();
    RefreshCurrentGold();
    RefreshCurrentSilver();
    RefreshPlayerLevelExperience();
}

void SceneStartManager::RefreshCurrentExp() {
    if (playerMainPanel && playerMainPanel->PlayerExperienceLabel) {
        auto* l = playerMainPanel->PlayerExperienceLabel;
        l->SetTerm(Player::MaxUnlockedLevel < 500 ? "EXP_LABEL" : "EXP_WISDOM_LABEL");
        l->SetParameter("EXP",
                        CurrencyConverter::CurrencyToString(static_cast<double>(Player::PlayerCurrentExp)));
        l->SetParameter(
            "WISDOM", CurrencyConverter::CurrencyToString(static_cast<double>(Player::PlayerCurrentWisdom)));
    }
    StartupHooks::Call(StartupHooks::checkSkillCosts);
}

void SceneStartManager::RefreshCurrentGold() {
    if (playerMainPanel && playerMainPanel->PlayerGoldLabel)
        playerMainPanel->PlayerGoldLabel->SetText(std::to_string(Player::PlayerGold));
}

void SceneStartManager::RefreshCurrentSilver() {
    if (playerMainPanel && playerMainPanel->PlayerSilverLabel)
        playerMainPanel->PlayerSilverLabel->SetText(std::to_string(Player::PlayerSilver));
}

void SceneStartManager::RefreshPlayerLevelExperience() {
    if (!playerMainPanel) return;
    if (auto* l = playerMainPanel->PlayerCurrentLevelExperienceLabel)
        l->SetText(std::to_string(Player::PlayerCurrentLevelExp) + "/" +
                   std::to_string(Player::PlayerCurrentLevelEpxToLevelUp));
    if (auto* bar = playerMainPanel->PlayerCurrentLevelExperianceBar) {
        const auto need = Player::PlayerCurrentLevelEpxToLevelUp;
        bar->SetFill(need > 0 ? static_cast<float>(Player::PlayerCurrentLevelExp) / static_cast<float>(need)
                              : 0.f);
    }
}
