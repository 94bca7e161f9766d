// The rewarded-ads node of the main scene and the ad requests of the popup window.
#include "scene/ads_builder.h"

#include <memory>

#include "monetisation/ad_manager.h"
#include "session/scene_start_manager.h"
#include "ui/game_hooks.h"
#include "ui/universal_popup.h"

namespace AdsBuilder {

AdManager* Build(engine::Node& systems, SceneStartManager* start) {
    auto* ads = systems.AddChild("Ads")->Add<AdManager>();
    ads->scene = start;

    // The daily window that asked for the ad; a window closed while its ad runs is forgotten
    // (and paid nothing), so a later window is never paid for it.
    auto asking = std::make_shared<UniversalPopup*>(nullptr);
    GameHooks::Running().requestDoubleDailyAd = [ads, asking](UniversalPopup& popup) {
        *asking = &popup;
        ads->slots.doubleDaily = [asking] {
            if (UniversalPopup* p = *asking) {
                p->isDoubleReward = true;
                p->ClaimDailyReward();
            }
        };
        ads->adType = AdManager::AdType::DoubleDaily;
        ads->ShowRewardedAd("dailyDouble");
    };
    GameHooks::Running().popupClosed = [asking](UniversalPopup& popup) {
        if (*asking == &popup) *asking = nullptr;
    };
    return ads;
}

}  // namespace AdsBuilder
