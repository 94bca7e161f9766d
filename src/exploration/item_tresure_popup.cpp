// The item-treasure popup: a rare item for a rewarded ad, or nothing.
#include "exploration/item_tresure_popup.h"

#include "engine/log.h"
#include "engine/node.h"
#include "engine/platform.h"
#include "engine/runtime.h"
#include "monetisation/ad_manager.h"
#include "state/internet_checker.h"

void ItemTresurePopup::OnEnable() {
    if (engine::Runtime::HasCurrent()) {
        auto& rt = engine::Runtime::Current();
        if (!adManager) adManager = rt.FindObjectOfType<AdManager>();
    }
    if (OpenButton && !InternetChecker::isInternetConnected()) OpenButton->interactable = false;
}

void ItemTresurePopup::Open() {
    if (!InternetChecker::isInternetConnected()) return;
    if (!adManager) {
        engine::Log::Warning("ItemTresurePopup: no AdManager in the scene");
        return;
    }
    // With no ad ready nothing is shown; the button stays, or the rare item could never be had.
    const auto& ads = engine::Platform::Instance().ads;
    const bool ready = ads && ads->IsRewardedAdReady();
    // The rare item, then the popup closes; a popup gone before its ad ended gets nothing.
    AdManager::Reward reward;
    reward.grant = [this] { Close(); };
    adManager->ShowRewardedAd(AdManager::AdType::ItemTresure, "openTresure", *this, std::move(reward));
    if (ready && OpenButton) OpenButton->interactable = false;
}

void ItemTresurePopup::Close() {
    if (node()) node()->Destroy();
}
