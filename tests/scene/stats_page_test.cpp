// Hero -> Stats through the scene: totals the play gathered, the charts of the last day from the
// history, and the history file surviving a restart.
#include "scene/stats_page.h"

#include <gtest/gtest.h>

#include "engine/button.h"
#include "engine/clock.h"
#include "engine/label.h"
#include "scene/game_app.h"
#include "state/play_history.h"
#include "state/player.h"
#include "support/temp_dir.h"

namespace {

struct StatsPageTest : ::testing::Test {
    testing_support::TempDir dir;
    std::shared_ptr<engine::FakeClock> clock = std::make_shared<engine::FakeClock>(
        engine::DateTime{engine::DateTime::FromUnixMillisecondsUtc(1798000000000LL)});
    std::unique_ptr<GameApp> app;
    const std::string page = "MainCanvas/Screen/HeroCanvas/Pages/HeroStats/";

    void Start() {
        app.reset();
        GameOptions o;
        o.dataDir = dir.str();
        o.clock = clock;
        o.seed = 1;
        o.language = "en";
        app = std::make_unique<GameApp>(o);
        ASSERT_EQ(app->error(), "");
        app->Advance(10);
        app->runtime().time().setTimeScale(0);  // only what the test does happens
    }
    void Press(const std::string& path) {
        auto* n = app->root().Find(path);
        ASSERT_NE(n, nullptr) << path;
        ASSERT_TRUE(n->Get<engine::Button>()->Click()) << path;
        app->Frame(0.016);
    }
    void OpenStats() {
        Press("MainCanvas/NavBar/Hero");
        Press("MainCanvas/Screen/HeroCanvas/Tabs/HeroStats");
    }
    std::string Text(const std::string& path) {
        auto* n = app->root().Find(page + path);
        auto* l = n ? n->Get<engine::Label>() : nullptr;
        return l ? l->text() : "<no label at " + path + ">";
    }
    float Bar(const std::string& chart, int hour) {
        return app->root().Find(page + "LastDay/" + chart + "/Bars/H" + std::to_string(hour))->layout.height;
    }
};

}  // namespace

TEST_F(StatsPageTest, TotalsAndChartsOfWhatWasPlayed) {
    Start();
    const int kills = Player::MonstersKilled;
    // An hour ago: 200 experience and 2 kills; now: 100 and 4, some gold spent and a defeat.
    clock->AdvanceSeconds(-3600);
    Player::PlayerCurrentExp += 200;
    Player::MonstersKilled += 2;
    app->Frame(0.016);
    clock->AdvanceSeconds(3600);
    Player::PlayerCurrentExp += 100;
    Player::MonstersKilled += 4;
    Player::PlayerGold = 0;
    Player::CurrentHealth = 0;
    app->Frame(0.016);
    OpenStats();
    EXPECT_EQ(Text("Totals/Kills/Value"), std::to_string(kills + 6));
    EXPECT_EQ(Text("Totals/GoldSpent/Value"), "5");
    EXPECT_EQ(Text("Totals/Deaths/Value"), "1");
    EXPECT_EQ(Text("Totals/Lands/Land_Murgia/Value"), "level 0");
    // Each chart is drawn against its own best hour; an hour without play stays a hairline.
    EXPECT_FLOAT_EQ(Bar("Experience", 22), StatsPage::kChartHeight);
    EXPECT_FLOAT_EQ(Bar("Experience", 23), StatsPage::kChartHeight / 2);
    EXPECT_FLOAT_EQ(Bar("Kills", 22), StatsPage::kChartHeight / 2);
    EXPECT_FLOAT_EQ(Bar("Kills", 23), StatsPage::kChartHeight);
    EXPECT_FLOAT_EQ(Bar("Kills", 0), 1.f);
    EXPECT_EQ(Text("LastDay/Kills/Head/Peak"), "best hour: 4");

    // The history outlives the run.
    app->Quit();
    Start();
    OpenStats();
    EXPECT_FLOAT_EQ(Bar("Experience", 22), StatsPage::kChartHeight);
    EXPECT_EQ(Text("Totals/Deaths/Value"), "1");
}
