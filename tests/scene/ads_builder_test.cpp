// Rewarded ads in the whole scene: the AdManager on Systems/Ads and the desktop sponsor screen.
#include "scene/ads_builder.h"

#include <gtest/gtest.h>

#include "engine/button.h"
#include "engine/date_time.h"
#include "engine/label.h"
#include "engine/platform.h"
#include "monetisation/ad_manager.h"
#include "scene/game_app.h"
#include "state/player.h"
#include "support/temp_dir.h"

namespace {

// The machine running the tests may have no network; the game is told it has one.
class Online final : public engine::Connectivity {
  public:
    bool Reachable() const override { return true; }
};

// Starts the whole game on a temporary data folder with a fixed clock and seed, so the results do
// not depend on the machine or the day.
struct AdsBuilderTest : ::testing::Test {
    testing_support::TempDir dir;

    std::unique_ptr<GameApp> Start(bool offline = false) {
        GameOptions o;
        o.dataDir = dir.str();
        o.clock = std::make_shared<engine::FakeClock>(
            engine::DateTime{engine::DateTime::FromUnixMillisecondsUtc(1798000000000LL)});
        o.seed = 1;
        o.language = "en";
        o.offline = offline;
        auto app = std::make_unique<GameApp>(o);
        EXPECT_EQ(app->error(), "");
        // Replaced after the game is built and before any time passes, so the loading sequence
        // already sees a network. An offline start keeps what the game set up itself.
        if (!offline) engine::Platform::Instance().connectivity = std::make_shared<Online>();
        app->Advance(6);  // past the loading sequence
        return app;
    }
    // Gives null when either the node or its component is missing, which the tests assert before
    // use.
    static AdManager* Ads(GameApp& app) {
        auto* n = app.root().Find("Systems/Ads");
        return n ? n->Get<AdManager>() : nullptr;
    }
};

}  // namespace

TEST_F(AdsBuilderTest, ASponsorAdWatchedToTheEndPaysTheRequestAndOneOrbPoint) {
    auto app = Start();
    auto* ads = Ads(*app);
    ASSERT_NE(ads, nullptr);
    // Payments are measured against the values at the start, so the test does not depend on what a
    // new game hands out.
    const int gold = Player::PlayerGold, orb = Player::OrbCurrentProgress;
    ads->ShowRewardedAd(AdManager::AdType::AdGold, "rewardedVideo", *ads, {});
    ASSERT_NE(app->root().Find("Popups/SponsorScreen"), nullptr);
    EXPECT_TRUE(ads->isAd);
    // The two steps bracket the end of the ad: nothing is paid at 4.8 seconds, and everything is
    // by 5.2.
    app->Advance(4.8);
    EXPECT_EQ(Player::PlayerGold, gold);
    app->Advance(0.4);
    EXPECT_EQ(Player::PlayerGold, gold + 5);
    // The orb point comes on top of the reward that was asked for.
    EXPECT_EQ(Player::OrbCurrentProgress, orb + 1);
    EXPECT_EQ(app->root().Find("Popups/SponsorScreen"), nullptr);
}

TEST_F(AdsBuilderTest, ASponsorAdClosedEarlyPaysNothing) {
    auto app = Start();
    auto* ads = Ads(*app);
    ASSERT_NE(ads, nullptr);
    const int silver = Player::PlayerSilver, orb = Player::OrbCurrentProgress;
    ads->ShowRewardedAd(AdManager::AdType::AdSilver, "rewardedVideo", *ads, {});
    app->Advance(2);
    auto* close = app->root().Find("Popups/SponsorScreen/Card/Close");
    ASSERT_NE(close, nullptr);
    ASSERT_TRUE(close->Get<engine::Button>()->Click());
    // Runs to 12 seconds in all, well past the moment a full ad would have paid, so a late payment
    // would be caught.
    app->Advance(10);
    EXPECT_EQ(Player::PlayerSilver, silver);
    EXPECT_EQ(Player::OrbCurrentProgress, orb);
}

TEST_F(AdsBuilderTest, OfflineNoSponsorScreenAppears) {
    auto app = Start(/*offline=*/true);
    auto* ads = Ads(*app);
    ASSERT_NE(ads, nullptr);
    ads->ShowRewardedAd(AdManager::AdType::AdGold, "rewardedVideo", *ads, {});
    EXPECT_EQ(app->root().Find("Popups/SponsorScreen"), nullptr);
    // The refused request must not leave the manager marked as showing an ad.
    EXPECT_FALSE(ads->isAd);
}

TEST_F(AdsBuilderTest, TheDailyRewardDoubledForASponsorAdPaysTwiceItsSilver) {
    auto app = Start();
    ASSERT_TRUE(app->root().Find("MainCanvas/TopBar/Row/DailyReward")->Get<engine::Button>()->Click());
    app->Advance(0.5);
    auto* panel = app->root().Find("Popups/UniversalPopup/DailyRewardPanel");
    ASSERT_NE(panel, nullptr);
    // The amount is read from the window itself, so the test holds whatever the day's reward is.
    // stoi throws if the label does not start with a number.
    const int value = std::stoi(panel->Find("Reward/Value")->Get<engine::Label>()->text());
    ASSERT_GT(value, 0);
    // Taken before the click, so that a payment made at once would show in the check before the ad
    // ends.
    const int silver = Player::PlayerSilver;
    ASSERT_TRUE(panel->Find("Buttons/ClaimAds")->Get<engine::Button>()->Click());
    ASSERT_NE(app->root().Find("Popups/SponsorScreen"), nullptr);
    EXPECT_EQ(Player::PlayerSilver, silver) << "nothing before the ad ends";
    app->Advance(5.3);
    // The doubled amount replaces the plain one: a reward of 50 pays 100, not 150.
    EXPECT_EQ(Player::PlayerSilver, silver + 2 * value);
}

TEST_F(AdsBuilderTest, ADailyWindowClosedBeforeItsAdEndsIsNotPaid) {
    auto app = Start();
    ASSERT_TRUE(app->root().Find("MainCanvas/TopBar/Row/DailyReward")->Get<engine::Button>()->Click());
    app->Advance(0.5);
    auto* window = app->root().Find("Popups/UniversalPopup");
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->Find("DailyRewardPanel/Buttons/ClaimAds")->Get<engine::Button>()->Click());
    // Removes the window that asked for the ad while the ad itself keeps running.
    window->Destroy();  // gone with the scene's popups while the sponsor plays
    const int silver = Player::PlayerSilver;
    // Lets frames pass so that the old window is really gone before a new one is opened.
    app->Advance(0.5);
    // A new daily window opened meanwhile did not ask for this ad, so it is not paid for it.
    ASSERT_TRUE(app->root().Find("MainCanvas/TopBar/Row/DailyReward")->Get<engine::Button>()->Click());
    // 0.5 + 4.8 = 5.3 seconds since the request, so the ad has finished by now.
    app->Advance(4.8);
    EXPECT_EQ(Player::PlayerSilver, silver);
    // The day's reward is still open, so the player can claim it from the new window.
    EXPECT_FALSE(Player::isTodayRewardTaken);
}
