// Rewarded-ad requests and the completion dispatch table.
#include "monetisation/ad_manager.h"

#include "engine/log.h"
#include "engine/platform.h"
#include "engine/runtime.h"
#include "monetisation/ad_item_drops.h"
#include "state/player.h"
#include "state/wallet.h"
#include "ui/top_bar.h"

namespace {

// Runs an installed slot, or logs that the screen that grants this reward is not in the scene.
template <class F, class... Args>
bool Call(const F& slot, const char* what, Args&&... args) {
    if (!slot) {
        engine::Log::Warning(std::string("AdManager: no ") + what + " in the scene; nothing granted for it");
        return false;
    }
    slot(std::forward<Args>(args)...);
    return true;
}

}  // namespace

void AdManager::ShowRewardedAd(const std::string& adtype) {
    const auto& ads = engine::Platform::Instance().ads;
    if (!ads || !ads->IsRewardedAdReady()) {
        engine::Log::Debug("AdManager: no rewarded ad ready for \"" + adtype + "\"");
        return;
    }
    // Set first: an ad that fails to show reports its end inside the call.
    isAd = true;
    ads->ShowRewardedAd();
}

void AdManager::RewardedAdCompletedHandler(const std::string& /*network*/, const std::string& /*location*/) {
    switch (adType) {
        case AdType::OpenAdTresure:
            OpenTresure(2);
            break;
        case AdType::OpenAdTresurex1:
            OpenTresure(1);
            break;
        case AdType::ReadBook:
            Call(slots.readBook, "book panel");
            break;
        case AdType::Mission:
            Call(slots.mission, "mission entry");
            break;
        case AdType::Back:
            WelcomeBackDoubled();
            break;
        case AdType::AdGold:
            Player::PlayerGold = Wallet::Add(Player::PlayerGold, 5);
            break;
        case AdType::AdSilver:
            Player::PlayerSilver = Wallet::Add(Player::PlayerSilver, 100);
            break;
        case AdType::DoubleInventory:
            Call(slots.doubleInventory, "inventory panel");
            break;
        case AdType::ElixirBoost:
            Call(slots.elixirBoost, "elixir panel");
            break;
        case AdType::DoubleDaily:
            Call(slots.doubleDaily, "daily reward popup");
            break;
        case AdType::ItemTresure:
            ItemTresure();
            break;
        case AdType::resetSkillTree:
            Call(slots.resetSkillTree, "talent tree");
            break;
        case AdType::doubleTrainingClick:
            Call(slots.doubleTrainingClick, "fame panel", *this);
            break;
        default:
            engine::Log::Warning("AdManager: unknown ad type " + std::to_string(static_cast<int>(adType)));
    }
    // Every completed ad counts toward the orb, whatever it granted.
    Player::OrbCurrentProgress += 1;
    RefreshOrb();
}

AdManager::~AdManager() {
    Unsubscribe();
}

void AdManager::Start() {
    service_ = engine::Platform::Instance().ads;
    if (!service_) {
        engine::Log::Warning("AdManager: no rewarded ads service; ad buttons will do nothing");
        return;
    }
    service_->GrantDataPrivacyConsent();
    subscription_ =
        service_->AddCompletedHandler([this](const std::string& network, const std::string& placement) {
            RewardedAdCompletedHandler(network, placement);
        });
    finishedSubscription_ = service_->AddFinishedHandler([this] { isAd = false; });
}

void AdManager::OnDestroy() {
    Unsubscribe();
}

void AdManager::OpenTresure(int multiplier) {
    if (!slots.tresureReward) {
        engine::Log::Warning("AdManager: no treasure popup in the scene; nothing granted for it");
        return;
    }
    const std::int64_t amount = static_cast<std::int64_t>(multiplier) * slots.tresureReward();
    switch (adTresureType) {
        case AdTresureType::Exp:
            Player::PlayerCurrentExp = Wallet::AddLong(Player::PlayerCurrentExp, amount);
            break;
        case AdTresureType::Silver:
            Player::PlayerSilver = Wallet::Add(Player::PlayerSilver, amount);
            break;
        case AdTresureType::Gold:
            Player::PlayerGold = Wallet::Add(Player::PlayerGold, amount);
            break;
    }
    if (scene) {
        scene->RefreshCurrentSilver();
        scene->RefreshCurrentGold();
        scene->RefreshCurrentExp();
    }
    Call(slots.closeTresurePopup, "treasure popup");
}

void AdManager::WelcomeBackDoubled() {
    const std::int64_t multiplier = backMultiplier;
    Player::PlayerCurrentExp =
        Wallet::AddLong(Player::PlayerCurrentExp, Wallet::MulLong(BackReward, multiplier));
    Player::CurrentLevelProgress = Wallet::AddLong(
        Player::CurrentLevelProgress, Wallet::MulLong(Wallet::AddLong(BackReward, bonusCart), multiplier));
    Player::ThisAscensionCartographyIncome =
        Wallet::AddLong(Player::ThisAscensionCartographyIncome, Wallet::MulLong(bonusCart, multiplier));
    const int items = slots.welcomeBackFightItems ? slots.welcomeBackFightItems() : 0;
    if (auto* drops = Drops())
        for (int i = 0; i < 2 * items; ++i) drops->GetItem();
    Call(slots.closeWelcomeBack, "welcome-back window");
}

void AdManager::ItemTresure() {
    if (auto* drops = Drops()) drops->GetItemFromChest(Item::Rarity::Rare);
    Call(slots.closeItemTresurePopup, "item treasure popup");
}

void AdManager::RefreshOrb() {
    // OrbManager.Refresh: the orb panel levels the orb up when the progress reaches the need.
    if (slots.orbRefresh) slots.orbRefresh();
}

AdItemDrops* AdManager::Drops() {
    if (!dropManager) dropManager = engine::Runtime::Current().FindObjectOfType<AdItemDrops>();
    if (!dropManager) engine::Log::Warning("AdManager: no DropManager in the scene; no item dropped");
    return dropManager;
}

void AdManager::Unsubscribe() {
    if (service_ && subscription_) service_->RemoveCompletedHandler(subscription_);
    if (service_ && finishedSubscription_) service_->RemoveFinishedHandler(finishedSubscription_);
    subscription_ = 0;
    finishedSubscription_ = 0;
    service_.reset();
}
