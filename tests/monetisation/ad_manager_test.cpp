// AdManager: requests, the completion dispatch table, the orb point, the requesting screens' grants.
#include "monetisation/ad_manager.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/content_dir.h"
#include "engine/log.h"
#include "engine/platform.h"
#include "engine/random.h"
#include "engine/runtime.h"
#include "exploration/drop_manager.h"
#include "state/player.h"
#include "support/fake_rewarded_ads.h"
#include "ui/game_hooks.h"

namespace {

using AdType = AdManager::AdType;
using AdTresureType = AdManager::AdTresureType;
using testing_support::FakeRewardedAds;

// The screen that asks for the ads.
class Screen : public engine::Component {};

// The manager and the asking screen sit on separate nodes, so a test can destroy either one and
// leave the other running. The fixture keeps its own share of the fake service and can still drive
// it after the platform has let go of its share.
struct AdManagerTest : ::testing::Test {
    std::shared_ptr<FakeRewardedAds> ads = std::make_shared<FakeRewardedAds>();
    std::unique_ptr<engine::Runtime> rt;
    AdManager* manager = nullptr;
    Screen* screen = nullptr;

    void SetUp() override {
        Player::ResetToStart();
        // The service has to be in place before the first frame below, because that is when the
        // manager gives consent and subscribes to it.
        engine::Platform::Instance().ads = ads;
        rt = std::make_unique<engine::Runtime>();
        manager = rt->root().AddChild("Ads")->Add<AdManager>();
        screen = rt->root().AddChild("Screen")->Add<Screen>();
        rt->Frame(0.016);  // Start: consent and subscription
    }
    void TearDown() override {
        // The runtime goes first, so the components are torn down while the service is still
        // installed in the platform.
        rt.reset();
        engine::Platform::Instance().ads.reset();
    }

    // The loot component with the game's loot content, for the rewards that drop items.
    DropManager* AddDrops() {
        // The folder is located before the loot path is resolved against it. These checks are
        // EXPECT rather than ASSERT because a fatal assertion cannot be used in a function that
        // returns a value.
        EXPECT_EQ(engine::ContentDir::Locate({}), "");
        auto* drops = rt->root().AddChild("Loot")->Add<DropManager>();
        EXPECT_EQ(drops->Load(engine::ContentDir::File("loot.json").string()), "");
        // A fixed seed makes the drops repeat from run to run.
        engine::Random::Seed(5);
        return drops;
    }
    // A missing inventory counts as 0, so before-and-after differences also work when no item has
    // ever been added.
    static std::size_t InventorySize() { return Player::Inventory ? Player::Inventory->size() : 0; }

    // Only makes the request; nothing is paid until the service reports completion. The default
    // reward has no amounts and no grant set.
    void Ask(AdType type, AdManager::Reward reward = {}) {
        manager->ShowRewardedAd(type, "rewardedVideo", *screen, std::move(reward));
    }
    // One request of `type`, watched to the end.
    void Watch(AdType type, AdManager::Reward reward = {}) {
        Ask(type, std::move(reward));
        // Completion is handled inside this call, so callers can check balances right after
        // Watch() without running a frame.
        ads->Complete();
    }
};

}  // namespace

TEST_F(AdManagerTest, StartGrantsConsentAndListensUntilTheComponentGoes) {
    EXPECT_TRUE(ads->consent);
    EXPECT_EQ(ads->CompletedHandlerCount(), 1u);
    manager->node()->Destroy();
    // Destroy() is followed by a frame before the handler count is read, so the removal has been
    // carried out by then.
    rt->Frame(0.016);
    EXPECT_EQ(ads->CompletedHandlerCount(), 0u);
    ads->Complete();  // must not reach the destroyed component
    // The orb count doubles as a probe: a completion that reached the manager would have made it
    // 1.
    EXPECT_EQ(Player::OrbCurrentProgress, 0);
}

TEST_F(AdManagerTest, RequestShowsAReadyAdAndMarksItAndDoesNothingWhenNoneIsReady) {
    ads->ready = false;
    Ask(AdType::AdGold);
    EXPECT_EQ(ads->shown, 0);
    EXPECT_FALSE(manager->isAd);

    ads->ready = true;
    Ask(AdType::AdGold);
    EXPECT_EQ(ads->shown, 1);
    EXPECT_TRUE(manager->isAd);

    // Only the platform's share is dropped; the fake itself lives on in the fixture.
    engine::Platform::Instance().ads.reset();  // no service at all: still silent
    // The ad shown above was never ended, so its flag is still true. It is lowered by hand, or the
    // last check could not tell whether this request had raised it.
    manager->isAd = false;
    Ask(AdType::AdGold);
    EXPECT_FALSE(manager->isAd);
}

TEST_F(AdManagerTest, AnAdThatIsNotWatchedToTheEndGrantsNothingAndLeavesTheOrb) {
    // With 7 to start from, a request that paid before completion would show up as 12.
    Player::PlayerGold = 7;
    Ask(AdType::AdGold);
    // Closed early: the service raises no completion.
    EXPECT_EQ(Player::PlayerGold, 7);
    EXPECT_EQ(Player::OrbCurrentProgress, 0);
}

TEST_F(AdManagerTest, TwoRequestsBeforeOneCompletionGrantOnlyTheSecond) {
    Player::PlayerGold = 0;
    Player::PlayerSilver = 0;
    Ask(AdType::AdGold);
    // The second request takes the place of the first: the one completion pays 100 silver, the 5
    // gold of the first request is lost, and one orb point is added rather than two.
    Ask(AdType::AdSilver);
    ads->Complete();
    EXPECT_EQ(Player::PlayerGold, 0);
    EXPECT_EQ(Player::PlayerSilver, 100);
    EXPECT_EQ(Player::OrbCurrentProgress, 1);
}

TEST_F(AdManagerTest, EachCompletedAdAddsExactlyOneOrbPointWhateverItsType) {
    // Requests without a grant of their own: most types grant nothing, yet each counts toward the orb.
    std::vector<AdType> types;
    // Casting walks the numeric values 0 to 12, and with 99 added below the loop watches 14 ads.
    for (int t = 0; t <= 12; ++t) types.push_back(static_cast<AdType>(t));
    types.push_back(static_cast<AdType>(99));  // outside the table
    // Starts at -1, which no count can equal, so a hook that never ran fails the first comparison.
    int seenByOrbPanel = -1;
    // The hook reads the counter at the moment it is called. If the refresh came before the
    // increment, it would record one less than expected.
    GameHooks::Running().refreshOrb = [&] { seenByOrbPanel = Player::OrbCurrentProgress; };
    int expected = Player::OrbCurrentProgress;
    for (AdType t : types) {
        Watch(t);
        ++expected;
        EXPECT_EQ(Player::OrbCurrentProgress, expected) << "ad type " << static_cast<int>(t);
        EXPECT_EQ(seenByOrbPanel, expected) << "the orb panel refreshes after the point is added";
    }
}

TEST_F(AdManagerTest, ShopAdsPayFiveGoldOrAHundredSilver) {
    // Each row lists both balances after the ad, from a start of 10 gold and 20 silver: AdGold
    // gives 10 + 5 = 15 and leaves 20, AdSilver leaves 10 and gives 20 + 100 = 120.
    const struct {
        AdType type;
        int gold, silver;
    } cases[] = {{AdType::AdGold, 15, 20}, {AdType::AdSilver, 10, 120}};
    for (const auto& c : cases) {
        // Both balances are set again on each pass, so one row's payment does not carry into the
        // next.
        Player::PlayerGold = 10;
        Player::PlayerSilver = 20;
        Watch(c.type);
        EXPECT_EQ(Player::PlayerGold, c.gold);
        EXPECT_EQ(Player::PlayerSilver, c.silver);
    }
}

TEST_F(AdManagerTest, TreasureAdsPayTheRewardOnceOrTwiceInItsCurrencyAndCloseThePopup) {
    // OpenAdTresure pays double, so 7 gold becomes 14, while OpenAdTresurex1 pays the 7 as it is.
    // The two currencies not named by the row must stay at 0.
    const struct {
        AdType type;
        AdTresureType currency;
        int reward;
        int gold, silver;
        std::int64_t exp;
    } cases[] = {
        {AdType::OpenAdTresure, AdTresureType::Gold, 7, 14, 0, 0},
        {AdType::OpenAdTresure, AdTresureType::Silver, 40, 0, 80, 0},
        {AdType::OpenAdTresure, AdTresureType::Exp, 300, 0, 0, 600},
        {AdType::OpenAdTresurex1, AdTresureType::Gold, 7, 7, 0, 0},
        {AdType::OpenAdTresurex1, AdTresureType::Exp, 300, 0, 0, 300},
    };
    int closed = 0;
    for (const auto& c : cases) {
        Player::PlayerGold = 0;
        Player::PlayerSilver = 0;
        Player::PlayerCurrentExp = 0;
        closed = 0;
        AdManager::Reward reward;
        reward.tresureReward = c.reward;
        reward.adTresureType = c.currency;
        // Counts calls instead of setting a flag, so a doubled payment that also closed the popup
        // twice would be caught.
        reward.grant = [&] { ++closed; };
        Watch(c.type, std::move(reward));
        EXPECT_EQ(Player::PlayerGold, c.gold);
        EXPECT_EQ(Player::PlayerSilver, c.silver);
        EXPECT_EQ(Player::PlayerCurrentExp, c.exp);
        EXPECT_EQ(closed, 1);
    }
}

TEST_F(AdManagerTest, ADoubledTreasureStopsAtTheTopOfTheCurrencyInsteadOfTurningNegative) {
    // Twice 100 on top of this start would pass the 32-bit maximum by 190, so the balance has to
    // stop at the maximum.
    Player::PlayerGold = std::numeric_limits<std::int32_t>::max() - 10;
    AdManager::Reward reward;
    reward.tresureReward = 100;
    reward.adTresureType = AdTresureType::Gold;
    Watch(AdType::OpenAdTresure, std::move(reward));
    EXPECT_EQ(Player::PlayerGold, std::numeric_limits<std::int32_t>::max());
}

TEST_F(AdManagerTest, DoubledWelcomeBackPaysTwiceAndDropsTwiceTheItems) {
    AddDrops();
    // The reward counts toward experience and level progress, the bonus toward level progress and
    // ascension income, all doubled. For 1000 and 50 that is 2000 experience, 2 * (1000 + 50) =
    // 2100 level progress and 100 ascension income.
    const struct {
        std::int64_t reward, bonusCart;
        int items;
        std::int64_t exp, levelProgress, ascension;
        std::size_t drops;
    } cases[] = {
        // The welcome-back screen always passes bonusCart 0: income unchanged.
        {1000, 0, 3, 2000, 2000, 0, 6},
        {1000, 50, 0, 2000, 2100, 100, 0},
        // Amounts past 32 bits stay exact.
        {3'000'000'000LL, 0, 1, 6'000'000'000LL, 6'000'000'000LL, 0, 2},
    };
    for (const auto& c : cases) {
        // Three different nonzero starts show whether an amount was added to its counter, written
        // over it or sent to the wrong one.
        Player::PlayerCurrentExp = 5;
        Player::CurrentLevelProgress = 7;
        Player::ThisAscensionCartographyIncome = 11;
        // The inventory keeps growing across the rows, so each row measures its own gain: 3 items
        // doubled must add 6.
        const auto before = InventorySize();
        int closed = 0;
        AdManager::Reward reward;
        reward.numberOfFightItems = c.items;
        reward.grant = [&] { ++closed; };
        reward.BackReward = c.reward;
        reward.bonusCart = c.bonusCart;
        reward.backMultiplier = 2;
        Watch(AdType::Back, std::move(reward));
        EXPECT_EQ(Player::PlayerCurrentExp, 5 + c.exp);
        EXPECT_EQ(Player::CurrentLevelProgress, 7 + c.levelProgress);
        EXPECT_EQ(Player::ThisAscensionCartographyIncome, 11 + c.ascension);
        EXPECT_EQ(InventorySize() - before, c.drops);
        EXPECT_EQ(closed, 1);
    }
}

TEST_F(AdManagerTest, ItemTreasureGivesARareChestItemThenClosesThePopup) {
    AddDrops();
    const auto before = InventorySize();
    std::size_t sizeWhenClosed = 0;
    AdManager::Reward reward;
    // Records the inventory size from inside the grant, which proves the order: had the popup
    // closed first, this would be the old size.
    reward.grant = [&] { sizeWhenClosed = InventorySize(); };
    Watch(AdType::ItemTresure, std::move(reward));
    // Fatal on purpose: reading the last element below is only valid if an item was added.
    ASSERT_EQ(InventorySize(), before + 1);
    const auto& item = *Player::Inventory->back();
    EXPECT_EQ(item.rarity, Item::Rarity::Rare);
    EXPECT_GE(item.id, 20) << "a chest item";
    EXPECT_LT(item.id, 80);
    EXPECT_EQ(sizeWhenClosed, before + 1) << "the popup closes after the item is in";
}

TEST_F(AdManagerTest, WithoutALootComponentTheRewardStillClosesItsScreenAndCounts) {
    const auto before = InventorySize();
    int closed = 0;
    AdManager::Reward reward;
    reward.grant = [&] { ++closed; };
    // AddDrops() is not called here, so there is nothing to draw an item from. The grant and the
    // orb point must not depend on the item having been given.
    Watch(AdType::ItemTresure, std::move(reward));
    EXPECT_EQ(InventorySize(), before);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(Player::OrbCurrentProgress, 1);
}

TEST_F(AdManagerTest, ScreenOwnedRewardsAreTheGrantOfTheirRequestAlone) {
    const struct {
        AdType type;
        const char* screen;
    } cases[] = {{AdType::ReadBook, "book"},
                 {AdType::Mission, "mission"},
                 {AdType::DoubleInventory, "inventory"},
                 {AdType::ElixirBoost, "elixir"},
                 {AdType::DoubleDaily, "daily"},
                 {AdType::resetSkillTree, "talents"},
                 {AdType::doubleTrainingClick, "training"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.screen);
        // A list of names catches a grant that is missing as well as one that runs twice.
        std::vector<std::string> calls;
        // Nonzero balances make a stray payment visible: if a row also paid the 500 set below, one
        // of these would move.
        Player::PlayerGold = 10;
        Player::PlayerSilver = 20;
        Player::PlayerCurrentExp = 30;
        AdManager::Reward reward;
        // Capturing the row by reference is fine because Watch() finishes the ad within this pass
        // of the loop.
        reward.grant = [&calls, &c] { calls.push_back(c.screen); };
        // Amounts that only the table's own rows read.
        reward.tresureReward = 500;
        reward.BackReward = 500;
        reward.backMultiplier = 2;
        Watch(c.type, std::move(reward));
        EXPECT_EQ(calls, (std::vector<std::string>{c.screen}));
        EXPECT_EQ(Player::PlayerGold, 10);
        EXPECT_EQ(Player::PlayerSilver, 20);
        EXPECT_EQ(Player::PlayerCurrentExp, 30);
    }
}

TEST_F(AdManagerTest, AScreenGoneBeforeItsAdEndsIsGrantedNothingAndSaysSo) {
    // Cleared first, so a message left by an earlier test cannot satisfy the check below.
    engine::Log::Clear();
    Player::PlayerGold = 3;
    int closed = 0;
    AdManager::Reward reward;
    reward.tresureReward = 7;
    reward.adTresureType = AdTresureType::Gold;
    reward.grant = [&] { ++closed; };
    Ask(AdType::OpenAdTresure, std::move(reward));
    // The screen goes between request and completion, and the frame carries out the removal before
    // the ad ends.
    screen->node()->Destroy();
    rt->Frame(0.016);
    ads->Complete();
    EXPECT_EQ(Player::PlayerGold, 3);
    EXPECT_EQ(closed, 0);
    EXPECT_TRUE(engine::Log::Contains("is gone; nothing granted"));
    // The point belongs to the watched ad and not to the screen, so it is still added.
    EXPECT_EQ(Player::OrbCurrentProgress, 1);
}

TEST_F(AdManagerTest, TheAdFlagIsClearedWhenTheAdEndsHoweverItEnds) {
    // A desktop ad takes no focus, so no focus return clears the flag: the ad's end must.
    Ask(AdType::AdGold);
    ASSERT_TRUE(manager->isAd);
    ads->Complete();
    EXPECT_FALSE(manager->isAd) << "watched to the end";

    // The first ad is over, so a new request has to raise the flag again before the early close
    // can be seen to lower it.
    Ask(AdType::AdGold);
    ASSERT_TRUE(manager->isAd);
    ads->Close();
    EXPECT_FALSE(manager->isAd) << "closed early or failed";

    // Gone with its component: the service no longer reaches it.
    EXPECT_EQ(ads->FinishedHandlerCount(), 1u);
    // The end of an ad has its own subscription beside the completion one, and it too must go with
    // the component.
    manager->node()->Destroy();
    rt->Frame(0.016);
    EXPECT_EQ(ads->FinishedHandlerCount(), 0u);
}
