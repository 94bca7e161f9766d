// The elixir page: drink for an ad, the remaining time while the elixir runs.
#include "progression/elixir_manager.h"

#include <utility>

#include "engine/log.h"
#include "engine/runtime.h"
#include "monetisation/ad_manager.h"
#include "progression/boost_elixir_manager.h"
#include "state/player.h"

// Runs the elixir page, which offers the boost for a rewarded ad and shows the time left while it
// is active. OnEnable sets the button and label from Player::isBoostElixirActive, which may
// already be set when the page appears. Init requests the ad, and its reward leads to StartElixir,
// which hands the boost to BoostElixirManager before starting the countdown, as that loop ends at
// once when the flag is unset. The countdown only displays; CheckTimeUp clears the flag and offers
// the button again.
void ElixirManager::OnEnable() {
    if (Player::isBoostElixirActive) {
        if (DrinkButton) DrinkButton->interactable = false;
        if (elixirTimerLabel) elixirTimerLabel->node()->SetActive(true);
        StartTimer();
    } else if (elixirTimerLabel) {
        elixirTimerLabel->node()->SetActive(false);
    }
    ads = engine::Runtime::Current().FindObjectOfType<AdManager>();
}

void ElixirManager::Init() {
    if (Player::isBoostElixirActive) return;
    if (!ads) ads = engine::Runtime::Current().FindObjectOfType<AdManager>();
    if (!ads) {
        engine::Log::Warning("ElixirManager: no AdManager in the scene");
        return;
    }
    auto& rt = engine::Runtime::Current();
    auto* boost = rt.FindObjectOfType<BoostElixirManager>();
    // Asked for by the elixir, which lasts the run: a page closed while its ad ran still gets the
    // elixir it was watched for.
    AdManager::Reward reward;
    // Captures the boost manager and not this page: the page is looked up when the reward arrives,
    // so a pointer to a page that is gone is never used.
    reward.grant = [boost] {
        if (auto* page = engine::Runtime::Current().FindObjectOfType<ElixirManager>())
            page->StartElixir();
        else if (boost)
            boost->StartElixir();
    };
    ads->ShowRewardedAd(AdManager::AdType::ElixirBoost, "elixir",
                        boost ? static_cast<const engine::Component&>(*boost) : *this, std::move(reward));
}

void ElixirManager::StartElixir() {
    boostElixirManager = engine::Runtime::Current().FindObjectOfType<BoostElixirManager>();
    if (elixirTimerLabel) elixirTimerLabel->node()->SetActive(true);
    if (boostElixirManager)
        boostElixirManager->StartElixir();
    else
        engine::Log::Warning("ElixirManager: no BoostElixirManager in the scene");
    StartTimer();
    if (DrinkButton) DrinkButton->interactable = false;
}

void ElixirManager::StartTimer() {
    // Without this, a restart would leave two routines writing the same label.
    if (timer_) StopCoroutine(timer_);
    timer_ = StartCoroutine(ElixirTimer());
}

engine::Routine ElixirManager::ElixirTimer() {
    while (Player::isBoostElixirActive) {
        if (elixirTimerLabel)
            elixirTimerLabel->SetText(BoostElixirManager::RemainingText(BoostElixirManager::Remaining()));
        co_await engine::wait_seconds(1);
    }
    // The routine is over, so StartTimer must not try to stop it by its old id.
    timer_ = 0;
}

void ElixirManager::CheckTimeUp() {
    Player::isBoostElixirActive = false;
    if (DrinkButton) DrinkButton->interactable = true;
    if (elixirTimerLabel) elixirTimerLabel->node()->SetActive(false);
}
