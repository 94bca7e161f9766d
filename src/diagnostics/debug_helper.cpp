/*
 * The handlers mostly change the static Player state, passing amounts through Wallet, and then let
 * a linked manager bring itself up to date. The orb, explore and progress pointers may be null:
 * the refresh is then skipped, and handlers that need the explore manager do nothing. Fights go
 * through that manager, the leaderboard through the platform's services, and sign-in and scores
 * through GameHooks.
 */
#include "diagnostics/debug_helper.h"

#include <cstdint>

#include "engine/platform.h"
#include "exploration/current_progress_manager.h"
#include "exploration/explore_manager.h"
#include "progression/orb_manager.h"
#include "state/player.h"
#include "state/wallet.h"
#include "ui/game_hooks.h"

namespace {

constexpr const char* kCrystals[] = {"Frylite", "Inum", "Uldar", "Errote"};

}  // namespace

void DebugHelper::AddCrystals() {
    if (!Player::CrystalsData) Player::CrystalsData = NewDict<Ref<CrystalData>>();
    for (const char* name : kCrystals) {
        // Indexing adds an empty entry for a name not yet in the dictionary, so the record is
        // created and named before it is used.
        auto& crystal = (*Player::CrystalsData)[name];
        if (!crystal) {
            crystal = std::make_shared<CrystalData>();
            crystal->NameKey = std::string(name);
        }
        // Sets the amount instead of adding to it: a second press leaves 1000, and a larger amount
        // drops to 1000.
        crystal->collected = 1000;
    }
}

void DebugHelper::AddOrb() {
    Player::OrbCurrentProgress = Wallet::Add(Player::OrbCurrentProgress, 1);
    if (orb) orb->Refresh();
}

void DebugHelper::TrainingLevelUp() {
    Player::FameLevel = Wallet::Add(Player::FameLevel, 1);
}

void DebugHelper::AddSIlver() {
    Player::PlayerSilver = Wallet::Add(Player::PlayerSilver, 100000000);
}

void DebugHelper::AddExp() {
    Player::PlayerCurrentExp = Wallet::AddLong(Player::PlayerCurrentExp, 100000000000LL);
}

void DebugHelper::AddLocationExp() {
    if (!explore || !explore->CurrentLocation() || !Player::locationData) return;
    // A location without saved data gets an empty entry here, filled with a fresh record below.
    auto& record = (*Player::locationData)[explore->CurrentLocation()->LocationName];
    if (!record) record = std::make_shared<LocationSaveData>();
    record->currentPoints = Wallet::AddLong(record->currentPoints, 100000000000000000LL);
    // Comes after the points are stored, so the manager works with the raised total.
    if (progress) progress->LoadNextLocation();
}

void DebugHelper::AddGold() {
    Player::PlayerGold = Wallet::Add(Player::PlayerGold, 10000);
}

void DebugHelper::DealDamage() {
    Player::CurrentHealth = Wallet::Add(Player::CurrentHealth, -5);
}

void DebugHelper::StartFight() {
    if (!explore) return;
    // StepAction takes no argument, so the kind of step has to be set before it runs.
    explore->SetStepType(ExploreManager::StepType::Fight);
    explore->StepAction();
}

void DebugHelper::ShowLeaderboard() {
    // An empty identifier asks the platform for all of its leaderboards.
    if (const auto& services = engine::Platform::Instance().gameServices) services->ShowLeaderboard("");
}

void DebugHelper::LoginSocial() {
    GameHooks::Call(&GameHooks::platformSignIn);
}

void DebugHelper::GPGActivate() {
    GameHooks::Call(&GameHooks::platformSignIn);
}

void DebugHelper::AddMonsterKills() {
    Player::MonstersKilled = Wallet::Add(Player::MonstersKilled, 1000);
}

void DebugHelper::AddExpToCurrentLoc() {
    Player::CurrentLevel = Wallet::Add(Player::CurrentLevel, 1);
    Player::MaxUnlockedLevel = Wallet::Add(Player::MaxUnlockedLevel, 1);
    // Progress made in the old level does not carry over to the new one.
    Player::CurrentLevelProgress = 0;
    const std::int64_t need =
        CurrentProgressManager::GetCurrentLevelExpToLevelUpLocation(Player::CurrentLevel);
    // The limit is taken from the level just raised, so the increment above must come first; a
    // need of 500 gives a limit of 499.
    Player::CurrentLevelProgressLimit = Wallet::AddLong(need, -1);
    if (progress) progress->LoadLoc();
}

void DebugHelper::AddCartPoints() {
    Player::ThisAscensionCartographyIncome =
        Wallet::AddLong(Player::ThisAscensionCartographyIncome, Player::MaxThisAscensionCartographyIncome);
}

void DebugHelper::AddBestPlayerPoints() {
    GameHooks::Call(&GameHooks::submitScore, 10, std::string("Best Players"));
}
