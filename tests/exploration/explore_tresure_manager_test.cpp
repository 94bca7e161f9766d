// ExploreTresureManager: reward maxima with the orb bonus, item treasures, waiting treasures opened.
#include "exploration/explore_tresure_manager.h"

#include <gtest/gtest.h>

#include "exploration/treasure_fixture.h"
#include "ui/game_hooks.h"

namespace {

using testing_support::TreasureFixture;

// TEST_F needs a class with the suite's name, so this empty type gives the shared fixture that
// name and adds nothing of its own.
struct ExploreTresureManagerTest : TreasureFixture {};

// Each bonus is a percentage of the level's own maximum, cut to a whole number before it is added.
// For 10 gold at 12.5 the share is 1.25, so 1 is added and the result is 11; for 100 silver it is
// 12.5, so 12 is added and the result is 112.
TEST_F(ExploreTresureManagerTest, RewardMaximaAddTheOrbBonusTruncatedInSinglePrecision) {
    const struct {
        int gold, silver;
        float bonus;
        int wantGold, wantSilver;
    } cases[] = {
        {3, 40, 0.f, 3, 40},
        {5, 100, 10.f, 5, 110},  // 0.5 gold truncates away
        {10, 100, 12.5f, 11, 112},
        {100, 1000, 29.f, 129, 1290},  // 0.29f x 100 rounds up to 29 in floats (28.99... in doubles)
        {0, 0, 50.f, 0, 0},
    };
    for (const auto& c : cases) {
        Level().MaxGoldTresure = c.gold;
        Level().MaxSilverTresure = c.silver;
        Player::OrbRewardFromChestBonus = c.bonus;
        manager->RefreshRewards();
        EXPECT_EQ(manager->CurrentMaxGoldReward, c.wantGold) << c.gold << " gold, bonus " << c.bonus;
        EXPECT_EQ(manager->CurrentMaxSilverReward, c.wantSilver) << c.silver << " silver, bonus " << c.bonus;
    }
    // LoadData leaves the bonus out.
    manager->LoadData();
    // The last case left both level maxima at 0, so this only shows that LoadData takes over the
    // level's values. The silver check below, 100 and not 110, is the one that shows the bonus
    // staying out.
    EXPECT_EQ(manager->CurrentMaxGoldReward, 0);
    Level().MaxSilverTresure = 100;
    Player::OrbRewardFromChestBonus = 10.f;
    manager->LoadData();
    EXPECT_EQ(manager->CurrentMaxSilverReward, 100);
}

// The bonus of 50 is set on purpose: were it applied to the fallback values, the results would be
// 15 and 150.
TEST_F(ExploreTresureManagerTest, WithoutLevelDataTheMaximaAreTenGoldAndAHundredSilver) {
    Player::OrbRewardFromChestBonus = 50.f;
    explore->SetCurrentLevel(nullptr);
    manager->RefreshRewards();
    EXPECT_EQ(manager->CurrentMaxGoldReward, 10);
    EXPECT_EQ(manager->CurrentMaxSilverReward, 100);
}

TEST_F(ExploreTresureManagerTest, TheStartUpHookRefreshesTheMaxima) {
    Level().MaxGoldTresure = 8;
    Level().MaxSilverTresure = 60;
    Player::OrbRewardFromChestBonus = 50.f;
    // The call goes through the hook instead of the manager, so it also proves that the manager is
    // connected to it. Half of 8 is 4, giving 12, and half of 60 is 30, giving 90.
    GameHooks::Call(&GameHooks::refreshTreasureRewards);
    EXPECT_EQ(manager->CurrentMaxGoldReward, 12);
    EXPECT_EQ(manager->CurrentMaxSilverReward, 90);
}

TEST_F(ExploreTresureManagerTest, FreeStarterChestsGiveACommonItemAtOnceAndAreSharedWithAdTreasures) {
    // One free chest is for the item treasure and one for the ad treasure below; the counter must
    // go 2, 1, 0 across both kinds.
    Player::FreeStarterChest = 2;
    OpenFromLog(/*itemTreasure=*/true);
    ASSERT_EQ(InventorySize(), 1u);
    EXPECT_EQ(Player::Inventory->back()->rarity, Item::Rarity::Common);
    EXPECT_GE(Player::Inventory->back()->id, 20);
    EXPECT_EQ(LivePopups(), 0);
    EXPECT_EQ(Player::FreeStarterChest, 1);
    // The log tells of the find.
    EXPECT_EQ(Story(explore->exploreLog->LastEntry())->StoryText->term(), "UI_FIND_ITEM");

    auto* popup = ShowAdPopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(Player::FreeStarterChest, 0);
    EXPECT_TRUE(Shown(popup->OpenButton) && Shown(popup->CloseButton));
    // The negated "or" demands that both ad buttons are hidden, since a free chest asks for no ad.
    EXPECT_FALSE(Shown(popup->AdButton1x) || Shown(popup->AdButton2x));
}

TEST_F(ExploreTresureManagerTest,
       ItemTreasuresAfterTheFreeOnesGiveACommonItemOrForRollsUpTo35TheRareItemPopup) {
    // With 3000 opens the standard deviation of the share is about 0.009, so the tolerance of 0.03
    // below is a little over three deviations.
    constexpr int kOpens = 3000;
    int popupsShown = 0, items = 0;
    for (int i = 0; i < kOpens; ++i) {
        // The size is read anew on each pass, so emptying the inventory at the end of a pass
        // doesn't upset the comparison.
        const std::size_t before = InventorySize();
        manager->OpenItemTresure();
        if (Newest<ItemTresurePopup>()) {
            ++popupsShown;
            EXPECT_EQ(InventorySize(), before) << "the popup gives nothing by itself";
            EXPECT_TRUE(explore->isOpenTresure());
            // The popup has to go before the next open, or Newest would find it again and count an
            // item as a popup.
            ClearPopups();
        } else {
            ASSERT_EQ(InventorySize(), before + 1);
            EXPECT_EQ(Player::Inventory->back()->rarity, Item::Rarity::Common);
            ++items;
        }
        if (InventorySize() > 90) Player::Inventory->clear();
    }
    EXPECT_EQ(popupsShown + items, kOpens);
    // A roll of 0 to 35 of [0, 99] shows the popup: 36 %.
    EXPECT_NEAR(static_cast<double>(popupsShown) / kOpens, 0.36, 0.03);
    // Opening with no free chest left must not push the counter below zero.
    EXPECT_EQ(Player::FreeStarterChest, 0);
}

TEST_F(ExploreTresureManagerTest, OpeningATreasureThatWaitsOutsideTheLogRemovesIt) {
    for (bool itemTreasure : {false, true}) {
        SCOPED_TRACE(itemTreasure ? "item treasure" : "ad treasure");
        itemTreasure ? explore->exploreLog->NewItemTresureText() : explore->exploreLog->NewAdTresure();
        // Nine plain entries push the treasure out of the log, so it becomes the waiting chest
        // that CurrentChestToOpen returns.
        for (int i = 0; i < 9; ++i) explore->exploreLog->NewText();
        engine::Node* waitingChest = explore->exploreLog->CurrentChestToOpen();
        ASSERT_NE(waitingChest, nullptr);
        auto* chest = waitingChest->FindInChildren<AdTresureTemplate>();
        ASSERT_TRUE(chest->isWaiting);
        ASSERT_TRUE(chest->btnOpen->Click());
        // The frame lets the removal finish before the live nodes are counted. The nine plain
        // entries must survive it.
        rt.Frame(0.016);
        EXPECT_TRUE(Live(*waiting).empty());
        EXPECT_EQ(explore->exploreLog->CurrentChestToOpen(), nullptr);
        EXPECT_EQ(Live(*log).size(), 9u);
        ClearPopups();
    }
}

TEST_F(ExploreTresureManagerTest, ATreasureInTheLogOpensOnceAndStaysThere) {
    auto* chest = OpenFromLog(/*itemTreasure=*/false);
    EXPECT_FALSE(chest->btnOpen->interactable);
    // Click reports whether the press was taken, and a button that isn't interactable refuses it.
    // The single live popup below confirms that the second press had no effect.
    EXPECT_FALSE(chest->btnOpen->Click()) << "a second press opens nothing";
    rt.Frame(0.016);
    EXPECT_EQ(LivePopups(), 1);
    EXPECT_FALSE(chest->node()->destroyed());
    EXPECT_TRUE(explore->isOpenTresure());
    // An opened treasure keeps the explorer in its open state until the popup is closed, here
    // without taking the reward.
    manager->CloseWithout();
    EXPECT_FALSE(explore->isOpenTresure());
}

}  // namespace
