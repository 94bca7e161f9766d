// A per-skill book entry: price by book level, a silver reading with its countdown, finish for an ad.
#include "progression/book.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "engine/clock.h"
#include "engine/date_time.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "monetisation/ad_manager.h"
#include "progression/book_view.h"
#include "progression/explorer_skill.h"
#include "state/currency_converter.h"
#include "state/player.h"
#include "state/wallet.h"

namespace {

// Where the countdown of a whole-second reading (and an ad's finish) leaves the time left.
constexpr float kCountdownEnd = -1.f;

// Start of the title under which a reading is saved; the ISO start time follows it. The closing
// separator keeps skill "A1" from matching an entry of "A10".
std::string ReadingPrefix(const std::string& skill) {
    return std::string(Book::kReadingTag) + "|" + skill + "|";
}

// Formats 125 as "02:05". Minutes are not wrapped into hours, so 6000 gives "100:00", and the -1
// at which a countdown ends shows as "00:00".
std::string MinutesSeconds(float t) {
    if (t < 0) t = 0;
    char buf[48];
    std::snprintf(buf, sizeof buf, "%02lld:%02lld", static_cast<long long>(std::floor(t / 60.f)),
                  static_cast<long long>(std::fmod(t, 60.f)));
    return buf;
}

}  // namespace

// Also guards the price list: while this is false, CurrentLevel is a valid index. With three
// prices, levels 0 to 2 can be read and 3 is done; a negative level counts as done too.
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

// The order matters. The configured time is kept before it is overwritten, and the book level is
// settled before the reading time is derived from it and before ResumeSavedReading compares it
// with the saved entry. A record with a lower level does not pull the skill's level down.
void Book::Start() {
    firstReadingTime_ = TimeToLevelUp;
    // The book level is kept in the skill's saved record too, so a restart does not lose it.
    if (ConnectSkill)
        if (auto* record = ConnectSkill->Record(); record && record->booklevel > ConnectSkill->BookLevel)
            ConnectSkill->BookLevel = record->booklevel;
    if (ConnectSkill) TimeToLevelUp = ReadingTimeAtLevel(ConnectSkill->BookLevel);
    Refresh();
    ResumeSavedReading();
}

// The lock depends on the skill's record, so it is checked every frame and follows a levelled
// skill without a Refresh; SetActive is called only on a change.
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
        // Hides the whole price box, the label's parent. A finished book has no price at its
        // level, so the list must not be indexed then.
        bookView->CostLabel->node()->parent()->SetActive(!done);
        if (!done)
            bookView->CostLabel->SetText(
                CurrencyConverter::CurrencyToString(SilverCostsOnLevel[CurrentLevel]));
    }
    if (bookView->LevelLabel)
        bookView->LevelLabel->SetParameter("LEVEL", CurrencyConverter::CurrencyToString(CurrentLevel));
    if (bookView->Lock) bookView->Lock->SetActive(isLocked());
    // While a reading runs, the label shows its countdown and the buttons are set for it; the
    // lines below would undo both.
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
    // The check above ensures that the price is covered, so the silver does not drop below zero.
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
    SaveReading();
}

// Runs through 0 and stops below it: a 10 second reading waits eleven times, from 10 down to -1,
// which is kCountdownEnd.
engine::Routine Book::Countdown() {
    while (CurrentTimeToLevelUp >= 0) {
        co_await engine::wait_seconds(1);
        CurrentTimeToLevelUp -= 1;
        ShowTime();
    }
    counter_ = 0;
    CompleteReading();
}

// The reading goes on while the ad is requested and shown. Only the reward's grant ends it early,
// so an ad that grants nothing changes nothing here.
void Book::FinishNow() {
    if (!reading_) return;
    auto* ads = engine::Runtime::Current().FindObjectOfType<AdManager>();
    if (!ads) {
        engine::Log::Warning("Book: no AdManager in the scene");
        return;
    }
    // This request's completion ends this book's reading, not the books panel's.
    AdManager::Reward reward;
    reward.grant = [this] { FinishWithAd(); };
    ads->ShowRewardedAd(AdManager::AdType::ReadBook, "rewardedVideo", *this, std::move(reward));
}

void Book::FinishWithAd() {
    // The countdown may have run out during the ad; without this check the book would gain a
    // second level.
    if (!reading_) return;
    if (counter_) StopCoroutine(counter_);
    counter_ = 0;
    // As if the countdown had run out.
    CurrentTimeToLevelUp = kCountdownEnd;
    CompleteReading();
}

void Book::ShowTime() {
    if (bookView && bookView->ReadingProgressLabel) {
        // The time is plain text, not a term. CompleteReading turns localisation on again before
        // Refresh sets the next term.
        bookView->ReadingProgressLabel->SetLocalize(false);
        bookView->ReadingProgressLabel->SetText(MinutesSeconds(CurrentTimeToLevelUp));
    }
}

// The shared end of a reading, by countdown, by ad or after time away. The flag must fall before
// Refresh, which otherwise skips the label and buttons. Without a skill the reading just ends and
// no level is gained.
void Book::CompleteReading() {
    reading_ = false;
    ForgetReading();
    if (!ConnectSkill) return;
    ConnectSkill->BookLevel = Wallet::Add(ConnectSkill->BookLevel, 1);
    if (auto* record = ConnectSkill->Record()) record->booklevel = ConnectSkill->BookLevel;
    // In float: a saved book level may sit anywhere in the int range.
    TimeToLevelUp =
        CurrentTimeToLevelUp + LevelUpTimeMultiplier * (static_cast<float>(ConnectSkill->BookLevel) * 10.f);
    if (bookView && bookView->ReadingProgressLabel) bookView->ReadingProgressLabel->SetLocalize(true);
    Refresh();
}

// Rebuilds after a restart the length that CompleteReading sets for whole-second readings. With a
// multiplier of 2, level 3 gives -1 + 2 * 30 = 59 seconds; level 0 keeps the configured time.
float Book::ReadingTimeAtLevel(int level) const {
    if (level <= 0) return firstReadingTime_;
    return kCountdownEnd + LevelUpTimeMultiplier * (static_cast<float>(level) * 10.f);
}

void Book::ResumeSavedReading() {
    if (!ConnectSkill || !Player::Quests) return;
    const std::string prefix = ReadingPrefix(ConnectSkill->SkillID);
    const auto found = std::find_if(
        Player::Quests->begin(), Player::Quests->end(),
        [&prefix](const Ref<Quest>& q) { return q && q->Title && q->Title->starts_with(prefix); });
    if (found == Player::Quests->end()) return;
    const Quest saved = **found;  // the list changes below
    const auto start = engine::DateTime::ParseIso(saved.Title->substr(prefix.size()));
    // A reading of another book level was left by a run that read this book since, and a broken
    // entry cannot be timed: either way the entry no longer describes this book.
    if (!start || saved.counter < 0 || saved.id != ConnectSkill->BookLevel || isFullyRead()) {
        engine::Log::Warning("Book: dropped a saved reading of " + ConnectSkill->SkillID +
                             " that does not match its book");
        ForgetReading();
        return;
    }
    // Time away counts. With a counter of 60, a start 45 seconds ago leaves 15; after 60 seconds 0
    // is left and one more tick runs; after 61 the reading completes at once.
    long long elapsed = (engine::LocalNow() - *start).ticks / engine::TimeSpan::TicksPerSecond;
    // A clock set back does not lengthen the reading beyond its own time.
    if (elapsed < 0) elapsed = 0;
    const long long left = static_cast<long long>(saved.counter) - elapsed;
    TimeToLevelUp = static_cast<float>(saved.counter);
    if (left < 0) {
        // Not the real negative rest: CompleteReading adds this value to the next reading's
        // length, so a long absence would shorten it.
        CurrentTimeToLevelUp = kCountdownEnd;
        CompleteReading();
        return;
    }
    CurrentTimeToLevelUp = static_cast<float>(left);
    reading_ = true;
    if (bookView) {
        if (bookView->LevelUpButton) bookView->LevelUpButton->interactable = false;
        if (bookView->FinishNowButton) bookView->FinishNowButton->node()->SetActive(true);
    }
    ShowTime();
    if (counter_) StopCoroutine(counter_);
    // The entry is not saved again: it keeps its first start time and full length, from which
    // another restart measures.
    counter_ = StartCoroutine(Countdown());
}

void Book::SaveReading() {
    if (!ConnectSkill) return;
    // Keeps one entry per skill, so a resume cannot find an older one first.
    ForgetReading();
    if (!Player::Quests) Player::Quests = NewList<Ref<Quest>>();
    auto q = std::make_shared<Quest>();
    // ResumeSavedReading accepts the entry only while the book is still at this level.
    q->id = CurrentLevel;
    q->Title = ReadingPrefix(ConnectSkill->SkillID) + engine::LocalNow().ToIsoString();
    // Stores the full length, not the rest, in whole seconds rounded up: 59.2 becomes 60. The
    // bounds keep the cast within the 32-bit range.
    q->counter = static_cast<std::int32_t>(
        std::clamp(std::ceil(static_cast<double>(TimeToLevelUp)), 0.0, 2147483647.0));
    Player::Quests->push_back(std::move(q));
}

void Book::ForgetReading() {
    if (!ConnectSkill || !Player::Quests) return;
    const std::string prefix = ReadingPrefix(ConnectSkill->SkillID);
    std::erase_if(*Player::Quests,
                  [&prefix](const Ref<Quest>& q) { return q && q->Title && q->Title->starts_with(prefix); });
}
