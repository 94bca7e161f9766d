// Desktop rewarded ads: a short sponsor screen over the game with a countdown, closable early.
#pragma once

#include <memory>
#include <string>

#include "engine/rewarded_ads.h"

namespace platform {

class SponsorScreen;

// An "ad" is a sponsor screen under the scene's "Popups" node for `watchSeconds` of real time.
// Watching it to the end raises the completion; closing it early raises nothing; every ad raises
// its end when it goes (so the game knows the ad no longer covers it). After every ad,
// watched or not, no ad is ready for `cooldownSeconds`, nor while offline or while one is showing.
class SponsorAds final : public engine::RewardedAds, public std::enable_shared_from_this<SponsorAds> {
  public:
    struct Settings {
        double watchSeconds = 5;
        double cooldownSeconds = 10;
    };
    // How many sponsors the content has terms and pictures for ("SPONSOR_1_NAME" ...).
    static constexpr int kSponsorCount = 5;
    static constexpr const char* kNetwork = "Sponsor";
    static constexpr const char* kPlacement = "Default";

    SponsorAds() = default;
    explicit SponsorAds(Settings settings) : settings_(settings) {}

    bool IsRewardedAdReady() const override;
    void ShowRewardedAd() override;
    void GrantDataPrivacyConsent() override { consent_ = true; }
    bool HasDataPrivacyConsent() const override { return consent_; }

    const Settings& settings() const { return settings_; }
    void SetSettings(Settings settings) { settings_ = settings; }
    // The screen on show, or null.
    SponsorScreen* screen() const { return screen_; }
    // Real seconds until the cool-down ends (0 when over).
    double CooldownLeft() const;

    // From the screen: it closed, watched to the end or not.
    void ScreenClosed(const SponsorScreen* screen, bool watchedToEnd);
    // From the screen: it went away with the scene, without being closed.
    void ScreenGone(const SponsorScreen* screen);

  private:
    Settings settings_;
    SponsorScreen* screen_ = nullptr;
    double readyAt_ = 0;  // the engine's real time at which the cool-down ends
    int nextSponsor_ = 0;
    bool consent_ = false;
};

}  // namespace platform
