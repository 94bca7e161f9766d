// The hero main panel and statistics view in the whole scene, in both languages.
#include "scene/hero_screen.h"

#include <gtest/gtest.h>

#include "engine/button.h"
#include "engine/image.h"
#include "engine/label.h"
#include "scene/game_app.h"
#include "state/player.h"
#include "support/temp_dir.h"

namespace hero_screen_test {

// Text adds a path below this prefix, while Press takes the whole path from the root.
constexpr const char* kPages = "MainCanvas/Screen/HeroCanvas/Pages/";

class HeroScreen : public ::testing::Test {
  protected:
    // Failures are reported with EXPECT because ASSERT needs a function that returns void. Calls
    // within one test share the directory and the clock, so a second app starts from what the
    // first one left there.
    std::unique_ptr<GameApp> Start(const std::string& language) {
        GameOptions o;
        o.dataDir = dir.str();
        o.clock = clock;
        o.seed = 3;
        o.language = language;
        auto app = std::make_unique<GameApp>(o);
        EXPECT_EQ(app->error(), "");
        return app;
    }
    // A missing node or label gives a marker with the path in it, so the failed comparison names
    // what was not found instead of reading through null.
    static std::string Text(GameApp& app, const std::string& path) {
        auto* n = app.root().Find(kPages + path);
        auto* l = n ? n->Get<engine::Label>() : nullptr;
        return l ? l->text() : "<no label " + path + ">";
    }
    // An ASSERT in here leaves only this helper; the calling test goes on to its next line. The
    // short advance gives the scene time to react before labels are read.
    static void Press(GameApp& app, const std::string& path) {
        auto* n = app.root().Find(path);
        ASSERT_NE(n, nullptr) << path;
        ASSERT_TRUE(n->Get<engine::Button>()->Click()) << path;
        app.Advance(0.1);
    }

    testing_support::TempDir dir;
    std::shared_ptr<engine::FakeClock> clock = std::make_shared<engine::FakeClock>(
        engine::DateTime{engine::DateTime::FromUnixMillisecondsUtc(1798000000000LL)});
};

TEST_F(HeroScreen, MainPanelShowsTheLevelThroughATranslatedTerm) {
    const struct {
        const char* language;
        const char* level;
    } cases[] = {{"en", "Level 3"}, {"pl", "Poziom 3"}};
    for (const auto& c : cases) {
        auto app = Start(c.language);
        // The start-up runs first and the static Player fields are set after it, so nothing the
        // start-up writes can replace the test's values.
        app->Advance(6);
        Player::PlayerName = "Aldric";
        Player::PlayerLevel = 3;
        Player::PlayerCurrentLevelExp = 120;
        Player::PlayerCurrentLevelEpxToLevelUp = 155000;
        Press(*app, "MainCanvas/NavBar/Hero");
        ASSERT_TRUE(app->root().Find(std::string(kPages) + "HeroMain")->activeInHierarchy());
        EXPECT_EQ(Text(*app, "HeroMain/Profile/Who/Name"), "Aldric") << c.language;
        EXPECT_EQ(Text(*app, "HeroMain/Profile/Who/Level"), c.level) << c.language;
        // 155000 is shortened to 155k while 120 stays whole. The two labels show the same pair,
        // one without spaces round the slash and one with them.
        EXPECT_EQ(Text(*app, "HeroMain/Profile/Who/Experience"), "120/155k");
        EXPECT_EQ(Text(*app, "HeroMain/HeroLevel/Head/Level"), c.level) << c.language;
        EXPECT_EQ(Text(*app, "HeroMain/HeroLevel/Head/Experience"), "120 / 155k");
        auto* portrait =
            app->root().Find(std::string(kPages) + "HeroMain/Profile/Portrait")->Get<engine::Image>();
        EXPECT_FALSE(portrait->picture.empty());
    }
}

TEST_F(HeroScreen, StatisticsViewShowsTheHeroEachTimeItOpens) {
    auto app = Start("en");
    app->Advance(6);
    Player::PlayerName = "Mira";
    Player::PlayerGold = 42;
    Player::PlayerSilver = 1234;
    Player::MaxHealth = 30;
    Player::ItemHealthBonus = 12;  // not part of the base health shown
    Press(*app, "MainCanvas/NavBar/Hero");
    Press(*app, "MainCanvas/Screen/HeroCanvas/Tabs/HeroStats");
    EXPECT_EQ(Text(*app, "HeroStats/Header/Who/Name"), "Mira");
    EXPECT_EQ(Text(*app, "HeroStats/Stats/Gold/Value"), "42");
    // Thousands keep three decimals here: 1234 is shown as 1.234k.
    EXPECT_EQ(Text(*app, "HeroStats/Stats/Silver/Value"), "1.234k");
    EXPECT_EQ(Text(*app, "HeroStats/Stats/Health/Value"), "30");
    // No level is set in this test, so 1 has to come from the start of a new game, even if an
    // earlier test left 3 in the static field.
    EXPECT_EQ(Text(*app, "HeroStats/Stats/Level/Value"), "1");

    // The gold changes while the view is open. Leaving for the other tab and coming back must read
    // Player again and show 50 instead of the earlier 42.
    Player::PlayerGold = 50;
    Press(*app, "MainCanvas/Screen/HeroCanvas/Tabs/HeroMain");
    Press(*app, "MainCanvas/Screen/HeroCanvas/Tabs/HeroStats");
    EXPECT_EQ(Text(*app, "HeroStats/Stats/Gold/Value"), "50");
}

}  // namespace hero_screen_test
