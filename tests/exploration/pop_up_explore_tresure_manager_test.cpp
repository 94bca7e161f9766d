// The ad-treasure popup: button layouts by roll, rewards, free opening and the ad openings.
#include "exploration/pop_up_explore_tresure_manager.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <set>

#include "exploration/treasure_fixture.h"

namespace {

using testing_support::TreasureFixture;
using RewType = PopUpExploreTresureManager::RewType;

// Which buttons a popup shows.
enum class Buttons { FreeOrDoubled, FreeOnly, AdOrLeave, Starter, Other };

// Works on popups rolled by the game itself. LayoutOf() turns the four buttons into one Buttons
// value, Expected() gives the value a roll should lead to, and PopupWith() keeps rolling until a
// test gets the popup it needs. SetUp() leaves no free starter chests, so a test that wants them
// must set the count itself.
struct PopUpExploreTresureManagerTest : TreasureFixture {
    // Goes only by which button nodes are active; a null button counts as hidden. Whether a button
    // can be pressed plays no part, so an offline popup with a dead ad button still has its usual
    // layout.
    static Buttons LayoutOf(const PopUpExploreTresureManager& p) {
        const bool open = Shown(p.OpenButton), x2 = Shown(p.AdButton2x), x1 = Shown(p.AdButton1x),
                   close = Shown(p.CloseButton);
        if (open && x2 && !x1 && !close) return Buttons::FreeOrDoubled;
        if (open && !x2 && !x1 && !close) return Buttons::FreeOnly;
        if (!open && !x2 && x1 && close) return Buttons::AdOrLeave;
        if (open && !x2 && !x1 && close) return Buttons::Starter;
        // Expected() never returns Other, so an unforeseen mix of buttons fails the layout test.
        return Buttons::Other;
    }
    // Splits the 100 rolls into 0 to 24 (25 values), 26 to 64 (39 values), and 25 together with 65
    // to 99 (36 values). Roll 25 stands alone: it is FreeOnly although both of its neighbours give
    // an ad button.
    static Buttons Expected(int chanceOnAd) {
        if (chanceOnAd <= 24) return Buttons::FreeOrDoubled;
        if (chanceOnAd == 25 || chanceOnAd >= 65) return Buttons::FreeOnly;
        return Buttons::AdOrLeave;
    }
    // A popup whose reward is of `type` (and whose buttons are `layout`, when given).
    PopUpExploreTresureManager* PopupWith(RewType type, std::optional<Buttons> layout = {}) {
        // Gold is expected in about 20 percent of popups and FreeOrDoubled in 25. If the two draws
        // are independent, that pair turns up about once in 20 rolls, so 500 tries leave a wide
        // margin.
        for (int i = 0; i < 500; ++i) {
            auto* p = ShowAdPopup();
            if (p->rewType == type && (!layout || LayoutOf(*p) == *layout)) return p;
            // Rejected popups are removed before the next roll, so the one returned is alone on
            // the layer. The LivePopups() counts in the tests rely on this.
            ClearPopups();
        }
        // ADD_FAILURE does not stop the test, so callers must still check the result for null
        // before using it.
        ADD_FAILURE() << "no such popup in 500 rolls";
        return nullptr;
    }
};

// With 10000 popups the standard deviation of each share is at most about 0.005, so the tolerance
// of 0.015 is some three deviations wide. The loop also checks each popup against its own roll,
// which catches a wrong band edge that the shares would hide.
TEST_F(PopUpExploreTresureManagerTest,
       AfterTheFreeChestsTheThreeButtonLayoutsFollowTheRollIn25And36And39Percent) {
    constexpr int kPopups = 10000;
    std::map<Buttons, int> count;
    std::set<int> rolls;
    for (int i = 0; i < kPopups; ++i) {
        auto* p = ShowAdPopup();
        ASSERT_NE(p, nullptr);
        const Buttons layout = LayoutOf(*p);
        ASSERT_EQ(layout, Expected(p->chanceOnAd)) << "roll " << p->chanceOnAd;
        ++count[layout];
        rolls.insert(p->chanceOnAd);
        p->Close();
        if (i % 100 == 99) rt.Frame(0.016);
    }
    // Every roll of [0, 99] came up, so each band edge (24, 25, 26, 64, 65) was checked.
    EXPECT_EQ(rolls.size(), 100u);
    // 100 different whole numbers with a minimum of 0 and a maximum of 99 leave no gap and no roll
    // outside the range.
    EXPECT_EQ(*rolls.begin(), 0);
    EXPECT_EQ(*rolls.rbegin(), 99);
    EXPECT_NEAR(count[Buttons::FreeOrDoubled] / double(kPopups), 0.25, 0.015);
    EXPECT_NEAR(count[Buttons::FreeOnly] / double(kPopups), 0.36, 0.015);
    EXPECT_NEAR(count[Buttons::AdOrLeave] / double(kPopups), 0.39, 0.015);
}

// The upper limits are exclusive: silver stops at 109 under a limit of 110, gold at 10 under 11.
// Experience is 45 to 149 steps times 2, which gives 90 to 298.
TEST_F(PopUpExploreTresureManagerTest, RewardsAreSilverGoldOrExperienceInTheirRanges) {
    // Silver 100 with a 10 % orb bonus: 36 to 109; gold 10 (11 with it): 2 to 10; experience with 2 per step:
    // 90 to 298.
    Level().MaxSilverTresure = 100;
    Level().MaxGoldTresure = 10;
    Level().ExpForStep = 2;
    Player::OrbRewardFromChestBonus = 10.f;
    // The limits and the orb bonus are set before this call, and the popups are drawn after it.
    manager->RefreshRewards();
    struct Seen {
        // lo starts above and hi below any reward expected here, so the first popup of a type sets
        // both.
        int n = 0, lo = 1 << 30, hi = -1;
    };
    std::map<RewType, Seen> seen;
    constexpr int kPopups = 20000;
    for (int i = 0; i < kPopups; ++i) {
        auto* p = ShowAdPopup();
        auto& s = seen[p->rewType];
        ++s.n;
        s.lo = std::min(s.lo, p->Reward);
        s.hi = std::max(s.hi, p->Reward);
        EXPECT_EQ(p->rewardText->text(), std::to_string(p->Reward));
        EXPECT_EQ(p->SilverImage->activeSelf(), p->rewType == RewType::silver);
        EXPECT_EQ(p->GoldImage->activeSelf(), p->rewType == RewType::gold);
        EXPECT_EQ(p->ExpImage->activeSelf(), p->rewType == RewType::exp);
        if (p->rewType == RewType::exp) {
            // Experience is paid in whole steps of 2, so an odd reward would be wrong even inside
            // the range.
            EXPECT_EQ(p->Reward % 2, 0);
        }
        if (p->rewType == RewType::silver) {
            EXPECT_EQ(p->MaxSilver, 110);
        }
        p->Close();
        if (i % 100 == 99) rt.Frame(0.016);
        // Stops at the first bad popup instead of repeating the same failure up to 20000 times.
        if (HasFailure()) return;
    }
    // Must come before the lookups below, because operator[] would add a missing type and bring
    // the size to 3.
    EXPECT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[RewType::silver].lo, 36);
    EXPECT_EQ(seen[RewType::silver].hi, 109);
    EXPECT_EQ(seen[RewType::gold].lo, 2);
    EXPECT_EQ(seen[RewType::gold].hi, 10);
    // The exact ends have to be drawn. About 6000 experience popups share 105 possible values, so
    // with even odds each value comes up some 57 times.
    EXPECT_EQ(seen[RewType::exp].lo, 90);
    EXPECT_EQ(seen[RewType::exp].hi, 298);
    EXPECT_NEAR(seen[RewType::silver].n / double(kPopups), 0.5, 0.015);
    EXPECT_NEAR(seen[RewType::gold].n / double(kPopups), 0.2, 0.015);
    EXPECT_NEAR(seen[RewType::exp].n / double(kPopups), 0.3, 0.015);
}

TEST_F(PopUpExploreTresureManagerTest, OpeningForFreePaysTheShownRewardInItsCurrencyAndCloses) {
    Level().MaxSilverTresure = 300;
    Level().MaxGoldTresure = 30;
    manager->RefreshRewards();
    for (RewType type : {RewType::silver, RewType::gold, RewType::exp}) {
        auto* p = PopupWith(type, Buttons::FreeOnly);
        ASSERT_NE(p, nullptr);
        const int silver = Player::PlayerSilver, gold = Player::PlayerGold;
        const auto exp = Player::PlayerCurrentExp;
        // With a reward of 0 the balance checks below would pass even if nothing were paid.
        ASSERT_GT(p->Reward, 0);
        ASSERT_TRUE(p->OpenButton->Click());
        // All three balances are compared each time, so a reward paid into the wrong currency
        // fails too. The reads through p come before the frame, after which the popup is expected
        // to be gone.
        EXPECT_EQ(Player::PlayerSilver, silver + (type == RewType::silver ? p->Reward : 0));
        EXPECT_EQ(Player::PlayerGold, gold + (type == RewType::gold ? p->Reward : 0));
        EXPECT_EQ(Player::PlayerCurrentExp, exp + (type == RewType::exp ? p->Reward : 0));
        rt.Frame(0.016);
        EXPECT_EQ(LivePopups(), 0);
        EXPECT_EQ(ads->shown, 0);
    }
}

TEST_F(PopUpExploreTresureManagerTest, AWatchedAdPaysDoubleOrSingleAndClosesThePopup) {
    Level().MaxSilverTresure = 300;
    Level().MaxGoldTresure = 30;
    manager->RefreshRewards();
    const struct {
        RewType type;
        Buttons layout;
        int factor;
    } cases[] = {
        {RewType::silver, Buttons::FreeOrDoubled, 2}, {RewType::gold, Buttons::FreeOrDoubled, 2},
        {RewType::exp, Buttons::FreeOrDoubled, 2},    {RewType::silver, Buttons::AdOrLeave, 1},
        {RewType::gold, Buttons::AdOrLeave, 1},       {RewType::exp, Buttons::AdOrLeave, 1},
    };
    // Each currency is tried with both ad buttons: doubled next to a free opening, single when an
    // ad is the only way to the reward.
    for (const auto& c : cases) {
        auto* p = PopupWith(c.type, c.layout);
        ASSERT_NE(p, nullptr);
        const int silver = Player::PlayerSilver, gold = Player::PlayerGold, orb = Player::OrbCurrentProgress;
        const auto exp = Player::PlayerCurrentExp;
        // Copied before the ad completes, as the popup closes on completion.
        const int reward = p->Reward;
        ASSERT_TRUE((c.factor == 2 ? p->AdButton2x : p->AdButton1x)->Click());
        EXPECT_EQ(Player::PlayerSilver + Player::PlayerGold, silver + gold) << "nothing before the ad ends";
        ads->Complete();
        const int paid = c.factor * reward;
        EXPECT_EQ(Player::PlayerSilver, silver + (c.type == RewType::silver ? paid : 0));
        EXPECT_EQ(Player::PlayerGold, gold + (c.type == RewType::gold ? paid : 0));
        EXPECT_EQ(Player::PlayerCurrentExp, exp + (c.type == RewType::exp ? paid : 0));
        // A completed ad adds one to the orb progress whether it paid double or single. orb is
        // read again for each case, so the step is always one.
        EXPECT_EQ(Player::OrbCurrentProgress, orb + 1);
        rt.Frame(0.016);
        EXPECT_EQ(LivePopups(), 0);
    }
}

TEST_F(PopUpExploreTresureManagerTest, AnAdNotWatchedToTheEndOrNotReadyGrantsNothingAndKeepsThePopup) {
    auto* p = PopupWith(RewType::silver, Buttons::AdOrLeave);
    ASSERT_NE(p, nullptr);
    const int silver = Player::PlayerSilver, orb = Player::OrbCurrentProgress;
    ASSERT_TRUE(p->AdButton1x->Click());
    EXPECT_EQ(ads->shown, 1);  // closed early: the service raises no completion
    ads->ready = false;
    // The press itself succeeds although no ad is ready; only the unchanged count of shown ads
    // tells the difference. Offline, by contrast, the button refuses the click.
    ASSERT_TRUE(p->AdButton1x->Click());
    EXPECT_EQ(ads->shown, 1);
    rt.Frame(0.016);
    EXPECT_EQ(Player::PlayerSilver, silver);
    EXPECT_EQ(Player::OrbCurrentProgress, orb);
    EXPECT_EQ(LivePopups(), 1);
    // It can still be left.
    ASSERT_TRUE(p->CloseButton->Click());
    rt.Frame(0.016);
    EXPECT_EQ(LivePopups(), 0);
    EXPECT_EQ(Player::PlayerSilver, silver);
}

TEST_F(PopUpExploreTresureManagerTest, APopupGoneBeforeItsAdEndsIsPaidNothingAndTheNextOneIsPaidItsOwn) {
    auto* first = PopupWith(RewType::silver, Buttons::AdOrLeave);
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(first->AdButton1x->Click());
    first->Close();
    rt.Frame(0.016);
    // Taken before the late completion and used to the end of the test, so a payment for the first
    // popup would also upset the final sums.
    const int silver = Player::PlayerSilver, gold = Player::PlayerGold;
    ads->Complete();
    EXPECT_EQ(Player::PlayerSilver, silver);

    auto* second = PopupWith(RewType::gold, Buttons::FreeOrDoubled);
    ASSERT_NE(second, nullptr);
    ASSERT_TRUE(second->AdButton2x->Click());
    ads->Complete();
    EXPECT_EQ(Player::PlayerGold, gold + 2 * second->Reward);
    EXPECT_EQ(Player::PlayerSilver, silver);
}

TEST_F(PopUpExploreTresureManagerTest, OfflineTheAdButtonsShowButCannotBePressedWhileFreeAndLeaveStillWork) {
    network->online = false;
    auto* doubled = PopupWith(RewType::silver, Buttons::FreeOrDoubled);
    ASSERT_NE(doubled, nullptr);
    EXPECT_FALSE(doubled->AdButton2x->Click());
    const int silver = Player::PlayerSilver;
    EXPECT_TRUE(doubled->OpenButton->Click());
    EXPECT_EQ(Player::PlayerSilver, silver + doubled->Reward);
    ClearPopups();

    auto* adOnly = PopupWith(RewType::gold, Buttons::AdOrLeave);
    ASSERT_NE(adOnly, nullptr);
    EXPECT_FALSE(adOnly->AdButton1x->Click());
    EXPECT_TRUE(adOnly->CloseButton->Click());
    // Neither refused click reached the ads service.
    EXPECT_EQ(ads->shown, 0);
    // Back online, the next popup's ad button works again.
    network->online = true;
    ClearPopups();
    auto* again = PopupWith(RewType::gold, Buttons::AdOrLeave);
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->AdButton1x->Click());
}

TEST_F(PopUpExploreTresureManagerTest, TheFreeStarterChestsAreUsedOnePerPopupShown) {
    Player::FreeStarterChest = 3;
    for (int left = 2; left >= 0; --left) {
        auto* p = ShowAdPopup();
        EXPECT_EQ(LayoutOf(*p), Buttons::Starter);
        // Checked before any button is pressed: showing the popup uses up the chest, not opening
        // it.
        EXPECT_EQ(Player::FreeStarterChest, left);
        ASSERT_TRUE(p->CloseButton->Click());  // leaving a free chest still uses it
        rt.Frame(0.016);
    }
    // With the count at 0 the buttons follow the roll again, and the count does not fall below 0.
    auto* p = ShowAdPopup();
    EXPECT_EQ(LayoutOf(*p), Expected(p->chanceOnAd));
    EXPECT_EQ(Player::FreeStarterChest, 0);
}

}  // namespace
