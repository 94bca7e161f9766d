// Counts the game shows take the plural form their number needs, in the running scene.
#include <gtest/gtest.h>

#include <functional>

#include "engine/button.h"
#include "engine/clock.h"
#include "engine/label.h"
#include "engine/localization.h"
#include "scene/game_app.h"
#include "session/welcome_back.h"
#include "state/player.h"
#include "support/game_fixture.h"

namespace {

// A game played once, changed by `setup`, saved and started again five hours later.
class Restarted {
  public:
    // Both runs use the same options, so they share the directory, the clock and the seed, and the
    // second loads what the first saved. The setup runs inside the first game, after it has got
    // going and before it is saved.
    Restarted(const char* language, const std::function<void()>& setup) {
        auto clock = std::make_shared<engine::FakeClock>(
            engine::DateTime::FromParts(2026, 6, 1, 10, 0, 0, 0, engine::DateTimeKind::Utc));
        const GameOptions o =
            testing_support::TestGameOptions(dir_.str(), {.seed = 3, .language = language, .clock = clock});
        {
            // The inner block ends the first game before the clock moves and the second one is
            // built.
            GameApp first(o);
            EXPECT_EQ(first.error(), "");
            first.Advance(6);
            setup();
            // The quit time is written by hand, so the hours added below count as absence.
            Player::SessionQuitTime = engine::LocalNow();
            first.SaveAndFlush();
        }
        clock->AdvanceSeconds(5 * 3600);
        app_ = std::make_unique<GameApp>(o);
        app_->Advance(6);
    }
    ~Restarted() {
        app_.reset();
        engine::Localization::Instance().SetCurrentLanguage("en");
    }
    GameApp& app() { return *app_; }
    // A text that exists but is hidden counts as not shown, and the message then fails the
    // comparison. The node found must carry a label.
    std::string Text(const std::string& path) {
        auto* n = app_->root().Find(path);
        if (!n || !n->activeInHierarchy()) return "(" + path + " is not shown)";
        return n->Get<engine::Label>()->text();
    }

  private:
    // Declared before the app, so the directory is destroyed after it.
    testing_support::TempDir dir_;
    std::unique_ptr<GameApp> app_;
};

// The welcome-back sentence when the hero comes back with every fight of `fights` fought.
std::string FightsSentence(const char* language, int fights) {
    Restarted game(language, [fights] {
        // The subscript adds an empty entry when the skill is missing, and the reference lets the
        // new object go straight into the database.
        auto& skill = (*Player::ExplorerSkillDatabase)["Skill_2_Base"];
        if (!skill) skill = std::make_shared<ExplorerSkillPlayerData>();
        skill->level = 1;  // a hero that explores on its own is offered a welcome back
        Player::locationData->at("Murgia")->maxUnlockedLocation = 4;
        // Five hours are enough to reach this limit, so it decides the number in the sentence.
        Player::MaxFightsOffline = fights;
    });
    // If the window is not open after the start, giving the app focus must bring it up.
    if (!game.app().runtime().FindObjectOfType<WelcomeBack>()) {
        game.app().Focus(true);
        game.app().Advance(3);
    }
    return game.Text("Popups/WelcomeBack/Fights");
}

}  // namespace

TEST(PluralTexts, TheWelcomeBackCountsOfFightsAndItemsAgreeWithTheirNumbers) {
    // With one or two fights, one item is found.
    struct Case {
        const char* language;
        int fights;
        const char* text;
    };
    const Case cases[] = {
        {"pl", 1, "Twój bohater stoczył 1 walkę i znalazł 1 przedmiot."},
        {"pl", 2, "Twój bohater stoczył 2 walki i znalazł 1 przedmiot."},
        {"en", 1, "Your hero fought 1 battle and found 1 item."},
        {"en", 2, "Your hero fought 2 battles and found 1 item."},
    };
    for (const auto& c : cases) EXPECT_EQ(FightsSentence(c.language, c.fights), c.text);
    // Five needs the third Polish form, "walk", after "walkę" for 1 and "walki" for 2. The number
    // of items is not fixed here, so only the start is compared, and a leftover brace would mean
    // an unfilled placeholder.
    const std::string five = FightsSentence("pl", 5);
    EXPECT_TRUE(five.starts_with("Twój bohater stoczył 5 walk i znalazł ")) << five;
    EXPECT_EQ(five.find('{'), std::string::npos) << five;
}

TEST(PluralTexts, BookRewardsCountPointsOfExperience) {
    Restarted game("pl", [] {
        Player::locationData->at("Murgia")->maxUnlockedLocation = 6;  // the books are open
        // Polish uses the form for 2 to 4 again for 22, hence "punkty", while the book's own +1
        // takes "punkt".
        Player::ExpPermanentBonus = 22;
    });
    auto* tab = game.app().root().Find("MainCanvas/Screen/WorldCanvas/SkillDrawer/Tabs/Books");
    ASSERT_NE(tab, nullptr);
    // The page has to be opened first, because Text() does not accept labels on a hidden page.
    ASSERT_TRUE(tab->Get<engine::Button>()->Click());
    game.app().Advance(0.5);
    const std::string book = "MainCanvas/Screen/WorldCanvas/SkillDrawer/Pages/Books/List/CurrentBook/";
    EXPECT_EQ(game.Text(book + "CurrentBonus"), "Stały bonus z ksiąg: +22 punkty doświadczenia na krok");
    EXPECT_EQ(game.Text(book + "Book/Row/Text/Bonus"), "Nagroda: +1 punkt doświadczenia na krok, na zawsze");
}
