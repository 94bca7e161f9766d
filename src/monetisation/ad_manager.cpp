// Rewarded-ad requests and the completion dispatch table.
#include "monetisation/ad_manager.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "engine/log.h"
#include "engine/platform.h"
#include "engine/runtime.h"
#include "monetisation/ad_item_drops.h"
#include "state/player.h"
#include "state/wallet.h"
#include "ui/game_hooks.h"

namespace {

// Gold and silver are 32-bit; a large doubled reward stops at the top instead of wrapping negative.
std::int32_t AddClamped(std::int32_t value, std::int64_t amount) {
    const std::int64_t sum = static_cast<std::int64_t>(value) + amount;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(sum, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

void AdManager::ShowRewardedAd(AdType type, const std::string& adtype, const engine::Component& requester,
                               Reward reward) {
    // Recorded even when no ad is ready: a completion always acts on the latest request.
    adType_ = type;
    requester_ = &requester;
    reward_ = std::move(reward);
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
    if (!requester_) {
        // The screen that asked is gone (or nothing asked): its reward would reach nothing.
        engine::Log::Warning("AdManager: the screen that asked for ad type " +
                             std::to_string(static_cast<int>(adType_)) + " is gone; nothing granted");
    } else {
        switch (adType_) {
            case AdType::OpenAdTresure:
                OpenTresure(2);
                break;
            case AdType::OpenAdTresurex1:
                OpenTresure(1);
                break;
            case AdType::Back:
                WelcomeBackDoubled();
                break;
            case AdType::AdGold:
                Player::PlayerGold = AddClamped(Player::PlayerGold, 5);
                break;
            case AdType::AdSilver:
                Player::PlayerSilver = AddClamped(Player::PlayerSilver, 100);
                break;
            case AdType::ItemTresure:
                ItemTresure();
                break;
            default:
                // The rest of the table is the requesting screen's own grant.
                break;
        }
        if (reward_.grant) reward_.grant();
    }
    // Every completed ad counts toward the orb, whatever it granted; the orb panel then levels
    // the orb up when the progress reaches the need.
    Player::OrbCurrentProgress += 1;
    GameHooks::Call(&GameHooks::refreshOrb);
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
    const std::int64_t amount = static_cast<std::int64_t>(multiplier) * reward_.tresureReward;
    switch (reward_.adTresureType) {
        case AdTresureType::Exp:
            Player::PlayerCurrentExp = Wallet::AddLong(Player::PlayerCurrentExp, amount);
            break;
        case AdTresureType::Silver:
            Player::PlayerSilver = AddClamped(Player::PlayerSilver, amount);
            break;
        case AdTresureType::Gold:
            Player::PlayerGold = AddClamped(Player::PlayerGold, amount);
            break;
    }
}

void AdManager::WelcomeBackDoubled() {
    const std::int64_t multiplier = reward_.backMultiplier;
    Player::PlayerCurrentExp = Wallet::AddLong(Player::PlayerCurrentExp, reward_.BackReward * multiplier);
    Player::CurrentLevelProgress += multiplier * (reward_.BackReward + reward_.bonusCart);
    Player::ThisAscensionCartographyIncome += reward_.bonusCart * multiplier;
    if (auto* drops = Drops())
        for (int i = 0; i < 2 * reward_.numberOfFightItems; ++i) drops->GetItem();
}

void AdManager::ItemTresure() {
    if (auto* drops = Drops()) drops->GetItemFromChest(Item::Rarity::Rare);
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
