// The elixir across restarts, its label and payments; the scroll of wisdom's income and its payment.
#include "progression/boost_elixir_manager.h"

#include <gtest/gtest.h>

#include "progression/books_fixture.h"
#include "progression/elixir_manager.h"
#include "progression/get_player_stats.h"
#include "progression/scroll_of_wisdom.h"
#include "ui/canvas_manager.h"

namespace {

// Tests two timed rewards on the loaded scene. The elixir is started by an ad and runs against the
// wall clock, so its tests move the clock with or without game time and restart in between. The
// scroll counts down in game time and pays its summed taps only at the end. Both take their
// amounts from the experience a click gives, so the tests read or fix that value before they
// compare payments.
struct ElixirTest : books_test::BooksScene {
    // Drinks through the popup page, its ad watched to the end.
    void Drink() {
        Find<CanvasManager>()->ChangeSubPanel(CanvasManager::SubPanels::Elixir);
        app->Advance(0.05);
        auto* drink = Btn("Popups/UniversalPopup/ElixirPanel/Drink");
        ASSERT_NE(drink, nullptr);
        ASSERT_TRUE(drink->Click());
        // Checked before the ad completes, because CompleteAd finishes whatever request is
        // pending.
        ASSERT_EQ(Ads()->adType(), AdManager::AdType::ElixirBoost);
        CompleteAd();
    }
    std::string MainLabel() { return Text("MainCanvas/TopBar/Exp/ElixirTimer/Timer")->text(); }
};

struct CreepingElixirTest : ElixirTest {
    void SetUp() override {
        // Has to be set before the base SetUp, which launches the game and picks its clock there.
        // With a clock that moves on at every read, slightly less than an hour is left by the time
        // a label is drawn, hence 00:59:59.
        creeping = true;
        ElixirTest::SetUp();
    }
};

}  // namespace

TEST_F(CreepingElixirTest, RightAfterDrinkingBothLabelsShow005959) {
    Drink();
    EXPECT_TRUE(Player::isBoostElixirActive);
    EXPECT_TRUE(Shows("MainCanvas/TopBar/Exp/ElixirTimer"));
    EXPECT_EQ(MainLabel(), "00:59:59");
    EXPECT_EQ(Text("Popups/UniversalPopup/ElixirPanel/Timer")->text(), "00:59:59");
    EXPECT_FALSE(Btn("Popups/UniversalPopup/ElixirPanel/Drink")->interactable);
}

TEST_F(ElixirTest, EverySecondPaysOneStepOfExperienceToTheHero) {
    Drink();
    // Read after the drink, so that only the three seconds played are counted.
    const long long exp = Player::PlayerCurrentExp;
    const int step = GetPlayerStats::GetPlayerExpOnClick();
    Play(3);
    EXPECT_EQ(Player::PlayerCurrentExp, exp + 3 * step);
}

TEST_F(ElixirTest, ARestartHalfAnHourLaterResumesWithAboutHalfAnHourLeftAndPaysNothingForTheAbsence) {
    Drink();
    Close();
    SetLocal(10, 30);
    Start();
    EXPECT_TRUE(Player::isBoostElixirActive);
    EXPECT_TRUE(Shows("MainCanvas/TopBar/Exp/ElixirTimer"));
    const double left = BoostElixirManager::Remaining().TotalMinutes();
    // The drink at 10:00 lasts until 11:00. The tolerance of 0.1 minutes allows 6 s for loading.
    EXPECT_NEAR(left, 30, 0.1);
    EXPECT_EQ(MainLabel(), BoostElixirManager::RemainingText(BoostElixirManager::Remaining()));
    EXPECT_EQ(MainLabel().substr(0, 3), "00:");
    // Only the seconds played since the loading resumed it have paid.
    const int step = GetPlayerStats::GetPlayerExpOnClick();
    // Paying for the half hour away would add about 1800 steps, far above this limit.
    EXPECT_LE(Player::PlayerCurrentExp, 3LL * step);
}

TEST_F(ElixirTest, ARestartAfterTheHourEndsItWithoutPayingAndTheDrinkOpensAgain) {
    Drink();
    Close();
    // Five minutes past the end of the hour that began at 10:00.
    SetLocal(11, 5);
    Start();
    const long long exp = Player::PlayerCurrentExp;
    EXPECT_FALSE(Player::isBoostElixirActive);
    EXPECT_FALSE(Shows("MainCanvas/TopBar/Exp/ElixirTimer"));
    Play(3);
    EXPECT_EQ(Player::PlayerCurrentExp, exp);
    Find<CanvasManager>()->ChangeSubPanel(CanvasManager::SubPanels::Elixir);
    app->Advance(0.05);
    EXPECT_TRUE(Btn("Popups/UniversalPopup/ElixirPanel/Drink")->interactable);
}

TEST_F(ElixirTest, TheElixirEndsOnceItsHourIsOverWhileTheGameRuns) {
    Drink();
    // Jumps the wall clock without game time. Two played seconds then bring it to 3600, where the
    // elixir still counts as active, and its end has to show within the next three.
    clock->AdvanceSeconds(3598);
    Play(2);
    EXPECT_TRUE(Player::isBoostElixirActive);
    Play(3);
    EXPECT_FALSE(Player::isBoostElixirActive);
    EXPECT_FALSE(Shows("MainCanvas/TopBar/Exp/ElixirTimer"));
}

TEST(BoostElixirManager, RemainingTextIsHoursMinutesSecondsAndStopsAtZero) {
    const struct {
        double seconds;
        const char* text;
    } cases[] = {
        {3599.9, "00:59:59"}, {3600, "01:00:00"}, {61, "00:01:01"}, {-5, "00:00:00"}, {90000, "25:00:00"}};
    for (const auto& c : cases)
        EXPECT_EQ(BoostElixirManager::RemainingText(engine::TimeSpan::FromSeconds(c.seconds)), c.text)
            << c.seconds;
}

TEST_F(ElixirTest, TheScrollPaysItsSummedIncomeAsWisdomWhenItsCountdownEnds) {
    // Adds whatever is missing to bring the experience per click to exactly 10, so the amounts
    // below do not depend on the starting profile.
    Player::ExpPermanentBonus += 10 - GetPlayerStats::GetPlayerExpOnClick();
    ASSERT_EQ(GetPlayerStats::GetPlayerExpOnClick(), 10);
    Find<CanvasManager>()->ChangeSubPanel(CanvasManager::SubPanels::ScrollOfWisdome);
    app->Advance(0.05);
    auto* scroll = Find<ScrollOfWisdom>();
    ASSERT_NE(scroll, nullptr);
    EXPECT_EQ(scroll->income, 45);
    EXPECT_EQ(scroll->popUpIncomeInfo->Parameter("ICOME"), "45");
    const int wisdom = Player::PlayerCurrentWisdom;
    auto* tap = Btn("Popups/ScrollOfWisdomePanel/Tap");
    ASSERT_NE(tap, nullptr);
    // Each tap adds 45, so three make 135. The sum is only shown for now and reaches the player's
    // wisdom when the countdown ends.
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(tap->Click());
    EXPECT_EQ(scroll->currentIncomeLabel->Parameter("CURRENTINCOME"), "135");
    app->Advance(29.5);
    EXPECT_EQ(Player::PlayerCurrentWisdom, wisdom);
    app->Advance(10);
    EXPECT_TRUE(scroll->isFinished());
    EXPECT_EQ(Player::PlayerCurrentWisdom, wisdom + 135);
    EXPECT_EQ(scroll->timer->text(), "00");
    EXPECT_FALSE(tap->Click());  // over: taps count no more
    // Calls the method past the button, as a late tap must add nothing by either route.
    scroll->Click();
    app->Advance(5);
    EXPECT_EQ(Player::PlayerCurrentWisdom, wisdom + 135);
}

TEST_F(ElixirTest, AScrollClosedBeforeItsEndPaysNothing) {
    Find<CanvasManager>()->ChangeSubPanel(CanvasManager::SubPanels::ScrollOfWisdome);
    app->Advance(0.05);
    const int wisdom = Player::PlayerCurrentWisdom;
    ASSERT_TRUE(Btn("Popups/ScrollOfWisdomePanel/Tap")->Click());
    ASSERT_TRUE(Btn("Popups/ScrollOfWisdomePanel/Close")->Click());
    // Longer than the open scroll needs to pay out, so a countdown that outlived the closing would
    // show up in the wisdom.
    app->Advance(40);
    EXPECT_EQ(Node("Popups/ScrollOfWisdomePanel"), nullptr);
    EXPECT_EQ(Player::PlayerCurrentWisdom, wisdom);
}
