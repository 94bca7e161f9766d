// Offline reward computation and claims.
#include "session/welcome_back.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>

#include "engine/clock.h"
#include "engine/int_math.h"
#include "engine/random.h"
#include "engine/runtime.h"
#include "exploration/drop_manager.h"
#include "exploration/explore_manager.h"
#include "monetisation/ad_manager.h"
#include "online/leaderbord_reward.h"
#include "online/play_fab_log_in.h"
#include "progression/cartogrphy_manager.h"
#include "progression/get_player_stats.h"
#include "session/quit_game_manager.h"
#include "session/scene_start_manager.h"
#include "state/currency_converter.h"
#include "state/first_location.h"
#include "state/internet_checker.h"
#include "state/player.h"
#include "state/wallet.h"
#include "ui/pop_up_manager.h"

namespace {

// Truncation toward zero, saturated: saved bonuses and skill levels at the top of their range
// make amounts beyond the long range, which must stop there rather than be undefined.
std::int64_t TruncToLong(double x) {
    if (!(x == x)) return 0;
    if (x >= 9223372036854775808.0) return INT64_MAX;
    if (x <= -9223372036854775808.0) return INT64_MIN;
    return static_cast<std::int64_t>(x);
}

}  // namespace

void WelcomeBack::Close() {
    if (Canvas)
        Canvas->Destroy();
    else
        node()->Destroy();
}

void WelcomeBack::LoadWelcomeBack() {
    auto& rt = engine::Runtime::Current();
    Player::CurrentHealth = GetPlayerStats::GetPlayerMaxHealth();
    startManager = rt.FindObjectOfType<SceneStartManager>();
    adManager = rt.FindObjectOfType<AdManager>();

    // In UTC: a change of summer time moves the local clock, but no time passes.
    TimeFromLastLogin = Player::SessionQuitTime.ToUniversalTime() - engine::UtcNow();
    const engine::TimeSpan away = -TimeFromLastLogin;
    if (timePara) {
        // Whole days too: "3 d 2 h" must not read as "2 h".
        if (away.Days() > 0) {
            timePara->SetTerm("WELCOME_BACK_TIME_DAYS");
            timePara->SetParameter("DAYS", std::to_string(away.Days()));
        } else {
            timePara->SetTerm("WELCOME_BACK_TIME");
        }
        timePara->SetParameter("HOURS", std::to_string(away.Hours()));
        timePara->SetParameter("MINUTES", std::to_string(away.Minutes()));
        timePara->SetParameter("SEC", std::to_string(away.Seconds()));
    }

    explore = rt.FindObjectOfType<ExploreManager>();
    const ExplorerLevelData* levelData = nullptr;
    if (explore && explore->CurrentLocation() && !explore->CurrentLocation()->ExloperDevelData.empty()) {
        const auto& loc = *explore->CurrentLocation();
        const int last = static_cast<int>(loc.ExloperDevelData.size()) - 1;
        level = last;
        if (auto* rec = Player::locationData->find(loc.LocationName);
            rec && *rec && (*rec)->currentLocation < last + 1)
            level = std::max(0, (*rec)->currentLocation);
        levelData = &loc.ExloperDevelData[static_cast<std::size_t>(level)];
    }

    const auto e = static_cast<float>(static_cast<std::int64_t>(away.Days()) * 86400 + away.Hours() * 3600 +
                                      away.Minutes() * 60 + away.Seconds());
    // In long: a saved skill level may sit anywhere in the int range.
    const std::int64_t capSeconds = 1200 * std::int64_t{BoughtSkillLevel("Special_Skill_1")} + 7200;
    const auto c = static_cast<float>(capSeconds);
    if (capPara) {
        // The player learns that staying away longer than this earns nothing more.
        capPara->SetTerm(e > c ? "WELCOME_BACK_CAP_REACHED" : "WELCOME_BACK_CAP");
        capPara->SetParameter("HOURS", std::to_string(capSeconds / 3600));
        capPara->SetParameter("MINUTES", std::to_string(capSeconds % 3600 / 60));
    }
    const int n = Wallet::Add(Player::MaxFightsOffline, BoughtSkillLevel("Special_Skill_4"));
    float t = 0;
    if (e <= c) {
        numberOfFight = engine::Random::Range(1, n);
        t = e;
    } else {
        numberOfFight = n;
        t = c;
    }
    countedSeconds = t;
    if (FirstLocation::UnlockedLevel() >= 4) {
        numberOfFightItems = t > 200.f ? engine::Random::Range(1, numberOfFight) : 0;
    } else {
        numberOfFight = 0;
        numberOfFightItems = 0;
    }
    if (fightNumerPara) {
        fightNumerPara->SetParameter("FIGHT", CurrencyConverter::CurrencyToString(numberOfFight));
        fightNumerPara->SetParameter("ITEM", CurrencyConverter::CurrencyToString(numberOfFightItems));
    }

    reward = 0;
    if (levelData) {
        timeOfStep = GetPlayerStats::GetPlayerExplorerStepSpeed(levelData->StartExplorationStepTime);
        const float stepsF = t / timeOfStep;
        const auto steps = TruncToLong(stepsF);
        const float factor = Player::OrbExpForBackBonus / 100.f + 0.19f;
        std::int64_t stepExp = 0;
        if (__builtin_mul_overflow(std::int64_t{levelData->ExpForStep}, steps, &stepExp)) stepExp = INT64_MAX;
        const float base = factor * static_cast<float>(stepExp);
        const auto skill =
            TruncToLong(BoughtSkillLevel("Special_Skill_3") * 0.03 * static_cast<double>(steps));
        const float total = base + static_cast<float>(skill);
        // A saved orb bonus can make the float as large as it gets.
        reward = engine::TruncToInt64(total);
    }
    if (RewardText) RewardText->SetText(CurrencyConverter::CurrencyToString(reward));
    if (NormalButton) NormalButton->interactable = true;

    // The maps go on earning while the hero is away, for the same time as the experience. After an
    // update the absence may span a different income, so that one return pays none.
    bonusCart = 0;
    if (Player::NotCalaculateBonusCartography)
        Player::NotCalaculateBonusCartography = false;
    else if (t > 0 && __builtin_mul_overflow(static_cast<std::int64_t>(CartogrphyManager::GetIncome()),
                                             static_cast<std::int64_t>(t), &bonusCart))
        bonusCart = std::numeric_limits<std::int64_t>::max();  // a saved skill level can stretch the cap
    if (bonusCartLabel) {
        bonusCartLabel->SetParameter("POINTS", std::to_string(bonusCart));
        bonusCartLabel->node()->SetActive(bonusCart > 0);
    }

    // No offer for a short absence, nor for a clock set back (a negative time); a waiting
    // ranking reward is offered alone then, and beside the offline reward otherwise.
    if (t <= kShortAbsenceSeconds) {
        checkLeaderboardReward();
        return;
    }
    check();
    if (isRewardAvaiable) ShowRankingReward();
}

void WelcomeBack::ShowRankingReward() {
    if (!leaderbordReward) leaderbordReward = engine::Runtime::Current().FindObjectOfType<LeaderbordReward>();
    if (!leaderbordReward) return;
    leaderbordReward->GetReward();
    if (leaderboardText) leaderboardText->SetParameter("FAME", std::to_string(leaderbordReward->fameReward));
    if (leaderboardRewardContent) leaderboardRewardContent->Show();
}

void WelcomeBack::ClaimReward() {
    auto& rt = engine::Runtime::Current();
    popupManager = rt.FindObjectOfType<PopUpManager>();
    Player::PlayerCurrentExp = Wallet::AddLong(Player::PlayerCurrentExp, reward);
    if (explore && explore->CurrentLocation()) {
        if (auto* rec = Player::locationData->find(explore->CurrentLocation()->LocationName); rec && *rec)
            (*rec)->currentPoints =
                std::min(Wallet::AddLong((*rec)->currentPoints, reward), (*rec)->currentMaxPoints);
    }
    PayCartography(1);
    if (auto* drops = rt.FindObjectOfType<DropManager>())
        for (int i = 0; i < numberOfFightItems; ++i) drops->GetItem();
    if (popupManager) popupManager->ShowReward("REWARD_PANEL_TITLE_EXP", ExpIcon, reward, "");
    Close();
}

void WelcomeBack::ClamRewardWithAd() {
    if (!adManager) return;
    AdManager::Reward doubled;
    doubled.backMultiplier = 2;
    doubled.BackReward = reward;
    doubled.bonusCart = bonusCart;
    doubled.numberOfFightItems = numberOfFightItems;
    // The ad pays the ascension points and the level progress; the running total is ours.
    doubled.grant = [this] {
        for (int i = 0; i < 2; ++i)
            Player::AllCartographyIncome = Wallet::AddLong(Player::AllCartographyIncome, bonusCart);
        Close();
    };
    adManager->ShowRewardedAd(AdManager::AdType::Back, "backDouble", *this, std::move(doubled));
}

void WelcomeBack::PayCartography(int multiplier) {
    std::int64_t points = 0;
    if (__builtin_mul_overflow(bonusCart, static_cast<std::int64_t>(multiplier), &points))
        points = std::numeric_limits<std::int64_t>::max();
    if (points <= 0) return;
    Player::ThisAscensionCartographyIncome = Wallet::AddLong(Player::ThisAscensionCartographyIncome, points);
    Player::AllCartographyIncome = Wallet::AddLong(Player::AllCartographyIncome, points);
    if (explore && explore->CurrentLocation()) {
        if (auto* rec = Player::locationData->find(explore->CurrentLocation()->LocationName);
            rec && *rec && (*rec)->currentPoints < (*rec)->currentMaxPoints)
            (*rec)->currentPoints =
                std::min(Wallet::AddLong((*rec)->currentPoints, points), (*rec)->currentMaxPoints);
    }
}

void WelcomeBack::check() {
    if (!InternetChecker::isInternetConnected()) {
        isRewardAvaiable = false;
        return;
    }
    const int today = engine::UtcNow().Day();
    isRewardAvaiable = false;
    // A reward that cannot be sent yet is not offered; it waits in the save for a later return.
    if (!PlayFabLogIn::isPlayFabLoggedIn) return;
    if (Player::LeaderboardData)
        for (const auto& r : *Player::LeaderboardData)
            if (r && r->RewardData.Day() == today) isRewardAvaiable = true;
}

void WelcomeBack::checkLeaderboardReward() {
    check();
    if (!isRewardAvaiable) {
        Close();
        return;
    }
    if (dailyRewardContent) dailyRewardContent->Hide();
    if (NormalButton) NormalButton->node()->Hide();
    if (AdButton) AdButton->node()->Hide();
    if (fightNumerPara) fightNumerPara->node()->Hide();
    ShowRankingReward();
}

void WelcomeBack::claimLeadReward() {
    // Sent only when signed in; otherwise the reward waits for the next welcome back.
    if (leaderbordReward) leaderbordReward->claim();
    if (dailyRewardContent && dailyRewardContent->activeSelf()) {
        if (leaderboardRewardContent) leaderboardRewardContent->Hide();
        return;
    }
    Close();
}
