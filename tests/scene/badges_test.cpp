// Badges through the scene: the daily gift shows a waiting reward until it is claimed and again on
// the next day; the hero button shows unspent talent points; the bag shows items found since it
// was last open.
#include "scene/badges.h"

#include <gtest/gtest.h>

#include "engine/button.h"
#include "engine/clock.h"
#include "scene/game_app.h"
#include "state/player.h"
#include "support/temp_dir.h"

namespace {

// Runs the whole app on a fake clock, a temporary folder and a fixed seed, and reads a badge as
// the active flag of its node. Press clicks a button and runs one frame; a test that changes the
// state or the clock directly runs a frame itself before it looks at the badge. The app is
// declared last, so it is destroyed before the clock and the folder it was given.
struct BadgesTest : ::testing::Test {
    testing_support::TempDir dir;
    std::shared_ptr<engine::FakeClock> clock = std::make_shared<engine::FakeClock>(
        engine::DateTime{engine::DateTime::FromUnixMillisecondsUtc(1798000000000LL)});
    std::unique_ptr<GameApp> app;

    void SetUp() override {
        GameOptions o;
        o.dataDir = dir.str();
        o.clock = clock;
        o.seed = 1;
        app = std::make_unique<GameApp>(o);
        ASSERT_EQ(app->error(), "");
        // Ten seconds carry the launch past its start, then the time scale of 0 holds scaled game
        // time still while the tests run single frames.
        app->Advance(10);
        app->runtime().time().setTimeScale(0);
    }
    // A missing node fails the test as well as returning false, so a wrong path cannot pass as a
    // hidden badge.
    bool Shown(const std::string& path) {
        auto* n = app->root().Find(path);
        EXPECT_NE(n, nullptr) << path;
        return n && n->activeSelf();
    }
    void Press(const std::string& path) {
        auto* n = app->root().Find(path);
        ASSERT_NE(n, nullptr) << path;
        ASSERT_TRUE(n->Get<engine::Button>()->Click()) << path;
        app->Frame(0.016);
    }
};

constexpr const char* kGift = "MainCanvas/TopBar/Row/DailyReward/Icon/Waiting";

}  // namespace

TEST_F(BadgesTest, DailyGiftUntilClaimedAndAgainTheNextDay) {
    EXPECT_TRUE(Shown(kGift));
    Press("MainCanvas/TopBar/Row/DailyReward");
    Press("Popups/UniversalPopup/DailyRewardPanel/Buttons/Claim");
    EXPECT_FALSE(Shown(kGift));
    // A full day crosses midnight whatever the starting hour, while the game itself runs just one
    // frame.
    clock->AdvanceSeconds(24 * 3600);
    app->Frame(0.016);
    EXPECT_TRUE(Shown(kGift));
}

TEST_F(BadgesTest, HeroPointsAndNewItems) {
    EXPECT_FALSE(Shown("MainCanvas/NavBar/Hero/Icon/New"));
    Player::LevelSkillPoints = 1;
    app->Frame(0.016);
    EXPECT_TRUE(Shown("MainCanvas/NavBar/Hero/Icon/New"));

    EXPECT_FALSE(Shown("MainCanvas/NavBar/Inventory/Icon/New"));
    Player::ItemsCollected += 1;
    app->Frame(0.016);
    EXPECT_TRUE(Shown("MainCanvas/NavBar/Inventory/Icon/New"));
    Press("MainCanvas/NavBar/Inventory");
    app->Frame(0.016);
    EXPECT_FALSE(Shown("MainCanvas/NavBar/Inventory/Icon/New"));
}
