// The top bar mirrors Player: whatever changes it, and whenever, it shows at the end of that frame.
#include "session/scene_start_manager.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/clock.h"
#include "engine/label.h"
#include "scene/game_app.h"
#include "state/player.h"
#include "support/temp_dir.h"

namespace {

// Changes static Player fields directly, runs a single frame of a sixtieth of a second and reads
// the texts of the labels under the top bar. The game is started offline and taken past its
// loading sequence first, so that one frame is all that lies between a change and the check. One
// test goes through the labels one by one, the other repeats the check with the time scale at
// zero.
constexpr double kFrame = 1.0 / 60;

struct TopBarTest : ::testing::Test {
    testing_support::TempDir dir;
    std::unique_ptr<GameApp> app;

    void SetUp() override {
        GameOptions o;
        o.dataDir = dir.str();
        o.clock = std::make_shared<engine::FakeClock>(
            engine::DateTime{engine::DateTime::FromUnixMillisecondsUtc(1798000000000LL)});
        o.seed = 1;
        o.language = "en";
        o.offline = true;
        app = std::make_unique<GameApp>(o);
        ASSERT_EQ(app->error(), "");
        app->Advance(6);  // the loading sequence is over
    }
    // A missing node or label gives a marker text with the path in it, so a wrong path shows up in
    // the failed comparison instead of crashing.
    std::string Text(const std::string& path) {
        auto* n = app->root().Find("MainCanvas/TopBar/" + path);
        auto* l = n ? n->Get<engine::Label>() : nullptr;
        return l ? l->text() : "<no label " + path + ">";
    }
};

}  // namespace

TEST_F(TopBarTest, AChangeToThePlayerShowsAtTheEndOfItsFrameWithNoRefreshAsked) {
    const struct {
        const char* label;
        std::function<void()> change;
        const char* shown;
    } cases[] = {
        {"Row/Money/Gold/Value", [] { Player::PlayerGold = 1234; }, "1.234k"},
        {"Row/Money/Silver/Value", [] { Player::PlayerSilver = 4321; }, "4.321k"},
        {"Row/Who/Level/Value", [] { Player::PlayerLevel = 7; }, "7"},
        {"Row/Who/Name", [] { Player::PlayerName = "Mira"; }, "Mira"},
        {"Health/Value", [] { Player::CurrentHealth = 3; }, "3 / 10"},
        {"HeroLevel/Value", [] { Player::PlayerCurrentLevelExp = 12; }, "12/5.933k"},
        {"Exp/Value", [] { Player::PlayerCurrentExp = 2'500'000; }, "2.5M exp"},
    };
    // The cases share one game and their changes stay, so their order matters: the hero is already
    // at level 7 when the level's experience is read.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        c.change();
        app->Frame(kFrame);
        EXPECT_EQ(Text(c.label), c.shown);
    }
}

TEST_F(TopBarTest, WithGameTimeStoppedTheBarStillFollows) {
    // No fixed tick runs while game time stands still; the bar reads at every frame all the same.
    app->runtime().time().setTimeScale(0);
    Player::PlayerGold = 99;
    Player::CurrentHealth = 4;
    app->Frame(kFrame);
    // Amounts below a thousand are written out in full, unlike the 1.234k of the test above.
    EXPECT_EQ(Text("Row/Money/Gold/Value"), "99");
    EXPECT_EQ(Text("Health/Value"), "4 / 10");
}
