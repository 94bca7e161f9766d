// The shop panel's currency operations.
#include "monetisation/shop_manager.h"

#include "engine/log.h"
#include "monetisation/ad_manager.h"
#include "state/player.h"
#include "state/wallet.h"

// Moves currency for the shop panel: a silver purchase first charges gold through Wallet::Pay,
// direct gold is added at once, and the free amounts are requested as rewarded ads.
bool ShopManager::AddSilver(int Silver, int Cost) {
    if (!Wallet::Pay(Player::PlayerGold, Cost)) {
        engine::Log::Debug("Masz za mało kasy");
        return false;
    }
    // Reached only once the gold is paid, so a refused purchase leaves the silver untouched.
    Player::PlayerSilver = Wallet::Add(Player::PlayerSilver, Silver);
    return true;
}

void ShopManager::AddGold(int GoldValue) {
    Player::PlayerGold = Wallet::Add(Player::PlayerGold, GoldValue);
}

// Without an ad manager the request does nothing.
void ShopManager::FreeGold() {
    if (adManager) adManager->ShowRewardedAd(AdManager::AdType::AdGold, "rewardedVideo", *this, {});
}

void ShopManager::FreeSilver() {
    if (adManager) adManager->ShowRewardedAd(AdManager::AdType::AdSilver, "rewardedVideo", *this, {});
}
