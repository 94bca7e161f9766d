// A rewarded-ads service for tests: readiness is a flag, and the test says how each ad ends.
#pragma once

#include "engine/rewarded_ads.h"

namespace testing_support {

class FakeRewardedAds final : public engine::RewardedAds {
  public:
    bool IsRewardedAdReady() const override { return ready; }
    void ShowRewardedAd() override {
        if (ready) ++shown;
    }
    void GrantDataPrivacyConsent() override { consent = true; }
    bool HasDataPrivacyConsent() const override { return consent; }

    // The ad on show was watched to the end.
    void Complete() {
        RaiseCompleted("Fake", "Default");
        RaiseFinished();
    }
    // The ad on show was closed early, or failed while it played.
    void Close() { RaiseFinished(); }

    bool ready = true;
    bool consent = false;
    int shown = 0;
};

}  // namespace testing_support
