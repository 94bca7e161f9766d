// AdManager: requests, the completion dispatch table, the orb point, the installed screen slots.
#include "monetisation/ad_manager.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <vector>

#include "engine/content_dir.h"
#include "engine/log.h"
#include "engine/platform.h"
#include "engine/random.h"
#include "engine/runtime.h"
#include "exploration/drop_manager.h"
#include "state/player.h"
#include "support/fake_rewarded_ads.h"

namespace {

using AdType = AdManager::AdType;
using AdTresureType = AdManager::AdTresureType;
using testing_support::FakeRewardedAds;

struct AdManagerTest : ::testing::Test {
    std::shared_ptr<FakeRewardedAds> ads = std::make_shared<FakeRewardedAds>();
    std::unique_ptr<engine::Runtime> rt;
    AdManager* manager = nullptr;

    void SetUp() override {
        Player::ResetToStart();
        engine::Platform::Instance().ads = ads;
        rt = std::make_unique<engine::Runtime>();
        manager = rt->root().AddChild("Ads")->Add<AdManager>();
        rt->Frame(0.016);  // Start: consent and subscription
    }
    void TearDown() override {
        rt.reset();
        engine::Platform::Instance().ads.reset();
    }

    // The loot component with the game's loot content, for the rewards that drop items.
    DropManager* AddDrops() {
        EXPECT_EQ(engine::ContentDir::Locate({}), "");
        auto* drops = rt->root().AddChild("Loot")->Add<DropManager>();
        EXPECT_EQ(drops->Load(engine::ContentDir::File("loot.json").string()), "");
        engine::Random::Seed(5);
        return drops;
    }
    static std::size_t InventorySize() { return Player::Inventory ? Player::Inventory->size() : 0; }

    // One request of `type`, watched to the end.
    void Watch(AdType type) {
        manager->adType = type;
        manager->ShowRewardedAd("rewardedVideo");
        ads->Complete();
    }
};

}  // namespace

TEST_F(AdManagerTest, StartGrantsConsentAndListensUntilTheComponentGoes) {
    EXPECT_TRUE(ads->consent);
    EXPECT_EQ(ads->CompletedHandlerCount(), 1u);
    manager->node()->Destroy();
    rt->Frame(0.016);
    EXPECT_EQ(ads->CompletedHandlerCount(), 0u);
    ads->Complete();  // must not reach the destroyed component
    EXPECT_EQ(Player::OrbCurrentProgress, 0);
}

TEST_F(AdManagerTest, RequestShowsAReadyAdAndMarksItAndDoesNothingWhenNoneIsReady) {
    ads->ready = false;
    manager->ShowRewardedAd("rewardedVideo");
    EXPECT_EQ(ads->shown, 0);
    EXPECT_FALSE(manager->isAd);

    ads->ready = true;
    manager->ShowRewardedAd("rewardedVideo");
    EXPECT_EQ(ads->shown, 1);
    EXPECT_TRUE(manager->isAd);

    engine::Platform::Instance().ads.reset();  // no service at all: still silent
    manager->isAd = false;
    manager->ShowRewardedAd("rewardedVideo");
    EXPECT_FALSE(manager->isAd);
}

TEST_F(AdManagerTest, AnAdThatIsNotWatchedToTheEndGrantsNothingAndLeavesTheOrb) {
    Player::PlayerGold = 7;
    manager->adType = AdType::AdGold;
    manager->ShowRewardedAd("rewardedVideo");
    // Closed early: the service raises no completion.
    EXPECT_EQ(Player::PlayerGold, 7);
    EXPECT_EQ(Player::OrbCurrentProgress, 0);
}

TEST_F(AdManagerTest, TwoRequestsBeforeOneCompletionGrantOnlyTheSecond) {
    Player::PlayerGold = 0;
    Player::PlayerSilver = 0;
    manager->adType = AdType::AdGold;
    manager->ShowRewardedAd("rewardedVideo");
    manager->adType = AdType::AdSilver;
    manager->ShowRewardedAd("rewardedVideo");
    ads->Complete();
    EXPECT_EQ(Player::PlayerGold, 0);
    EXPECT_EQ(Player::PlayerSilver, 100);
    EXPECT_EQ(Player::OrbCurrentProgress, 1);
}

TEST_F(AdManagerTest, EachCompletedAdAddsExactlyOneOrbPointWhateverItsType) {
    // No screen slots installed: most types grant nothing, yet each still counts toward the orb.
    std::vector<AdType> types;
    for (int t = 0; t <= 12; ++t) types.push_back(static_cast<AdType>(t));
    types.push_back(static_cast<AdType>(99));  // outside the table
    int seenByOrbPanel = -1;
    manager->slots.orbRefresh = [&] { seenByOrbPanel = Player::OrbCurrentProgress; };
    int expected = Player::OrbCurrentProgress;
    for (AdType t : types) {
        Watch(t);
        ++expected;
        EXPECT_EQ(Player::OrbCurrentProgress, expected) << "ad type " << static_cast<int>(t);
        EXPECT_EQ(seenByOrbPanel, expected) << "the orb panel refreshes after the point is added";
    }
}

TEST_F(AdManagerTest, ShopAdsPayFiveGoldOrAHundredSilver) {
    const struct {
        AdType type;
        int gold, silver;
    } cases[] = {{AdType::AdGold, 15, 20}, {AdType::AdSilver, 10, 120}};
    for (const auto& c : cases) {
        Player::PlayerGold = 10;
        Player::PlayerSilver = 20;
        Watch(c.type);
        EXPECT_EQ(Player::PlayerGold, c.gold);
        EXPECT_EQ(Player::PlayerSilver, c.silver);
    }
}

TEST_F(AdManagerTest, TreasureAdsPayTheRewardOnceOrTwiceInItsCurrencyAndCloseThePopup) {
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
    int reward = 0, closed = 0;
    manager->slots.tresureReward = [&] { return reward; };
    manager->slots.closeTresurePopup = [&] { ++closed; };
    for (const auto& c : cases) {
        Player::PlayerGold = 0;
        Player::PlayerSilver = 0;
        Player::PlayerCurrentExp = 0;
        closed = 0;
        reward = c.reward;
        manager->adTresureType = c.currency;
        Watch(c.type);
        EXPECT_EQ(Player::PlayerGold, c.gold);
        EXPECT_EQ(Player::PlayerSilver, c.silver);
        EXPECT_EQ(Player::PlayerCurrentExp, c.exp);
        EXPECT_EQ(closed, 1);
    }
}

TEST_F(AdManagerTest, ADoubledTreasureStopsAtTheTopOfTheCurrencyInsteadOfTurningNegative) {
    Player::PlayerGold = std::numeric_limits<std::int32_t>::max() - 10;
    manager->slots.tresureReward = [] { return 100; };
    manager->adTresureType = AdTresureType::Gold;
    Watch(AdType::OpenAdTresure);
    EXPECT_EQ(Player::PlayerGold, std::numeric_limits<std::int32_t>::max());
}

TEST_F(AdManagerTest, DoubledWelcomeBackPaysTwiceAndDropsTwiceTheItems) {
    AddDrops();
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
        Player::PlayerCurrentExp = 5;
        Player::CurrentLevelProgress = 7;
        Player::ThisAscensionCartographyIncome = 11;
        const auto before = InventorySize();
        int closed = 0;
        manager->slots.welcomeBackFightItems = [&] { return c.items; };
        manager->slots.closeWelcomeBack = [&] { ++closed; };
        manager->BackReward = c.reward;
        manager->bonusCart = c.bonusCart;
        manager->backMultiplier = 2;
        Watch(AdType::Back);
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
    manager->slots.closeItemTresurePopup = [&] { sizeWhenClosed = InventorySize(); };
    Watch(AdType::ItemTresure);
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
    manager->slots.closeItemTresurePopup = [&] { ++closed; };
    Watch(AdType::ItemTresure);
    EXPECT_EQ(InventorySize(), before);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(Player::OrbCurrentProgress, 1);
}

TEST_F(AdManagerTest, ScreenOwnedRewardsRunOnlyTheSlotOfTheirType) {
    std::vector<std::string> calls;
    auto& s = manager->slots;
    s.readBook = [&] { calls.push_back("book"); };
    s.mission = [&] { calls.push_back("mission"); };
    s.doubleInventory = [&] { calls.push_back("inventory"); };
    s.elixirBoost = [&] { calls.push_back("elixir"); };
    s.doubleDaily = [&] { calls.push_back("daily"); };
    s.resetSkillTree = [&] { calls.push_back("talents"); };
    AdManager* seen = nullptr;
    s.doubleTrainingClick = [&](AdManager& m) {
        seen = &m;
        calls.push_back("training");
    };
    const struct {
        AdType type;
        const char* slot;
    } cases[] = {{AdType::ReadBook, "book"},
                 {AdType::Mission, "mission"},
                 {AdType::DoubleInventory, "inventory"},
                 {AdType::ElixirBoost, "elixir"},
                 {AdType::DoubleDaily, "daily"},
                 {AdType::resetSkillTree, "talents"},
                 {AdType::doubleTrainingClick, "training"}};
    for (const auto& c : cases) {
        calls.clear();
        Watch(c.type);
        EXPECT_EQ(calls, (std::vector<std::string>{c.slot}));
    }
    EXPECT_EQ(seen, manager) << "the training countdown runs on the AdManager";
}

TEST_F(AdManagerTest, AMissingScreenGrantsNothingForItsTypeAndSaysSo) {
    engine::Log::Clear();
    Player::PlayerGold = 3;
    manager->adTresureType = AdTresureType::Gold;
    Watch(AdType::OpenAdTresure);
    EXPECT_EQ(Player::PlayerGold, 3);
    EXPECT_TRUE(engine::Log::Contains("no treasure popup"));
    EXPECT_EQ(Player::OrbCurrentProgress, 1);
}

TEST_F(AdManagerTest, TheAdFlagIsClearedWhenTheAdEndsHoweverItEnds) {
    // A desktop ad takes no focus, so no focus return clears the flag: the ad's end must.
    manager->adType = AdType::AdGold;
    manager->ShowRewardedAd("rewardedVideo");
    ASSERT_TRUE(manager->isAd);
    ads->Complete();
    EXPECT_FALSE(manager->isAd) << "watched to the end";

    manager->ShowRewardedAd("rewardedVideo");
    ASSERT_TRUE(manager->isAd);
    ads->Close();
    EXPECT_FALSE(manager->isAd) << "closed early or failed";

    // Gone with its component: the service no longer reaches it.
    EXPECT_EQ(ads->FinishedHandlerCount(), 1u);
    manager->node()->Destroy();
    rt->Frame(0.016);
    EXPECT_EQ(ads->FinishedHandlerCount(), 0u);
}
