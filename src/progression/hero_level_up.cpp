// Hero level curve, level-up and the hero-level block.
#include "progression/hero_level_up.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "engine/log.h"
#include "engine/runtime.h"
#include "progression/progression_exploration.h"
#include "state/currency_converter.h"
#include "state/player.h"
#include "state/wallet.h"

namespace {

// Truncation toward zero, saturated: the curve of a level beyond some 80 000 leaves the long range.
std::int64_t TruncToLong(float x) {
    if (!(x == x)) return 0;
    if (x >= 9223372036854775808.0f) return INT64_MAX;
    if (x <= -9223372036854775808.0f) return INT64_MIN;
    return static_cast<std::int64_t>(x);
}

}  // namespace

std::int64_t HeroLevelUP::GetCurrentLevelExpToLevelUp(int level) {
    // Every step is single precision on purpose: the stored requirements of existing saves
    // were computed this way, so the last digits of large levels must match.
    const float c = std::pow(static_cast<float>(level), 3.0f);
    const auto q = TruncToLong(c * 18000.0f);
    const std::int64_t a = q / 3;
    const float b = std::pow(static_cast<float>(level), 3.0f) * -300.0f;
    // In long: the same as in int for every level below 1.6 million, and defined above.
    const std::int64_t d = (std::int64_t{level} * 1300) / 3;
    const float s = ((static_cast<float>(a) + b) + static_cast<float>(d)) + -200.0f;
    return TruncToLong(s);
}

void HeroLevelUP::LevelUp() {
    if (!Wallet::Spend(Player::PlayerCurrentLevelExp, Player::PlayerCurrentLevelEpxToLevelUp)) {
        engine::Log::Debug("Niewystarczająca ilość expa");
        return;
    }
    // Saved values at the top of the range stay there.
    Player::PlayerLevel = Wallet::Clamp(std::int64_t{Player::PlayerLevel} + 1);
    Player::MaxHealth = Wallet::Add(Player::MaxHealth, 10);
    // The base field on purpose: item and fame bonuses are not refilled by a level-up.
    Player::CurrentHealth = Player::MaxHealth;
    Player::PlayerCurrentLevelEpxToLevelUp = GetCurrentLevelExpToLevelUp(Player::PlayerLevel);
    Player::PlayerSilver = Wallet::Add(Player::PlayerSilver, SilverRewardForLevel);
    Player::PlayerGold = Wallet::Add(Player::PlayerGold, GoldRewardForLevel);
    RefreshData();

    if (!exploer && engine::Runtime::HasCurrent())
        exploer = engine::Runtime::Current().FindObjectOfType<ProgressionExploration>();
    if (exploer) exploer->NewHeroLevelUpText();
}

void HeroLevelUP::RefreshData() {
    ShowLevel();
    SilverRewardForLevel = GetSilverReward();
}

int HeroLevelUP::GetSilverReward() const {
    // In long, within 0 and the int range: a saved level at either end pays neither debt nor a wrap.
    return static_cast<int>(std::clamp<int64_t>(int64_t{Player::PlayerLevel} * 200 + 500, 0, INT32_MAX));
}

void HeroLevelUP::ShowLevel() {
    if (CurrentLevelLabel)
        CurrentLevelLabel->SetParameter("LEVEL", CurrencyConverter::CurrencyToString(Player::PlayerLevel));
    if (PlayerCurrentExperianceLabel)
        PlayerCurrentExperianceLabel->SetText(
            CurrencyConverter::CurrencyToString(Player::PlayerCurrentLevelExp) + " / " +
            CurrencyConverter::CurrencyToString(Player::PlayerCurrentLevelEpxToLevelUp));
    if (CurrentLevelProgress)
        CurrentLevelProgress->SetFill(Player::PlayerCurrentLevelExp == 0
                                          ? 0.f
                                          : static_cast<float>(Player::PlayerCurrentLevelExp) /
                                                static_cast<float>(Player::PlayerCurrentLevelEpxToLevelUp));
}
