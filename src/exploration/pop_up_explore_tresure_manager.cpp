// The ad-treasure popup: free starter chests, button layouts by roll, the reward and its ads.
#include "exploration/pop_up_explore_tresure_manager.h"

#include <algorithm>
#include <limits>

#include "engine/log.h"
#include "engine/random.h"
#include "engine/runtime.h"
#include "exploration/explore_manager.h"
#include "exploration/explore_tresure_manager.h"
#include "monetisation/ad_manager.h"
#include "state/currency_converter.h"
#include "state/internet_checker.h"
#include "state/player.h"
#include "state/wallet.h"

namespace {

// Both overloads skip a widget that is not set, so a popup without some of its buttons or images
// still works.
void Show(engine::Button* b, bool shown) {
    if (b && b->node()) b->node()->SetActive(shown);
}
void Show(engine::Node* n, bool shown) {
    if (n) n->SetActive(shown);
}

// Gold and silver are 32-bit: a reward on a huge purse stops at the top instead of wrapping negative.
std::int32_t AddClamped(std::int32_t value, std::int32_t amount) {
    // The sum is taken in 64 bits before clamping: 2147483600 plus 100 is 2147483700 and is stored
    // as 2147483647.
    const std::int64_t sum = static_cast<std::int64_t>(value) + amount;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(sum, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

// Runs at each showing and rolls anew. References that are already set are kept. Without a runtime
// they may stay null: RollReward then uses fixed limits and RequestAd only logs a warning.
void PopUpExploreTresureManager::OnEnable() {
    if (engine::Runtime::HasCurrent()) {
        auto& rt = engine::Runtime::Current();
        if (!manager) manager = rt.FindObjectOfType<ExploreTresureManager>();
        if (!adManager) adManager = rt.FindObjectOfType<AdManager>();
    }
    // Must be drawn before ChooseButtons, which picks the layout from it. The roll is 0 to 99.
    chanceOnAd = engine::Random::Range(0, 100);
    ChooseButtons();
    RollReward();
}

void PopUpExploreTresureManager::ChooseButtons() {
    // A free starter chest overrides the roll. It is used up by being shown, so leaving through
    // Close spends it as well.
    if (Player::FreeStarterChest >= 1) {
        Show(OpenButton, true);
        Show(CloseButton, true);
        Show(AdButton1x, false);
        Show(AdButton2x, false);
        Player::FreeStarterChest -= 1;
        return;
    }
    const bool online = InternetChecker::isInternetConnected();
    // Of the 100 rolls, 0 to 24 land here (25 %), 25 and 65 to 99 give the free layout (36 %), and
    // 26 to 64 the ad-only one (39 %).
    if (chanceOnAd <= 24) {
        // Free, or doubled for an ad.
        Show(OpenButton, true);
        Show(AdButton2x, true);
        Show(AdButton1x, false);
        Show(CloseButton, false);
        // Offline the ad button stays visible but cannot be pressed; the free button still opens
        // the chest. The connection is looked at once per showing.
        if (AdButton2x) AdButton2x->interactable = online;
    } else if (chanceOnAd == 25 || chanceOnAd >= 65) {
        // Free only.
        Show(OpenButton, true);
        Show(AdButton2x, false);
        Show(AdButton1x, false);
        Show(CloseButton, false);
    } else {
        // For an ad only, or leave it.
        Show(OpenButton, false);
        Show(AdButton2x, false);
        Show(AdButton1x, true);
        Show(CloseButton, true);
        // Offline this leaves Close as the one usable button.
        if (AdButton1x) AdButton1x->interactable = online;
    }
}

void PopUpExploreTresureManager::RollReward() {
    // Draws 0 to 9: silver for 0 to 4 (50 %), gold for 5 and 6 (20 %), experience for 7 to 9 (30
    // %).
    const int k = engine::Random::Range(0, 10);
    if (k <= 4) {
        rewType = RewType::silver;
        MaxSilver = manager ? manager->CurrentMaxSilverReward : 100;
        // Integer division and an excluded upper end: a maximum of 100 gives 33 to 99. Gold works
        // alike, a maximum of 10 giving 2 to 9.
        Reward = engine::Random::Range(MaxSilver / 3, MaxSilver);
    } else if (k <= 6) {
        rewType = RewType::gold;
        MaxGold = manager ? manager->CurrentMaxGoldReward : 10;
        Reward = engine::Random::Range(MaxGold / 5, MaxGold);
    } else {
        rewType = RewType::exp;
        const ExploreManager* explore = manager ? manager->explore : nullptr;
        const int expForStep = explore && explore->CurrentData() ? explore->CurrentData()->ExpForStep : 0;
        // The factor is 45 to 149, so 10 experience per step gives 450 to 1490. Without level data
        // the reward is 0.
        MaxExp = expForStep * engine::Random::Range(45, 150);
        Reward = MaxExp;
    }
    if (rewardText) {
        // The text is a finished number and not a term key, so localization is switched off before
        // it is set.
        rewardText->SetLocalize(false);
        rewardText->SetText(CurrencyConverter::CurrencyToString(Reward));
    }
    Show(SilverImage, rewType == RewType::silver);
    Show(GoldImage, rewType == RewType::gold);
    Show(ExpImage, rewType == RewType::exp);
}

// Pays the amount rolled in OnEnable, then closes. A type of none pays nothing but closes too.
void PopUpExploreTresureManager::NormalOpen() {
    switch (rewType) {
        case RewType::exp:
            Player::PlayerCurrentExp = Wallet::AddLong(Player::PlayerCurrentExp, Reward);
            break;
        case RewType::gold:
            Player::PlayerGold = AddClamped(Player::PlayerGold, Reward);
            break;
        case RewType::silver:
            Player::PlayerSilver = AddClamped(Player::PlayerSilver, Reward);
            break;
        case RewType::none:
            break;
    }
    Close();
}

void PopUpExploreTresureManager::Open() {
    RequestAd(true);
}
void PopUpExploreTresureManager::Openx1() {
    RequestAd(false);
}

// Hands the rolled reward to the ad manager and pays nothing itself. The amount passed is the same
// for both buttons; the ad type alone tells a doubled opening from a single one.
void PopUpExploreTresureManager::RequestAd(bool doubled) {
    if (!adManager) {
        engine::Log::Warning("PopUpExploreTresureManager: no AdManager in the scene");
        return;
    }
    AdManager::Reward reward;
    reward.tresureReward = Reward;
    switch (rewType) {
        case RewType::exp:
            reward.adTresureType = AdManager::AdTresureType::Exp;
            break;
        case RewType::gold:
            reward.adTresureType = AdManager::AdTresureType::Gold;
            break;
        // Takes silver, and also none, which RollReward never leaves behind.
        default:
            reward.adTresureType = AdManager::AdTresureType::Silver;
            break;
    }
    // Paid, then closed; a popup that went away before its ad ended is paid nothing.
    reward.grant = [this] { Close(); };
    adManager->ShowRewardedAd(doubled ? AdManager::AdType::OpenAdTresure : AdManager::AdType::OpenAdTresurex1,
                              "openTresure", *this, std::move(reward));
}

// Destroys the whole node, not just this component, and pays nothing, so a reward has to be
// granted before this call.
void PopUpExploreTresureManager::Close() {
    if (node()) node()->Destroy();
}
