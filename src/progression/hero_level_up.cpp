// Hero level curve, level-up and the hero-level block.
#include "progression/hero_level_up.h"

#include <cmath>
#include <cstdint>
#include <string>

#include "engine/log.h"
#include "engine/runtime.h"
#include "progression/progression_exploration.h"
#include "state/currency_converter.h"
#include "state/player.h"
#include "state/wallet.h"

std::int64_t HeroLevelUP::GetCurrentLevelExpToLevelUp(int level) {
    // Every step is single precision on purpose: the stored requirements of existing saves
    // were computed this way, so the last digits of large levels must match.
    const float c = std::pow(static_cast<float>(level), 3.0f);
    const auto q = static_cast<std::int64_t>(c * 18000.0f);
    const std::int64_t a = q / 3;
    const float b = std::pow(static_cast<float>(level), 3.0f) * -300.0f;
    const int d = (level * 1300) / 3;
    const float s = ((static_cast<float>(a) + b) + static_cast<float>(d)) + -200.0f;
    return static_cast<std::int64_t>(s);
}

void HeroLevelUP::LevelUp() {
    if (Player::PlayerCurrentLevelExp < Player::PlayerCurrentLevelEpxToLevelUp) {
        engine::Log::Debug("Niewystarczająca ilość expa");
        return;
    }
    Player::PlayerLevel += 1;
    Player::MaxHealth += 10;
    // The base field on purpose: item and fame bonuses are not refilled by a level-up.
    Player::CurrentHealth = Player::MaxHealth;
    Player::PlayerCurrentLevelExp -= Player::PlayerCurrentLevelEpxToLevelUp;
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
    // Held within the int range: a saved level may sit anywhere in it.
    return Wallet::Clamp(std::int64_t{Player::PlayerLevel} * 200 + 500);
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
