// The rewarded-ads node of the main scene and the ad requests of the popup window.
#include "scene/ads_builder.h"

#include <algorithm>

#include "engine/runtime.h"
#include "monetisation/ad_manager.h"
#include "ui/popup_hooks.h"
#include "ui/universal_popup.h"

namespace AdsBuilder {
namespace {

// The daily window may have been closed while its ad ran; only a window still in the scene is paid.
bool InScene(const UniversalPopup* popup) {
    const auto all = engine::Runtime::Current().FindObjectsOfType<UniversalPopup>();
    return std::find(all.begin(), all.end(), popup) != all.end();
}

}  // namespace

AdManager* Build(engine::Node& systems, SceneStartManager* start) {
    auto* ads = systems.AddChild("Ads")->Add<AdManager>();
    ads->scene = start;

    PopupHooks::requestDoubleDailyAd = [ads](UniversalPopup& popup) {
        ads->slots.doubleDaily = [popup = &popup] {
            if (!InScene(popup)) return;
            popup->isDoubleReward = true;
            popup->ClaimDailyReward();
        };
        ads->adType = AdManager::AdType::DoubleDaily;
        ads->ShowRewardedAd("dailyDouble");
    };
    return ads;
}

}  // namespace AdsBuilder
