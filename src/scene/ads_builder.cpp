// The rewarded-ads node of the main scene.
#include "scene/ads_builder.h"

#include "monetisation/ad_manager.h"

namespace AdsBuilder {

AdManager* Build(engine::Node& systems, SceneStartManager* start) {
    auto* ads = systems.AddChild("Ads")->Add<AdManager>();
    ads->scene = start;
    return ads;
}

}  // namespace AdsBuilder
