// The scroll of wisdom: taps add up an income during its countdown; at 0 the sum is paid as wisdom.
#include "progression/scroll_of_wisdom.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>

#include "engine/runtime.h"
#include "progression/get_player_stats.h"
#include "progression/progression_exploration.h"
#include "state/currency_converter.h"
#include "state/player.h"

namespace {

// Runs a timed tapping panel: the income per tap is worked out when the panel is enabled, a Click
// adds it to a running sum, and a coroutine begun in Start counts the time down. At 0 the
// coroutine calls Finish, which adds the sum to the player's wisdom and shows it. Click and Finish
// share finished_: once it is set, taps add nothing and the sum is not paid twice.
constexpr double kTick = 0.1;
// Clip the running sum plays on each tap.
constexpr const char* kTapClip = "Tap";

}  // namespace

// With 10 experience per click a tap is worth 10 * 4 + 5 = 45; with 0 it is still worth 5.
int ScrollOfWisdom::IncomePerTap() {
    return GetPlayerStats::GetPlayerExpOnClick() * 4 + 5;
}

void ScrollOfWisdom::OnEnable() {
    explore = engine::Runtime::Current().FindObjectOfType<ProgressionExploration>();
    if (PopUp) PopUp->SetActive(true);
    SetIncome(popUpIncomeInfo);
}

void ScrollOfWisdom::Start() {
    if (PopUp) PopUp->SetActive(false);
    if (ClickButton) ClickButton->interactable = true;
    if (currentIncomeAnim) currentIncomeAnim->Play(kTapClip);
    if (currentIncomeLabel)
        currentIncomeLabel->SetParameter("CURRENTINCOME", CurrencyConverter::CurrencyToString(currentIncome));
    if (ResultLabel) ResultLabel->node()->SetActive(false);
    RefreshTim(time);
    StartCoroutine(RefreshTimer());
}

void ScrollOfWisdom::SetIncome(engine::Label* para) {
    income = IncomePerTap();
    if (para) para->SetParameter("ICOME", CurrencyConverter::CurrencyToString(income));
}

void ScrollOfWisdom::Click() {
    if (finished_) return;
    // The sum is paid into a 32-bit field; it stops at the top instead of wrapping.
    const std::int64_t sum = static_cast<std::int64_t>(currentIncome) + income;
    currentIncome = static_cast<int>(std::min<std::int64_t>(sum, std::numeric_limits<std::int32_t>::max()));
    if (currentIncomeLabel)
        currentIncomeLabel->SetParameter("CURRENTINCOME", CurrencyConverter::CurrencyToString(currentIncome));
    if (currentIncomeAnim) currentIncomeAnim->Play(kTapClip);
}

void ScrollOfWisdom::Close() {
    node()->Destroy();
}

void ScrollOfWisdom::Finish() {
    if (finished_) return;
    finished_ = true;
    if (ClickButton) ClickButton->interactable = false;
    // Added in 64 bits, because the sum of two 32-bit values can pass the 32-bit top; the result
    // is then held at that top.
    const std::int64_t wisdom = static_cast<std::int64_t>(Player::PlayerCurrentWisdom) + currentIncome;
    Player::PlayerCurrentWisdom =
        static_cast<std::int32_t>(std::min<std::int64_t>(wisdom, std::numeric_limits<std::int32_t>::max()));
    if (ResultLabel) {
        ResultLabel->SetParameter("WISDOM", CurrencyConverter::CurrencyToString(currentIncome));
        ResultLabel->node()->SetActive(true);
    }
}

void ScrollOfWisdom::RefreshTim(float t) {
    if (!timer) return;
    if (t < 0) t = 0;
    char buf[16];
    // The cast drops the fraction, so 29.9 shows as "29", and the last second shows as "00" while
    // taps still count.
    std::snprintf(buf, sizeof buf, "%02d", static_cast<int>(std::fmod(t, 60.f)));
    timer->SetText(buf);
}

engine::Routine ScrollOfWisdom::RefreshTimer() {
    // Counted in tenths, so the sum of 0.1 steps lands on 0 exactly.
    long long tenths = std::llround(static_cast<double>(time) * 10);
    // time is read once, above: 30 gives 300 steps, and a start of 0 or less skips the loop and
    // finishes at once.
    while (tenths > 0) {
        co_await engine::wait_seconds(kTick);
        --tenths;
        RefreshTim(static_cast<float>(tenths) / 10.f + 0.0001f);
    }
    RefreshTim(0);
    Finish();
}
