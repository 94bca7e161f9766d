// Desktop rewarded ads through the sponsor screen.
#include "platform/sponsor_ads.h"

#include <algorithm>

#include "engine/log.h"
#include "engine/node.h"
#include "engine/platform.h"
#include "engine/runtime.h"
#include "platform/sponsor_screen.h"

namespace platform {
namespace {

// Where popups of the main scene go; without it there is nothing to show the ad over.
constexpr const char* kPopupsNode = "Popups";

double RealNow() {
    return engine::Runtime::Current().time().realtime();
}

engine::Node* PopupsNode() {
    if (!engine::Runtime::HasCurrent()) return nullptr;
    return engine::Runtime::Current().root().Child(kPopupsNode);
}

bool Online() {
    const auto& connectivity = engine::Platform::Instance().connectivity;
    return connectivity && connectivity->Reachable();
}

}  // namespace

bool SponsorAds::IsRewardedAdReady() const {
    if (screen_ || !PopupsNode() || !Online()) return false;
    return CooldownLeft() <= 0;
}

void SponsorAds::ShowRewardedAd() {
    if (!IsRewardedAdReady()) {
        engine::Log::Debug("Sponsor ads: no ad ready");
        // A request that shows nothing ends at once; one already on show goes on.
        if (!screen_) RaiseFinished();
        return;
    }
    const int sponsor = nextSponsor_ % kSponsorCount + 1;
    // Sponsors take turns; the game's seeded random sequence is left alone.
    nextSponsor_ = (nextSponsor_ + 1) % kSponsorCount;
    screen_ = SponsorScreen::Show(*PopupsNode(), weak_from_this(), sponsor, settings_.watchSeconds);
}

double SponsorAds::CooldownLeft() const {
    if (!engine::Runtime::HasCurrent()) return 0;
    return std::max(0.0, readyAt_ - RealNow());
}

void SponsorAds::ScreenClosed(const SponsorScreen* screen, bool watchedToEnd) {
    if (screen != screen_) return;
    screen_ = nullptr;
    readyAt_ = RealNow() + settings_.cooldownSeconds;
    if (watchedToEnd) RaiseCompleted(kNetwork, kPlacement);
    RaiseFinished();
}

void SponsorAds::ScreenGone(const SponsorScreen* screen) {
    if (screen != screen_) return;
    screen_ = nullptr;
    RaiseFinished();
}

}  // namespace platform
