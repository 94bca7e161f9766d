// Popup window contents and the daily reward.
#include "ui/universal_popup.h"

#include <cstdio>
#include <string>

#include "engine/clock.h"
#include "engine/date_time.h"
#include "engine/platform.h"
#include "state/currency_converter.h"
#include "state/internet_checker.h"
#include "state/player.h"
#include "state/wallet.h"
#include "ui/game_hooks.h"

namespace {

// These two helpers accept null, so a window built without some panel or button still works with
// the rest.
void setActive(engine::Node* n, bool on) {
    if (n) n->SetActive(on);
}

void setClickable(engine::Button* b, bool on) {
    if (b) b->interactable = on;
}

// The last tick before the next midnight, so the result still has today's date. The daily reward
// compares dates and depends on that.
engine::DateTime endOfToday(const engine::DateTime& now) {
    const auto today = now.Date();
    return engine::DateTime{today.ticks + engine::TimeSpan::TicksPerDay - 1, today.kind};
}

}  // namespace

// Leaves at most one of the five panels on. A null argument matches no existing panel and so turns
// them all off.
void UniversalPopup::Activate(engine::Node* on) {
    for (engine::Node* n : {RewardPanel, UniversalPanel, DailyRewardPanel, ElixirPanel, ScrollOfWisdomPanel})
        setActive(n, n == on);
}

void UniversalPopup::show(const std::string& text, int level) {
    switch (type) {
        case Type::popup:
            Activate(UniversalPanel);
            ShowPopupUniversal(text, level);
            break;
        case Type::iconReward:
            Activate(RewardPanel);
            itemNumber = 0;
            break;
        case Type::dailyReward:
            Activate(DailyRewardPanel);
            ShowDailyReward();
            break;
        case Type::elixir:
            Activate(ElixirPanel);
            break;
        case Type::scrollOfWisdom:
            Activate(ScrollOfWisdomPanel);
            GameHooks::Call(&GameHooks::scrollSetIncome, *this);
            break;
    }
}

void UniversalPopup::ShowPopupUniversal(const std::string& textKey, int level) {
    if (textLabel) textLabel->SetTerm(textKey);
    if (levelToUnlock) levelToUnlock->SetParameter("UNLOCKLEVEL", CurrencyConverter::CurrencyToString(level));
}

void UniversalPopup::ShowReward(const std::string& rewardSprite, const std::string& titleKey,
                                long long reward, const std::string& descKey) {
    engine::PlaySound(engine::Sfx::Reward);
    setActive(RewardPanel, true);
    if (TitleTextReward) TitleTextReward->SetTerm(titleKey);
    if (rewardImage) rewardImage->picture = rewardSprite;
    // The experience title carries the amount itself, so the separate text is hidden. Other titles
    // show it again, in case an earlier call hid it.
    if (titleKey == "REWARD_PANEL_TITLE_EXP") {
        if (TitleTextReward)
            TitleTextReward->SetParameter("EXP", CurrencyConverter::CurrencyToString(reward));
        if (rewardText) rewardText->node()->Hide();
    } else if (rewardText) {
        rewardText->node()->Show();
    }
    if (rewardText) rewardText->SetTerm(descKey);
}

void UniversalPopup::ShowDailyReward() {
    if (InfoText) InfoText->SetTerm("DAILY_REWARDS_AVAIABLE");
    setActive(TakenArt, false);
    // The countdown loops without end, so a second call must not start another one beside it.
    if (!countdownRunning_) {
        countdownRunning_ = true;
        StartCoroutine(RefresfDailyRewardLabel());
    }
    const auto today = engine::LocalNow().Date();
    // A claim on the 5th stores the end of the 5th. Later that day 5 < 5 is false and the flag
    // stays; on the 6th 5 < 6 is true and the reward opens again.
    if (Player::NewDailyRewardShow.Date().ticks < today.ticks && Player::isTodayRewardTaken)
        Player::isTodayRewardTaken = false;
    const int day = Player::DailyDayNumber;
    // The stored day counts from 0 and the label from 1: day 0 is shown as 1.
    if (DayMainLabel) DayMainLabel->SetParameter("DAY", std::to_string(day + 1));
    if (RewardValue && dailyRewardDatabase && day >= 0 &&
        static_cast<std::size_t>(day) < dailyRewardDatabase->Missions.size())
        RewardValue->SetText(
            std::to_string(dailyRewardDatabase->Missions[static_cast<std::size_t>(day)].value));
    // The date test also holds when the clock was set back to before the last claim, so that does
    // not open the reward again.
    if (today.ticks < Player::NewDailyRewardShow.Date().ticks || Player::isTodayRewardTaken) {
        setClickable(ClaimDailyRewardBtn, false);
        setClickable(ClaimDailyRewardBtnADS, false);
        if (InfoText) InfoText->SetTerm("DAILY_REWARDS_TAKEN");
        setActive(TakenArt, true);
        return;
    }
    if (InternetChecker::isInternetConnected()) {
        setClickable(ClaimDailyRewardBtn, true);
        setClickable(ClaimDailyRewardBtnADS, true);
        setActive(NoInternetLabel, false);
    } else {
        setActive(NoInternetLabel, true);
    }
}

void UniversalPopup::ClaimDailyReward() {
    // Read once, so the claim time and the end of the day stored below belong to the same date
    // even around midnight.
    const auto now = engine::LocalNow();
    Player::LastDailyRewardClaim = now;
    Player::NewDailyRewardShow = endOfToday(now);
    Player::isTodayRewardTaken = true;
    setClickable(ClaimDailyRewardBtn, false);
    setClickable(ClaimDailyRewardBtnADS, false);
    const auto count = dailyRewardDatabase ? dailyRewardDatabase->Missions.size() : 0;
    // A reference, so the changes below go straight into the player's data.
    int& day = Player::DailyDayNumber;
    // A day number outside the list (an edited save or a shorter list) restarts the cycle.
    if (day < 0 || static_cast<std::size_t>(day) >= count) day = count > 1 ? 1 : 0;
    int64_t paid = 0;
    if (count > 0) {
        const int value = dailyRewardDatabase->Missions[static_cast<std::size_t>(day)].value;
        // Widened before the doubling: a value of 2000000000 gives 4000000000, which would
        // overflow a 32-bit int.
        paid = (isDoubleReward ? 2 : 1) * static_cast<int64_t>(value);
        Player::PlayerSilver = Wallet::Add(Player::PlayerSilver, paid);
    }
    // Cleared after use, so the doubling covers a single claim.
    isDoubleReward = false;
    if (InfoText) InfoText->SetTerm("DAILY_REWARDS_TAKEN");
    setActive(TakenArt, true);
    // The notice takes the window's place instead of lying over the daily panel, and names what was paid.
    Activate(RewardPanel);
    ShowReward(SilverReward, "REWARD_PANEL_TITLE_BASE", paid, "REWARD_PANEL_SILVER");
    // ShowReward uses the amount just for the experience title, so the silver text gets its number
    // here.
    if (rewardText) rewardText->SetParameter("VALUE", CurrencyConverter::CurrencyToString(paid));
    // Testing count first keeps count - 1 from wrapping round at 0. With seven entries the index
    // runs from 0 to 6 and then returns to 1, not 0.
    if (count > 0 && static_cast<std::size_t>(day) < count - 1)
        day += 1;
    else
        day = 1;
}

// Pays nothing itself. It hands this window to the hook, and the payment is made by
// ClaimDailyReward.
void UniversalPopup::ClaimDailyForAd() {
    GameHooks::Call(&GameHooks::requestDoubleDailyAd, *this);
}

void UniversalPopup::CLose() {
    node()->Destroy();
}

std::string UniversalPopup::TimeLeftToday() {
    const auto now = engine::LocalNow();
    // The target is one tick before midnight, so at 22:58:30 exactly the text is 01:01:29, not
    // 01:01:30. The span stays under a day, so Hours() loses nothing.
    const engine::TimeSpan left = endOfToday(now) - now;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", left.Hours(), left.Minutes(), left.Seconds());
    return buf;
}

engine::Routine UniversalPopup::RefresfDailyRewardLabel() {
    for (;;) {
        // Set before the first wait, so the label does not stay blank for a second.
        if (timerLabel) timerLabel->SetText(TimeLeftToday());
        co_await engine::wait_seconds(1);
    }
}
