// A world-map card: filling it, travelling and the location's leaderboard.
#include "exploration/world_location_prefab.h"

#include <algorithm>

#include "engine/platform.h"
#include "engine/runtime.h"
#include "exploration/current_progress_manager.h"
#include "exploration/explore_manager.h"
#include "state/currency_converter.h"
#include "state/player.h"

void WorldLocationPrefab::Wire() {
    if (!engine::Runtime::HasCurrent()) return;
    auto& rt = engine::Runtime::Current();
    if (!manager) manager = rt.FindObjectOfType<ExploreManager>();
    if (!progressManager) progressManager = rt.FindObjectOfType<CurrentProgressManager>();
}

void WorldLocationPrefab::OnShow() {
    Wire();
    if (!thisLocation) return;
    if (LocationName) {
        LocationName->SetLocalize(false);
        LocationName->SetText(thisLocation->LocationName);
    }
    setCrystalToFind();

    // A location listed for the first time gets its record here. Past its designed levels a land
    // repeats its last one, so the highest level is shown on its own, numbered as the exploration
    // screen numbers it, not as a share of the designed levels.
    const LocationSaveData& record = CurrentProgressManager::RecordOf(*thisLocation);
    if (progressLabel) {
        progressLabel->SetParameter(
            "MAX", CurrencyConverter::CurrencyToString(thisLocation->ExloperDevelData.size()));
        progressLabel->SetParameter("CURRENT",
                                    CurrencyConverter::CurrencyToString(record.maxUnlockedLocation));
    }

    if (Player::PlayerLevel < thisLocation->playerLevelToUnlock) {
        if (exploreButton) exploreButton->interactable = false;
        if (lockParent) lockParent->Show();
        if (unlockLevelParam)
            unlockLevelParam->SetParameter(
                "LEVEL", CurrencyConverter::CurrencyToString(thisLocation->playerLevelToUnlock));
        return;
    }
    if (lockParent) lockParent->Hide();
    if (manager && manager->CurrentLocation() && exploreButton)
        exploreButton->interactable = manager->CurrentLocation()->LocationName != thisLocation->LocationName;
}

void WorldLocationPrefab::setCrystalToFind() {
    if (crystalIcon && thisLocation) crystalIcon->picture = thisLocation->crystalIcon;
}

void WorldLocationPrefab::GoToLocation() {
    Wire();
    if (!manager || !thisLocation || thisLocation->ExloperDevelData.empty()) return;
    // The same record the map makes, on the first level: a record that starts above its highest
    // unlocked level could never unlock anything.
    const LocationSaveData& record = CurrentProgressManager::RecordOf(*thisLocation);
    const int last = static_cast<int>(thisLocation->ExloperDevelData.size()) - 1;
    const ExplorerLevelData& level =
        thisLocation->ExloperDevelData[static_cast<std::size_t>(std::clamp(record.currentLocation, 0, last))];
    manager->TravelTo(*thisLocation, level);
    Player::CurrentWorldLocationLevel = thisLocation->LocationName;
    // The progress row still shows the land left behind: its points, bar and lit arrow.
    if (progressManager) progressManager->ShowLocation();
}

void WorldLocationPrefab::showLeaderboard() {
    if (!thisLocation) return;
    if (auto& services = engine::Platform::Instance().gameServices)
        services->ShowLeaderboard(thisLocation->leaderboardData);
}
