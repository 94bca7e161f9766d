// The experience elixir: start, resume after a restart, one payment a second, end after an hour.
#include "progression/boost_elixir_manager.h"

#include <cstdio>

#include "engine/clock.h"
#include "engine/runtime.h"
#include "progression/elixir_manager.h"
#include "progression/get_player_stats.h"
#include "progression/progression_exploration.h"
#include "state/player.h"
#include "state/wallet.h"

namespace {

constexpr double kElixirHours = 1.0;

}  // namespace

engine::TimeSpan BoostElixirManager::Remaining() {
    return Player::boostElixirEndTime - engine::LocalNow();
}

std::string BoostElixirManager::RemainingText(engine::TimeSpan remaining) {
    if (remaining.ticks < 0) remaining.ticks = 0;
    char buf[48];
    // Hours past a day stay in the hours part, so a long time still reads right.
    const long long hours = remaining.ticks / engine::TimeSpan::TicksPerHour;
    std::snprintf(buf, sizeof buf, "%02lld:%02d:%02d", hours, remaining.Minutes(), remaining.Seconds());
    return buf;
}

void BoostElixirManager::StartElixir() {
    Player::boostElixirEndTime = engine::LocalNow().AddHours(kElixirHours);
    Player::isBoostElixirActive = true;
    // One countdown only, or the payments would double.
    StopAllCoroutines();
    StartCoroutine(ElixirTimer());
    ShowLabel(true);
}

void BoostElixirManager::AddExpAfter() {
    if (!explore) explore = engine::Runtime::Current().FindObjectOfType<ProgressionExploration>();
    if (Player::isBoostElixirActive) CheckTimeUp();
}

void BoostElixirManager::CheckTimeUp() {
    if (Player::isBoostElixirActive && Player::boostElixirEndTime > engine::LocalNow()) {
        StopAllCoroutines();
        StartCoroutine(ElixirTimer());
        ShowLabel(true);
    } else {
        // Nothing is paid for the time the game was closed.
        EndElixir();
    }
}

engine::Routine BoostElixirManager::ElixirTimer() {
    while (Player::isBoostElixirActive) {
        const engine::TimeSpan remaining = Remaining();
        if (elixirTimerLabel) elixirTimerLabel->SetText(RemainingText(remaining));
        co_await engine::wait_seconds(1);
        if (elixirTimerLabel) elixirTimerLabel->SetText(RemainingText(remaining));
        AddExpFromElixir();
        // Over once the end had passed by a whole second when it was measured.
        if (Player::isBoostElixirActive && remaining.Hours() <= 0 && remaining.Minutes() <= 0 &&
            remaining.Seconds() < 0) {
            EndElixir();
            co_return;
        }
    }
}

void BoostElixirManager::AddExpFromElixir() {
    const int amount = GetPlayerStats::GetPlayerExpOnClick();
    if (!explore) explore = engine::Runtime::Current().FindObjectOfType<ProgressionExploration>();
    const std::string* explored = explore ? explore->ExploredLocationName() : nullptr;
    if (explored && Player::locationData) {
        if (auto* loc = Player::locationData->find(*explored); loc && *loc)
            (*loc)->currentPoints = Wallet::AddLong((*loc)->currentPoints, amount);
    }
    Player::PlayerCurrentExp = Wallet::AddLong(Player::PlayerCurrentExp, amount);
}

void BoostElixirManager::ShowLabel(bool shown) {
    if (elixirTimerParent)
        elixirTimerParent->SetActive(shown);
    else if (elixirTimerLabel)
        elixirTimerLabel->node()->SetActive(shown);
}

void BoostElixirManager::EndElixir() {
    Player::isBoostElixirActive = false;
    ShowLabel(false);
    if (auto* page = Page()) page->CheckTimeUp();
}

ElixirManager* BoostElixirManager::Page() {
    // The page lives in a popup window that comes and goes.
    elixirPage = engine::Runtime::Current().FindObjectOfType<ElixirManager>();
    return elixirPage;
}
