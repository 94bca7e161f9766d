// The rewarded-ads node of the main scene and the ad requests of the popup window.
#include "scene/ads_builder.h"

#include <utility>

#include "monetisation/ad_manager.h"
#include "ui/game_hooks.h"
#include "ui/universal_popup.h"

namespace AdsBuilder {

AdManager* Build(engine::Node& systems) {
    auto* ads = systems.AddChild("Ads")->Add<AdManager>();
    // A window closed while its ad runs is paid nothing, so a later window is never paid for it.
    GameHooks::Running().requestDoubleDailyAd = [ads](UniversalPopup& popup) {
        AdManager::Reward reward;
        reward.grant = [&popup] {
            popup.isDoubleReward = true;
            popup.ClaimDailyReward();
        };
        ads->ShowRewardedAd(AdManager::AdType::DoubleDaily, "dailyDouble", popup, std::move(reward));
    };
    return ads;
}

}  // namespace AdsBuilder
