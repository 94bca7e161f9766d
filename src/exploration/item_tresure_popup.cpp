// The item-treasure popup: a rare item for a rewarded ad, or nothing.
#include "exploration/item_tresure_popup.h"

#include "engine/log.h"
#include "engine/node.h"
#include "engine/platform.h"
#include "engine/runtime.h"
#include "exploration/explore_tresure_manager.h"
#include "monetisation/ad_manager.h"
#include "state/internet_checker.h"

void ItemTresurePopup::OnEnable() {
    if (engine::Runtime::HasCurrent()) {
        auto& rt = engine::Runtime::Current();
        if (!adManager) adManager = rt.FindObjectOfType<AdManager>();
        if (!manager) manager = rt.FindObjectOfType<ExploreTresureManager>();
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
    adManager->adType = AdManager::AdType::ItemTresure;
    if (manager) manager->SetItemAdPopup(this);
    adManager->ShowRewardedAd("openTresure");
    if (ready && OpenButton) OpenButton->interactable = false;
}

void ItemTresurePopup::OnDestroy() {
    if (manager) manager->ForgetPopup(this);
}

void ItemTresurePopup::Close() {
    if (node()) node()->Destroy();
}
