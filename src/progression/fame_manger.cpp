// The fame panel: training presses, fame levels and their bonuses, the doubling for an ad.
#include "progression/fame_manger.h"

#include <algorithm>
#include <limits>

#include "engine/random.h"
#include "engine/runtime.h"
#include "monetisation/ad_manager.h"
#include "progression/fame_improve.h"
#include "progression/trainer_data.h"
#include "state/currency_converter.h"
#include "state/player.h"
#include "state/wallet.h"

int32_t FameManger::FameNeeded(int32_t level, int32_t base) {
    const int64_t need = int64_t{base} + int64_t{level} * (int64_t{level} + 18);
    return Wallet::Clamp(need);
}

void FameManger::Start() {
    OnShow();
}

void FameManger::KeepFameInRange() {
    if (Player::FameLevel < 1) Player::FameLevel = 1;
    FameLevelMax = FameNeeded(Player::FameLevel, baseLevel);
    // Beyond the need the next press raises one level, as it would from the need itself.
    Player::ActualFameLevelProgress =
        std::clamp(Player::ActualFameLevelProgress, 0, std::max(FameLevelMax, 0));
    // A new game trains with 1; a save without the member would train with nothing.
    if (Player::TrainingClickPower < 1) Player::TrainingClickPower = 1;
}

void FameManger::OnShow() {
    KeepFameInRange();
    RefresLevel();
    RefreshCurrentProgress();
    RefreshBonus();
    ClickPowerSet();
    if (DoubleLabel) {
        if (isAdDouble) {
            DoubleLabel->SetTerm("TRAINING_DOUBLE_FOR_ADS_TIMER");
            RefreshTimer();
        } else {
            DoubleLabel->SetTerm("TRAINING_DOUBLE_FOR_ADS");
        }
    }
    // The page is shown by its group, so its upgrades are not enabled again: they read the save here.
    for (FameImprove* upgrade : skills)
        if (upgrade) upgrade->Refresh();
    for (TrainerData* trainer : trainers)
        if (trainer) trainer->OnShow();
}

void FameManger::FameGenerator() {
    KeepFameInRange();
    const int64_t power = int64_t{Player::TrainingClickPower} * (isAdDouble ? 2 : 1);
    Player::ActualFameLevelProgress = Wallet::Add(Player::ActualFameLevelProgress, power);
    RefreshCurrentProgress();
    if (Player::ActualFameLevelProgress < FameLevelMax) return;
    // One level per press; what lies past the need is lost.
    Player::FameLevel = Wallet::Add(Player::FameLevel, 1);
    Player::ActualFameLevelProgress = 0;
    FameLevelMax = FameNeeded(Player::FameLevel, baseLevel);
    GetBonus();
    RefresLevel();
    RefreshCurrentProgress();
    RefreshBonus();
    RefreshUnlock();
}

void FameManger::DoubleTrainingForClick() {
    if (isAdDouble) return;
    if (!adManager) adManager = engine::Runtime::Current().FindObjectOfType<AdManager>();
    if (!adManager) return;
    AdManager::Reward reward;
    reward.grant = [this] { StartDoubleTraining(); };
    adManager->ShowRewardedAd(AdManager::AdType::doubleTrainingClick, "doubleTraining", *this,
                              std::move(reward));
}

void FameManger::StartDoubleTraining() {
    // A second ad while one doubling runs would start a second countdown beside it.
    if (isAdDouble) return;
    if (!adManager) adManager = engine::Runtime::Current().FindObjectOfType<AdManager>();
    isAdDouble = true;
    if (DoubleTraining) DoubleTraining->interactable = false;
    if (DoubleLabel) DoubleLabel->SetTerm("TRAINING_DOUBLE_FOR_ADS_TIMER");
    timeBonus = kDoubleSeconds;
    RefreshTimer();
    if (adManager) {
        adManager->StartCoroutine(BonusTimer());
    } else {
        StartCoroutine(BonusTimer());
    }
}

engine::Routine FameManger::BonusTimer() {
    // Runs on the ads component, which outlives any panel; the panel may be gone at a wake.
    engine::Weak<FameManger> self(this);
    // Each second is counted from the start, not from the frame that woke the last one, so the
    // doubling ends 46 s after it started rather than a frame later for every second.
    const auto now = [] { return engine::Runtime::Current().time().time(); };
    const double start = now();
    for (int second = 1; self && timeBonus >= 0; ++second) {
        co_await engine::wait_seconds(start + second - now());
        if (!self) co_return;
        timeBonus -= 1;
        RefreshTimer();
    }
    if (!self) co_return;
    isAdDouble = false;
    if (DoubleTraining) DoubleTraining->interactable = true;
    if (DoubleLabel) {
        DoubleLabel->ClearParameters();
        DoubleLabel->SetTerm("TRAINING_DOUBLE_FOR_ADS");
    }
}

void FameManger::RefresLevel() {
    if (FameLevelLabel)
        FameLevelLabel->SetParameter("FAME", CurrencyConverter::CurrencyToString(Player::FameLevel));
}

void FameManger::DrawProgress() {
    const float share = FameLevelMax > 0 ? static_cast<float>(Player::ActualFameLevelProgress) /
                                               static_cast<float>(FameLevelMax)
                                         : 1.f;
    if (ProgressToLevelUp) ProgressToLevelUp->SetValue(share, false);
    if (progressFill) progressFill->SetFill(share);
}

void FameManger::RefreshCurrentProgress() {
    if (CurrentProegress) {
        CurrentProegress->SetParameter("FAME",
                                       CurrencyConverter::CurrencyToString(Player::ActualFameLevelProgress));
        CurrentProegress->SetParameter("FAMEMAX", CurrencyConverter::CurrencyToString(FameLevelMax));
    }
    DrawProgress();
}

void FameManger::RefreshBonus() {
    const struct {
        const char* param;
        int32_t value;
        engine::Label* chip;
    } bonuses[] = {
        {"Attack", Player::FameAttackBonus, AttackBonusLabel},
        {"DEFENSE", Player::FameDefenseBonus, DefenseBonusLabel},
        {"SPEED", Player::FameSpeedBonus, SpeedBonusLabel},
        {"HEALTH", Player::FameHealthBonus, HealthBonusLabel},
        {"EXP", Player::FamePernamentExpBonus, ExpBonusLabel},
    };
    for (const auto& b : bonuses) {
        const std::string text = CurrencyConverter::CurrencyToString(b.value);
        if (BonusGet) BonusGet->SetParameter(b.param, text);
        if (b.chip) b.chip->SetParameter("BONUS", text);
    }
}

void FameManger::ClickPowerSet() {
    if (ClickPower)
        ClickPower->SetParameter("POWER", CurrencyConverter::CurrencyToString(Player::TrainingClickPower));
}

void FameManger::RefreshTimer() {
    if (DoubleLabel) DoubleLabel->SetParameter("TIME", TrainerData::MinutesAndSeconds(timeBonus));
}

void FameManger::RefreshUnlock() {
    for (FameImprove* upgrade : skills)
        if (upgrade) upgrade->CheckUnlock();
}

void FameManger::GetBonus() {
    int32_t* bonus = nullptr;
    switch (engine::Random::Range(1, 6)) {
        case 1:
            bonus = &Player::FameAttackBonus;
            break;
        case 2:
            bonus = &Player::FameDefenseBonus;
            break;
        case 3:
            bonus = &Player::FameSpeedBonus;
            break;
        case 4:
            bonus = &Player::FameHealthBonus;
            break;
        default:
            bonus = &Player::FamePernamentExpBonus;
            break;
    }
    *bonus = Wallet::Add(*bonus, 1);
}
