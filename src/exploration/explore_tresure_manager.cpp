// Treasure reward maxima and the opening of ad and item treasures.
#include "exploration/explore_tresure_manager.h"

#include "engine/log.h"
#include "engine/random.h"
#include "engine/runtime.h"
#include "exploration/drop_manager.h"
#include "exploration/explore_manager.h"
#include "state/player.h"

namespace {

// G + trunc(bonus% x G) in single precision, as the orb bonus has always been applied.
std::int32_t WithBonus(int max, float bonusPercent) {
    // A maximum of 15 with a bonus of 10 gives 15 + trunc(1.5) = 16; a bonus worth less than one
    // whole unit adds nothing.
    return max + static_cast<std::int32_t>(bonusPercent / 100.0f * static_cast<float>(max));
}

}  // namespace

void ExploreTresureManager::Start() {
    Wire();
}

void ExploreTresureManager::Wire() {
    // Without a running runtime the pointers stay as they are. The methods that need them call
    // Wire again, so a component that appears later is still found.
    if (!engine::Runtime::HasCurrent()) return;
    auto& rt = engine::Runtime::Current();
    if (!explore) explore = rt.FindObjectOfType<ExploreManager>();
    if (!dropManager) dropManager = rt.FindObjectOfType<DropManager>();
}

void ExploreTresureManager::RefreshRewards() {
    Wire();
    if (const ExplorerLevelData* level = explore ? explore->CurrentData() : nullptr) {
        CurrentMaxGoldReward = WithBonus(level->MaxGoldTresure, Player::OrbRewardFromChestBonus);
        CurrentMaxSilverReward = WithBonus(level->MaxSilverTresure, Player::OrbRewardFromChestBonus);
    } else {
        CurrentMaxGoldReward = 10;
        CurrentMaxSilverReward = 100;
    }
}

void ExploreTresureManager::LoadData() {
    Wire();
    // Unlike RefreshRewards, which falls back to 10 and 100, the maxima keep their last values
    // when there is no level.
    if (!explore || !explore->CurrentData()) return;
    CurrentMaxGoldReward = explore->CurrentData()->MaxGoldTresure;
    CurrentMaxSilverReward = explore->CurrentData()->MaxSilverTresure;
}

engine::Node* ExploreTresureManager::ShowPopup(const engine::Template& popup) {
    Wire();
    // Leaves before the treasure flag is set, so exploring is not marked as having a treasure open
    // when no popup exists to close it.
    if (!Parent || !popup) {
        engine::Log::Warning("ExploreTresureManager: no treasure popup in the scene");
        return nullptr;
    }
    engine::Node* node = Parent->Instantiate(popup);
    if (explore) explore->SetTreasureOpen(true);
    return node;
}

void ExploreTresureManager::OpenTresure() {
    ShowPopup(ExploreTresurePopUpTemplate);
}

void ExploreTresureManager::OpenItemTresure() {
    Wire();
    if (Player::FreeStarterChest >= 1) {
        DropCommon();
        Player::FreeStarterChest -= 1;
        return;
    }
    // The roll is 0 to 99: the 64 values from 36 up drop a common item, the 36 values from 0 to 35
    // show the popup.
    if (engine::Random::Range(0, 100) > 35) {
        DropCommon();
        return;
    }
    ShowPopup(ItemExploreTresure);
}

void ExploreTresureManager::DropCommon() {
    if (dropManager)
        dropManager->GetItemFromChest(Item::Rarity::Common);
    else
        engine::Log::Warning("ExploreTresureManager: no DropManager in the scene; no item dropped");
}

void ExploreTresureManager::CloseWithout() {
    Wire();
    // Takes back the flag ShowPopup set.
    if (explore) explore->SetTreasureOpen(false);
}
