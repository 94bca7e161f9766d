// The books panel: start, countdown, gold and ad skips, claim, and a reading resumed after a restart.
#include "progression/book_parent.h"

#include <cmath>
#include <cstdio>

#include "engine/clock.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "monetisation/ad_manager.h"
#include "state/currency_converter.h"
#include "state/player.h"
#include "ui/pop_up_manager.h"

namespace {

// An ad takes half an hour off a reading.
constexpr float kAdSkipSeconds = 1800.f;
// One gold buys 30 seconds of reading.
constexpr float kSecondsPerGold = 30.f;

// Pads to two digits but never cuts: 5 gives "05" and 125 gives "125", so long readings can show
// their minutes in full.
std::string TwoDigits(long long v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02lld", v);
    return buf;
}

// A widget that was not connected is null and is passed over, so callers need no checks of their
// own.
void SetShown(engine::Node* n, bool shown) {
    if (n) n->SetActive(shown);
}
void SetShown(engine::Component* c, bool shown) {
    if (c) SetShown(c->node(), shown);
}

// Creates the record on first use, so callers can change the reference without a null check, and
// what they change is the player's own state.
BookSaveData& Reading() {
    if (!Player::CurrentBookData) Player::CurrentBookData = std::make_shared<BookSaveData>();
    return *Player::CurrentBookData;
}

}  // namespace

// The negative check comes before the cast, since a negative index would turn into a huge unsigned
// one. Callers must handle null, which also stands for an empty list.
const BookData* BookParent::CurrentBook() const {
    const int id = Player::CurrentBookID;
    if (id < 0 || static_cast<std::size_t>(id) >= data.Books.size()) return nullptr;
    return &data.Books[static_cast<std::size_t>(id)];
}

// The bonus is a percentage taken off: 600 seconds with a bonus of 20 gives 600 + 600 * -0.2 =
// 480.
float BookParent::ReadingTime() const {
    const BookData* book = CurrentBook();
    if (!book) return 0;
    return book->TimeInSec + book->TimeInSec * (Player::OrbBookReadTimeBonus / -100.f);
}

// With three books, indices 0 and 1 are offered and 2 is not. The index is raised by 1 rather than
// the size lowered, because an unsigned size of 0 would wrap around.
bool BookParent::isOffered() const {
    return Player::CurrentBookID >= 0 &&
           static_cast<std::size_t>(Player::CurrentBookID) + 1 < data.Books.size();
}

// Sorts the saved flags into three states: running, finished but unclaimed, and idle. OnShow comes
// first in each, and the buttons are set after it.
void BookParent::Start() {
    BookSaveData& r = Reading();
    if (r.isStart && !r.isFinished) {
        const auto span = engine::LocalNow() - r.StartTime;
        long long elapsed = span.ticks / engine::TimeSpan::TicksPerSecond;
        // A clock set back does not lengthen the reading beyond its own time.
        if (elapsed < 0) elapsed = 0;
        // A 600 second reading begun 250 seconds ago has 350 left; begun 700 seconds ago it gives
        // -100 and goes straight to the claim.
        currentTime = r.TimeInSec - static_cast<float>(elapsed);
        if (currentTime >= 0) {
            OnShow();
            RefreshTimer(currentTime);
            SetShown(ClaimButton, false);
            SetShown(StartButton, false);
            SetShown(SkipButtons, true);
            if (CostLabel)
                CostLabel->SetParameter("COST", CurrencyConverter::CurrencyToString(SetSkipGoldCost()));
            ChooseAdLabel();
            StartCounter();
        } else {
            // The flags and the time change before OnShow, which reads them to draw an empty bar
            // and a zero timer.
            r.isStart = false;
            r.isFinished = true;
            currentTime = 0;
            OnShow();
            ShowClaim();
        }
    } else if (r.isFinished) {
        OnShow();
        ShowClaim();
    } else {
        OnShow();
        ShowIdle();
    }
}

void BookParent::Update() {
    if (const BookData* book = CurrentBook(); book && StartButton)
        StartButton->interactable = book->Cost < Player::PlayerSilver;
}

// Redraws the card from the saved state without touching the start, skip and claim buttons'
// visibility. The all-read text replaces the card only when nothing is running or waiting to be
// claimed.
void BookParent::OnShow() {
    const BookData* book = CurrentBook();
    const BookSaveData& r = Reading();
    const bool idleAndDone = !r.isStart && !r.isFinished && !isOffered();
    SetShown(BookCard, book && !idleAndDone);
    SetShown(AllReadText, !book || idleAndDone);
    if (currentBonusLabel)
        currentBonusLabel->SetParameter("BONUS",
                                        CurrencyConverter::CurrencyToString(Player::ExpPermanentBonus));
    // The bonus label and the all-read text above are still refreshed when there is no book; the
    // rest needs its data.
    if (!book) return;
    if (bookTitle) bookTitle->SetTerm(book->NameKey.value_or(""));
    if (bonusValue)
        bonusValue->SetParameter("BONUS", "+" + CurrencyConverter::CurrencyToString(book->ExpBonus));
    if (Cost) Cost->SetParameter("COST", CurrencyConverter::CurrencyToString(book->Cost));
    // A running reading keeps showing what is left rather than the book's whole time.
    RefreshTimer(r.isStart ? currentTime : (r.isFinished ? 0.f : ReadingTime()));
    // The bar shows what is left, not what is done: 300 of 600 seconds gives 0.5, idle is full and
    // finished is empty.
    if (ProgressBar)
        ProgressBar->SetFill(r.isStart && r.TimeInSec > 0 ? currentTime / r.TimeInSec
                                                          : (r.isFinished ? 0.f : 1.f));
    if (BookImage) BookImage->picture = book->Icon;
    if (StartButton) StartButton->interactable = book->Cost < Player::PlayerSilver;
}

void BookParent::StartRead() {
    const BookData* book = CurrentBook();
    BookSaveData& r = Reading();
    // Only an idle book that is offered can be started, whatever invoked the button.
    if (!book || r.isStart || r.isFinished || !isOffered()) return;
    if (Player::PlayerSilver < book->Cost) return;
    Player::PlayerSilver -= book->Cost;
    // Must be set before ChangeButtons, which works out the gold price and the ad text from the
    // time left.
    currentTime = ReadingTime();
    r.isStart = true;
    r.StartTime = engine::LocalNow();
    // The length is saved with the orb bonus already applied, so a bonus gained later does not
    // alter a reading under way.
    r.TimeInSec = currentTime;
    ChangeButtons();
    if (ProgressBar) ProgressBar->SetFill(1.f);
    RefreshTimer(currentTime);
    StartCounter();
}

void BookParent::ChangeButtons() {
    SetShown(StartButton, false);
    SetShown(ClaimButton, false);
    SetShown(SkipButtons, true);
    if (CostLabel) CostLabel->SetParameter("COST", CurrencyConverter::CurrencyToString(SetSkipGoldCost()));
    ChooseAdLabel();
}

void BookParent::ChooseAdLabel() {
    if (AdLabel)
        AdLabel->SetTerm(currentTime > kAdSkipSeconds ? "BUTTON_FASTER_30_ADS" : "BUTTON_FASTER_ADS");
}

// Two counters on the same time would each take a second off per tick, so the old one is stopped
// first.
void BookParent::StartCounter() {
    if (counter_) StopCoroutine(counter_);
    counter_ = StartCoroutine(ReadCounter());
}

// The loop still runs at 0, so a 2 second reading ticks to 1, 0 and -1 before it finishes;
// RefreshTimer shows the -1 as zero.
engine::Routine BookParent::ReadCounter() {
    while (currentTime >= 0 && !Reading().isFinished) {
        co_await engine::wait_seconds(1);
        const float whole = Reading().TimeInSec;
        if (ProgressBar) ProgressBar->SetFill(whole > 0 ? currentTime / whole : 0.f);
        currentTime -= 1;
        RefreshTimer(currentTime);
    }
    // Cleared before FinishReading, which would otherwise stop the very coroutine that is calling
    // it.
    counter_ = 0;
    // A skip has already finished it.
    if (currentTime <= 0 && !Reading().isFinished) FinishReading();
}

// Minutes are not split into hours: 125 seconds reads 02 and 05, 7200 reads 120 and 00.
void BookParent::RefreshTimer(float CurrentTimeToLevelUp) {
    if (!Time) return;
    const float t = CurrentTimeToLevelUp < 0 ? 0.f : CurrentTimeToLevelUp;
    Time->SetParameter("MINUTES", TwoDigits(static_cast<long long>(std::floor(t / 60.f))));
    Time->SetParameter("SEC", TwoDigits(static_cast<long long>(std::fmod(t, 60.f))));
}

// Only computes the price; nothing is stored. The cast drops the fraction, so 100 seconds cost 3
// gold and anything under 30 costs 0.
int BookParent::SetSkipGoldCost() const {
    return static_cast<int>(currentTime / kSecondsPerGold);
}

void BookParent::Skip() {
    if (!Reading().isStart) return;
    // Worked out anew at the press, from the time left at that moment. FinishReading then clears
    // isStart, so a second press charges nothing.
    const int price = SetSkipGoldCost();
    if (Player::PlayerGold < price) {
        PopUpManager::ShowNotEnoughGold();
        return;
    }
    Player::PlayerGold -= price;
    FinishReading();
}

void BookParent::SkipWithAd() {
    if (!Reading().isStart) return;
    auto* ads = engine::Runtime::Current().FindObjectOfType<AdManager>();
    if (!ads) {
        // Without an ad manager the reading simply goes on.
        engine::Log::Warning("BookParent: no AdManager in the scene");
        return;
    }
    AdManager::Reward reward;
    reward.grant = [this] { AdSkip(); };
    ads->ShowRewardedAd(AdManager::AdType::ReadBook, "rewardedVideo", *this, std::move(reward));
}

void BookParent::AdSkip() {
    // An ad that ends after the reading was already over (or claimed) gives no free book.
    if (!Reading().isStart) return;
    // With 2000 seconds left 200 remain; with 1200 left the reading finishes at once. Exactly 1800
    // leaves 0, and the countdown ends it on its next tick.
    if (currentTime >= kAdSkipSeconds) {
        currentTime -= kAdSkipSeconds;
        if (CostLabel)
            CostLabel->SetParameter("COST", CurrencyConverter::CurrencyToString(SetSkipGoldCost()));
        RefreshTimer(currentTime);
    } else {
        FinishReading();
    }
}

// Common end for the countdown, the gold skip and the ad. It grants no bonus: that waits for
// ClaimReward, and the isFinished flag keeps the claim available until then.
void BookParent::FinishReading() {
    BookSaveData& r = Reading();
    r.isStart = false;
    r.isFinished = true;
    currentTime = 0;
    if (counter_) StopCoroutine(counter_);
    counter_ = 0;
    if (Time) {
        Time->SetParameter("MINUTES", "0");
        Time->SetParameter("SEC", "0");
    }
    if (ProgressBar) ProgressBar->SetFill(0);
    ShowClaim();
}

void BookParent::ShowClaim() {
    SetShown(SkipButtons, false);
    SetShown(StartButton, false);
    SetShown(ClaimButton, true);
}

void BookParent::ShowIdle() {
    SetShown(SkipButtons, false);
    SetShown(ClaimButton, false);
    SetShown(StartButton, isOffered());
}

void BookParent::ClaimReward() {
    const BookData* book = CurrentBook();
    BookSaveData& r = Reading();
    // Only a finished reading pays, and only once.
    if (!book || !r.isFinished) return;
    Player::ExpPermanentBonus += book->ExpBonus;
    // The index moves only after the bonus was taken from the old book. The flags are cleared
    // before OnShow, so the next book is drawn as idle, or the all-read text appears if it is not
    // offered.
    Player::CurrentBookID += 1;
    SetShown(ClaimButton, false);
    r.isStart = false;
    r.isFinished = false;
    currentTime = 0;
    if (isOffered()) SetShown(StartButton, true);
    OnShow();
}
