// The desktop ad service: sponsor screen over the game, real-time countdown, early close,
// cool-down, offline.
#include "platform/sponsor_ads.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "engine/button.h"
#include "engine/label.h"
#include "engine/platform.h"
#include "engine/runtime.h"
#include "platform/sponsor_screen.h"

namespace {

using platform::SponsorAds;

// The tests run rewarded ads against a real runtime, with a switch in place of the network check.
// Showing an ad puts a "SponsorScreen" node under "Popups"; advancing the runtime counts it down,
// and the completed handler adds to a counter only if the ad was watched to its end. Connectivity
// is read through the shared platform instance, so the fixture installs its switch before each
// test and removes it afterwards.
class SwitchConnectivity final : public engine::Connectivity {
  public:
    bool Reachable() const override { return online; }
    bool online = true;
};

struct SponsorAdsTest : ::testing::Test {
    std::shared_ptr<SwitchConnectivity> net = std::make_shared<SwitchConnectivity>();
    std::shared_ptr<SponsorAds> ads = std::make_shared<SponsorAds>();
    std::unique_ptr<engine::Runtime> rt = std::make_unique<engine::Runtime>();
    // Must stay declared after the runtime, because members are initialised in declaration order.
    // The runtime's tree owns the node, so this pointer dangles once the runtime is replaced.
    engine::Node* popups = rt->root().AddChild("Popups");
    int completions = 0;

    void SetUp() override {
        engine::Platform::Instance().connectivity = net;
        ads->AddCompletedHandler([this](const std::string&, const std::string&) { ++completions; });
    }
    // The platform instance outlives the test, so a switch left here would leak into the next one.
    void TearDown() override { engine::Platform::Instance().connectivity.reset(); }

    engine::Node* Screen() const { return popups->Child("SponsorScreen"); }
    std::string Countdown() const {
        auto* n = Screen() ? Screen()->Find("Card/Header/Countdown/Label") : nullptr;
        // Reads the number handed to the label as its SEC parameter, so the check does not depend
        // on the wording or language of the text.
        return n ? n->Get<engine::Label>()->Parameter("SEC") : "<no screen>";
    }
};

}  // namespace

TEST_F(SponsorAdsTest, ShowsASponsorScreenOverTheGameWithASecondsCountdown) {
    ASSERT_TRUE(ads->IsRewardedAdReady());
    ads->ShowRewardedAd();
    ASSERT_NE(Screen(), nullptr);
    EXPECT_TRUE(Screen()->layout.popup);
    EXPECT_EQ(Countdown(), "5");
    EXPECT_FALSE(ads->IsRewardedAdReady()) << "one ad at a time";
    rt->Advance(2.05);
    // After 2.05 of 5 seconds 2.95 remain, and the display rounds up to 3.
    EXPECT_EQ(Countdown(), "3");
    EXPECT_EQ(completions, 0);
}

TEST_F(SponsorAdsTest, CompletesOnceWhenWatchedToTheEndInRealTimeEvenWhileTheGameIsPaused) {
    // A time scale of zero stops scaled game time, so the ad can end only if it counts unscaled
    // time: 4.9 seconds is just short of the 5, and 0.2 more passes it.
    rt->time().setTimeScale(0.f);
    ads->ShowRewardedAd();
    rt->Advance(4.9);
    EXPECT_EQ(completions, 0);
    ASSERT_NE(Screen(), nullptr);
    rt->Advance(0.2);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(Screen(), nullptr);
    rt->Advance(20);
    EXPECT_EQ(completions, 1);
}

TEST_F(SponsorAdsTest, ClosingEarlyGrantsNothing) {
    ads->ShowRewardedAd();
    rt->Advance(4.5);
    ASSERT_TRUE(Screen()->Find("Card/Close")->Get<engine::Button>()->Click());
    rt->Advance(0.1);
    EXPECT_EQ(Screen(), nullptr);
    rt->Advance(20);
    EXPECT_EQ(completions, 0);
}

TEST_F(SponsorAdsTest, NoAdIsReadyDuringTheCooldownAfterEachAdWatchedOrNot) {
    // Short times keep the sums simple. The watched ad ends at 2 seconds, so the checks fall about
    // 0.1, 9.8 and 10.1 seconds after its end; for the closed ad they fall 0.05, 9.75 and 10.05
    // seconds after the click. The cool-down must be over by the last check, or the second round
    // could not show its ad.
    ads->SetSettings({.watchSeconds = 2, .cooldownSeconds = 10});
    for (bool watch : {true, false}) {
        ads->ShowRewardedAd();
        if (watch)
            rt->Advance(2.05);
        else
            Screen()->Find("Card/Close")->Get<engine::Button>()->Click();
        rt->Advance(0.05);
        EXPECT_FALSE(ads->IsRewardedAdReady());
        ads->ShowRewardedAd();  // asked for during the cool-down: nothing appears
        EXPECT_EQ(Screen(), nullptr);
        rt->Advance(9.7);
        EXPECT_FALSE(ads->IsRewardedAdReady());
        rt->Advance(0.3);
        EXPECT_TRUE(ads->IsRewardedAdReady()) << (watch ? "after a watched ad" : "after a closed ad");
    }
    EXPECT_EQ(completions, 1);
}

TEST_F(SponsorAdsTest, OfflineOrWithoutAScreenToShowOnNoAdIsReady) {
    net->online = false;
    EXPECT_FALSE(ads->IsRewardedAdReady());
    ads->ShowRewardedAd();
    EXPECT_EQ(Screen(), nullptr);
    // With no connectivity object at all, the service must answer as if offline.
    engine::Platform::Instance().connectivity.reset();
    EXPECT_FALSE(ads->IsRewardedAdReady());

    engine::Platform::Instance().connectivity = net;
    net->online = true;
    EXPECT_TRUE(ads->IsRewardedAdReady());
    // The place for the screen is found by node name at the time of asking, so renaming the node
    // is enough to make ads unavailable.
    popups->setName("Elsewhere");
    EXPECT_FALSE(ads->IsRewardedAdReady());
}

TEST_F(SponsorAdsTest, ScreenTornDownWithTheSceneEndsTheAdWithoutAReward) {
    ads->ShowRewardedAd();
    rt->Advance(1);
    popups->Destroy();
    rt->Frame(0.016);
    EXPECT_EQ(ads->screen(), nullptr);
    rt->Advance(10);
    EXPECT_EQ(completions, 0);
}

TEST_F(SponsorAdsTest, ServiceGoneBeforeItsScreenIsHarmless) {
    ads->ShowRewardedAd();
    // Drops the fixture's reference while the screen is still up, so the screen has to close by
    // itself without reaching back into the service.
    ads.reset();
    rt->Advance(6);  // the countdown ends with no service to tell
    EXPECT_EQ(Screen(), nullptr);
    EXPECT_EQ(completions, 0);
}

TEST_F(SponsorAdsTest, ConsentIsRecorded) {
    EXPECT_FALSE(ads->HasDataPrivacyConsent());
    ads->GrantDataPrivacyConsent();
    EXPECT_TRUE(ads->HasDataPrivacyConsent());
}

TEST_F(SponsorAdsTest, EveryAdReportsItsEndOnceHoweverItEnds) {
    // The game's "an ad covers the game" flag hangs on this: a lost end would keep it set.
    int ends = 0;
    // Each case needs a new service, or the cool-down of the previous ad would block the next. The
    // new service starts without handlers, so both are added again, and the counters return to
    // zero.
    auto fresh = [this, &ends] {
        ads.reset();
        rt.reset();
        rt = std::make_unique<engine::Runtime>();
        popups = rt->root().AddChild("Popups");
        ads = std::make_shared<SponsorAds>();
        completions = 0;
        ends = 0;
        ads->AddCompletedHandler([this](const std::string&, const std::string&) { ++completions; });
        ads->AddFinishedHandler([&ends] { ++ends; });
    };
    struct Case {
        const char* how;
        std::function<void()> end;
        int completions;
    };
    const Case cases[] = {
        {"watched to the end", [this] { rt->Advance(5.1); }, 1},
        {"closed early", [this] { Screen()->Find("Card/Close")->Get<engine::Button>()->Click(); }, 0},
        {"torn down with the scene", [this] { popups->Destroy(); }, 0},
    };
    for (const auto& c : cases) {
        fresh();
        ads->ShowRewardedAd();
        ASSERT_NE(Screen(), nullptr) << c.how;
        rt->Advance(1);
        EXPECT_EQ(ends, 0) << c.how << ": not while it plays";
        c.end();
        // Gives the runtime time to process a destroyed node, since the teardown case is not
        // required to report its end within the call.
        rt->Advance(0.1);
        EXPECT_EQ(ends, 1) << c.how;
        EXPECT_EQ(completions, c.completions) << c.how;
        rt->Advance(20);
        EXPECT_EQ(ends, 1) << c.how;
    }

    // A request that cannot show anything ends at once; one made while an ad plays changes nothing.
    fresh();
    net->online = false;
    ads->ShowRewardedAd();
    // The refused request must report an end as well, or a caller that raised its flag before
    // asking would never lower it.
    EXPECT_EQ(ends, 1);
    net->online = true;
    ads->ShowRewardedAd();
    ads->ShowRewardedAd();
    // The count is still the 1 from the offline request. A second end here would tell the game
    // that the ad is over while it is still on screen.
    EXPECT_EQ(ends, 1) << "the ad on show goes on";
}
