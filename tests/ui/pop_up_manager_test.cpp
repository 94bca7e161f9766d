// Popups through the whole scene: text, reward notice, and the daily reward cycle over days.
#include "ui/pop_up_manager.h"

#include <gtest/gtest.h>

#include "engine/button.h"
#include "engine/clock.h"
#include "engine/group.h"
#include "engine/label.h"
#include "scene/game_app.h"
#include "state/currency_converter.h"
#include "state/player.h"
#include "support/temp_dir.h"
#include "ui/universal_popup.h"

namespace {

using testing_support::TempDir;

// Runs the whole game on a fake clock and checks popup windows by their nodes, labels and buttons.
// The fixture launches the app in a temporary folder at noon on 30 December. Tests open a window
// through PopUpManager or the top bar, read it, and clear it before opening another. Money is
// checked as the change in Player::PlayerSilver, so the starting balance does not matter. Days
// pass only when a test moves the shared clock, which the game holds too.
engine::DateTime LocalNoon(int year, int month, int day) {
    return engine::DateTime::FromParts(year, month, day, 12, 0, 0, 0, engine::DateTimeKind::Local);
}

struct PopupTest : ::testing::Test {
    TempDir dir;
    std::shared_ptr<engine::FakeClock> clock = std::make_shared<engine::FakeClock>(engine::DateTime{});
    std::unique_ptr<GameApp> app;
    PopUpManager* popups = nullptr;

    void SetUp() override {
        // Installed before the clock is given a local time, so noon is meant at a fixed offset of
        // 7200 s whatever zone the machine uses.
        engine::SetTimeZone(std::make_shared<engine::FixedOffsetTimeZone>(2 * 3600));
        clock->SetLocal(LocalNoon(2026, 12, 30));
        GameOptions o;
        o.dataDir = dir.str();
        o.clock = clock;
        o.language = "en";
        app = std::make_unique<GameApp>(o);
        ASSERT_EQ(app->error(), "");
        app->Advance(6);
        popups = app->runtime().FindObjectOfType<PopUpManager>();
        ASSERT_NE(popups, nullptr);
    }
    void TearDown() override {
        // The game goes first, so it is never left running under a different time zone from the
        // one it started with.
        app.reset();
        engine::SetTimeZone(nullptr);
    }

    // A missing node or label gives a marker with the path instead of a null access, so a failed
    // comparison names what was not found.
    std::string Text(engine::Node* window, const std::string& path) {
        auto* n = window->Find(path);
        return n && n->Get<engine::Label>() ? n->Get<engine::Label>()->text() : "<missing " + path + ">";
    }
    // The path must exist in the window; unlike Text, there is no fallback here.
    engine::Button* Btn(engine::Node* window, const std::string& path) {
        return window->Find(path)->Get<engine::Button>();
    }

    // Opens the daily reward through the top bar's button, as the player does.
    engine::Node* OpenDaily() {
        EXPECT_TRUE(app->root().Find("MainCanvas/TopBar/Row/DailyReward")->Get<engine::Button>()->Click());
        return app->root().Find("Popups")->children().back().get();
    }
    // Names of the window's contents that are shown.
    static std::string ShownPanels(engine::Node* window) {
        // Names are joined in the fixed order of the list, so a result equal to one name also
        // proves that the other four panels are hidden.
        std::string shown;
        for (const char* name :
             {"UniversalPanel", "RewardPanel", "DailyRewardPanel", "ElixirPanel", "ScrollOfWisdomPanel"})
            if (window->Find(name)->activeSelf()) shown += (shown.empty() ? "" : " ") + std::string(name);
        return shown;
    }
    void CloseAll() {
        for (auto& w : app->root().Find("Popups")->children()) w->Destroy();
        // This frame lets the destroyed windows leave the list; OpenDaily takes the last child as
        // its own window.
        app->Advance(0.05);
    }
};

}  // namespace

TEST_F(PopupTest, TextPopupFadesInAndClosesAtTheEndOfTheFrame) {
    auto* p = popups->ShowUniversalPopup("CONTENT_LOCKED", 7);
    ASSERT_NE(p, nullptr);
    auto* g = p->node()->Get<engine::Group>();
    EXPECT_EQ(g->alpha, 0.f);
    // The fade starts at 0 and has to be complete within these 0.4 s.
    app->Advance(0.4);
    EXPECT_EQ(g->alpha, 1.f);
    EXPECT_EQ(p->textLabel->Parameter("UNLOCKLEVEL"), "7");
    EXPECT_TRUE(p->UniversalPanel->activeSelf());
    EXPECT_FALSE(p->DailyRewardPanel->activeSelf());
    p->CLose();
    app->Advance(0.05);
    EXPECT_TRUE(app->root().Find("Popups")->children().empty());
}

TEST_F(PopupTest, RewardNoticeShowsExperienceInTheTitleAndHidesTheText) {
    auto* p = popups->ShowReward("REWARD_PANEL_TITLE_EXP", "UI/Currency/Experience", 228, "EMPTY");
    EXPECT_EQ(p->TitleTextReward->text(), "+228 experience");
    EXPECT_FALSE(p->rewardText->node()->activeSelf());
    EXPECT_EQ(p->node()->Get<engine::Group>()->alpha, 1.f) << "a reward notice does not fade";
}

TEST_F(PopupTest, DailyRewardPaysOncePerDayAndFollowsTheCycle) {
    // Entries 50, 100, 150, 250, 400, 600, 1000: 0..6, then 1, 2, ...
    const int expected[] = {50, 100, 150, 250, 400, 600, 1000, 100, 150};
    // The eighth claim pays 100, not 50: after the seventh entry the cycle goes back to entry 1
    // and skips entry 0.
    for (int day = 0; day < 9; ++day) {
        auto* w = OpenDaily();
        EXPECT_EQ(Text(w, "DailyRewardPanel/Day"), "Day " + std::to_string(Player::DailyDayNumber + 1));
        const int before = Player::PlayerSilver;
        ASSERT_TRUE(Btn(w, "DailyRewardPanel/Buttons/Claim")->Click()) << "day " << day;
        EXPECT_EQ(Player::PlayerSilver - before, expected[day]) << "day " << day;
        EXPECT_FALSE(Btn(w, "DailyRewardPanel/Buttons/Claim")->CanClick());
        // One panel is left in the window: the notice of what was paid.
        EXPECT_EQ(ShownPanels(w), "RewardPanel") << "day " << day;
        EXPECT_EQ(Text(w, "RewardPanel/Title"), "Reward received");
        EXPECT_EQ(Text(w, "RewardPanel/Text"),
                  "+" + CurrencyConverter::CurrencyToString(expected[day]) + " silver")
            << "day " << day;
        CloseAll();
        // The same day again: taken.
        auto* again = OpenDaily();
        // This is a newly opened window, so the refusal comes from the remembered claim and not
        // from the state of the old button.
        EXPECT_FALSE(Btn(again, "DailyRewardPanel/Buttons/Claim")->CanClick());
        EXPECT_EQ(Text(again, "DailyRewardPanel/Info"), "Today's reward is taken. Come back tomorrow!");
        CloseAll();
        clock->AdvanceSeconds(24 * 3600);  // across midnight, and on day 1 across the year's end
    }
}

TEST_F(PopupTest, DoubledClaimPaysTwiceThenPlainAgain) {
    auto* w = OpenDaily();
    auto* p = w->Get<UniversalPopup>();
    p->isDoubleReward = true;  // what a completed ad sets
    const int before = Player::PlayerSilver;
    p->ClaimDailyReward();
    // The first day's entry is 50, paid twice.
    EXPECT_EQ(Player::PlayerSilver - before, 100);
    EXPECT_FALSE(p->isDoubleReward);
    EXPECT_EQ(ShownPanels(w), "RewardPanel");
    EXPECT_EQ(Text(w, "RewardPanel/Text"), "+100 silver");
    CloseAll();
    clock->AdvanceSeconds(24 * 3600);
    auto* w2 = OpenDaily();
    const int mid = Player::PlayerSilver;
    Btn(w2, "DailyRewardPanel/Buttons/Claim")->Click();
    // Also 100, but for another reason: this is the second day's plain entry, and a doubling that
    // had stuck would pay 200.
    EXPECT_EQ(Player::PlayerSilver - mid, 100);
}

TEST_F(PopupTest, ClockSetBackKeepsTheRewardTaken) {
    auto* w = OpenDaily();
    Btn(w, "DailyRewardPanel/Buttons/Claim")->Click();
    CloseAll();
    // Three days back puts the date before that of the claim, so a check that only asked whether
    // the dates differ would pay again.
    clock->AdvanceSeconds(-3 * 24 * 3600);
    auto* back = OpenDaily();
    EXPECT_FALSE(Btn(back, "DailyRewardPanel/Buttons/Claim")->CanClick());
    EXPECT_TRUE(back->Find("DailyRewardPanel/Taken")->activeSelf());
}

TEST_F(PopupTest, CountdownShowsTimeToMidnight) {
    clock->SetLocal(engine::DateTime::FromParts(2026, 12, 31, 23, 59, 58, 0, engine::DateTimeKind::Local));
    // The count reads 1 and not 2 at 23:59:58. The 2.5 s added next lead half a second into the
    // new day, where it starts again from the top.
    EXPECT_EQ(UniversalPopup::TimeLeftToday(), "00:00:01");
    clock->AdvanceSeconds(2.5);
    EXPECT_EQ(UniversalPopup::TimeLeftToday(), "23:59:59");
}
