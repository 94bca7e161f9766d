// A per-skill book entry: price by book level, a silver reading with its countdown, finish for an ad.
#include "progression/book.h"

#include <cmath>
#include <cstdint>
#include <cstdio>

#include "engine/log.h"
#include "engine/runtime.h"
#include "monetisation/ad_manager.h"
#include "progression/book_view.h"
#include "progression/explorer_skill.h"
#include "state/currency_converter.h"
#include "state/player.h"
#include "state/scene_start_manager.h"

namespace {

std::string MinutesSeconds(float t) {
    if (t < 0) t = 0;
    char buf[48];
    std::snprintf(buf, sizeof buf, "%02lld:%02lld", static_cast<long long>(std::floor(t / 60.f)),
                  static_cast<long long>(std::fmod(t, 60.f)));
    return buf;
}

}  // namespace

bool Book::isFullyRead() const {
    return CurrentLevel < 0 || static_cast<std::size_t>(CurrentLevel) >= SilverCostsOnLevel.size();
}

bool Book::isLocked() const {
    if (!ConnectSkill) return true;
    const auto* record = ConnectSkill->Record();
    // The skill's price is still its base price: it has not been levelled.
    return !record || record->currentCost ==
                          static_cast<std::int64_t>(static_cast<std::int32_t>(ConnectSkill->BaseCost));
}

void Book::OnEnable() {
    Refresh();
}

void Book::Start() {
    // The book level is kept in the skill's saved record too, so a restart does not lose it.
    if (ConnectSkill)
        if (auto* record = ConnectSkill->Record(); record && record->booklevel > ConnectSkill->BookLevel)
            ConnectSkill->BookLevel = record->booklevel;
    Refresh();
}

void Book::Update() {
    if (bookView && bookView->Lock) {
        const bool locked = isLocked();
        if (bookView->Lock->activeSelf() != locked) bookView->Lock->SetActive(locked);
    }
}

void Book::Refresh() {
    if (ConnectSkill) CurrentLevel = ConnectSkill->BookLevel;
    if (!bookView) return;
    const bool done = isFullyRead();
    if (bookView->CostLabel) {
        bookView->CostLabel->node()->parent()->SetActive(!done);
        if (!done)
            bookView->CostLabel->SetText(
                CurrencyConverter::CurrencyToString(SilverCostsOnLevel[CurrentLevel]));
    }
    if (bookView->LevelLabel) bookView->LevelLabel->SetParameter("LEVEL", std::to_string(CurrentLevel));
    if (bookView->Lock) bookView->Lock->SetActive(isLocked());
    if (reading_) return;
    if (bookView->ReadingProgressLabel)
        bookView->ReadingProgressLabel->SetTerm(done ? "SKILL_BOOK_FULLY_READ" : "SKILL_BOOK_READ");
    if (bookView->LevelUpButton) bookView->LevelUpButton->interactable = !done;
    if (bookView->FinishNowButton) bookView->FinishNowButton->node()->SetActive(false);
}

void Book::LevelUp() {
    if (reading_ || isFullyRead() || isLocked()) return;
    const double price = SilverCostsOnLevel[static_cast<std::size_t>(CurrentLevel)];
    if (price > Player::PlayerSilver) {
        engine::Log::Debug("Masz za mało kasy");
        return;
    }
    Player::PlayerSilver -= static_cast<std::int32_t>(price);
    CurrentTimeToLevelUp = TimeToLevelUp;
    reading_ = true;
    if (bookView) {
        if (bookView->LevelUpButton) bookView->LevelUpButton->interactable = false;
        if (bookView->FinishNowButton) bookView->FinishNowButton->node()->SetActive(true);
    }
    ShowTime();
    if (counter_) StopCoroutine(counter_);
    counter_ = StartCoroutine(Countdown());
    if (auto* top = engine::Runtime::Current().FindObjectOfType<SceneStartManager>())
        top->RefreshCurrentSilver();
}

engine::Routine Book::Countdown() {
    while (CurrentTimeToLevelUp >= 0) {
        co_await engine::wait_seconds(1);
        CurrentTimeToLevelUp -= 1;
        ShowTime();
    }
    counter_ = 0;
    CompleteReading();
}

void Book::FinishNow() {
    if (!reading_) return;
    auto* ads = engine::Runtime::Current().FindObjectOfType<AdManager>();
    if (!ads) {
        engine::Log::Warning("Book: no AdManager in the scene");
        return;
    }
    // This request's completion ends this book's reading, not the books panel's.
    ads->slots.readBook = [this] { FinishWithAd(); };
    ads->adType = AdManager::AdType::ReadBook;
    ads->ShowRewardedAd("rewardedVideo");
}

void Book::FinishWithAd() {
    if (!reading_) return;
    if (counter_) StopCoroutine(counter_);
    counter_ = 0;
    // As if the countdown had run out.
    CurrentTimeToLevelUp = -1;
    CompleteReading();
}

void Book::ShowTime() {
    if (bookView && bookView->ReadingProgressLabel) {
        bookView->ReadingProgressLabel->SetLocalize(false);
        bookView->ReadingProgressLabel->SetText(MinutesSeconds(CurrentTimeToLevelUp));
    }
}

void Book::CompleteReading() {
    reading_ = false;
    if (!ConnectSkill) return;
    ConnectSkill->BookLevel += 1;
    if (auto* record = ConnectSkill->Record()) record->booklevel = ConnectSkill->BookLevel;
    TimeToLevelUp =
        CurrentTimeToLevelUp + LevelUpTimeMultiplier * static_cast<float>(ConnectSkill->BookLevel * 10);
    if (bookView && bookView->ReadingProgressLabel) bookView->ReadingProgressLabel->SetLocalize(true);
    Refresh();
}
