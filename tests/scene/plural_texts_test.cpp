// Counts the game shows take the plural form their number needs, in the running scene.
#include <gtest/gtest.h>

#include "engine/clock.h"
#include "engine/label.h"
#include "engine/localization.h"
#include "scene/game_app.h"
#include "state/player.h"
#include "state/welcome_back.h"
#include "support/temp_dir.h"

namespace {

// The welcome-back sentence when the hero comes back five hours after quitting with every fight of
// `fights` fought.
std::string FightsSentence(const char* language, int fights) {
    testing_support::TempDir dir;
    auto clock = std::make_shared<engine::FakeClock>(
        engine::DateTime::FromParts(2026, 6, 1, 10, 0, 0, 0, engine::DateTimeKind::Utc));
    GameOptions o;
    o.dataDir = dir.str();
    o.clock = clock;
    o.seed = 3;
    o.language = language;
    {
        GameApp first(o);
        EXPECT_EQ(first.error(), "");
        first.Advance(6);
        auto& skill = (*Player::ExplorerSkillDatabase)["Skill_2_Base"];
        if (!skill) skill = std::make_shared<ExplorerSkillPlayerData>();
        skill->level = 1;  // a hero that explores on its own is offered a welcome back
        Player::locationData->at("Murgia")->maxUnlockedLocation = 4;
        Player::MaxFightsOffline = fights;
        Player::SessionQuitTime = engine::LocalNow();
        first.SaveAndFlush();
    }
    clock->AdvanceSeconds(5 * 3600);
    GameApp app(o);
    app.Advance(6);
    if (!app.runtime().FindObjectOfType<WelcomeBack>()) {
        app.Focus(true);
        app.Advance(3);
    }
    auto* label = app.root().Find("Popups/WelcomeBack/Fights");
    if (!label || !label->activeInHierarchy()) return "(no welcome-back screen)";
    return label->Get<engine::Label>()->text();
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
    const std::string five = FightsSentence("pl", 5);
    EXPECT_TRUE(five.starts_with("Twój bohater stoczył 5 walk i znalazł ")) << five;
    EXPECT_EQ(five.find('{'), std::string::npos) << five;
    engine::Localization::Instance().SetCurrentLanguage("en");
}
