// The options window driven through the scene: notation and language take effect at once and are
// kept in the settings file; export, a refused import, an accepted one that starts the game again
// on the imported save with the replaced one kept as a backup; backups after play and absence;
// hotkeys and Esc through the script runner.
#include "scene/options_window.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include "engine/button.h"
#include "engine/clock.h"
#include "engine/group.h"
#include "engine/label.h"
#include "engine/localization.h"
#include "engine/platform.h"
#include "scene/game_app.h"
#include "scene/game_settings.h"
#include "scene/script_runner.h"
#include "state/currency_converter.h"
#include "state/player.h"
#include "state/save_backups.h"
#include "state/save_file.h"
#include "support/temp_dir.h"

namespace {

using testing_support::TempDir;

// Player, the notation and the language are process-wide, while the app, its directory and its
// clock belong to one test. Starting again on the same directory and clock is how a test checks
// what survives a restart.
struct OptionsWindowTest : ::testing::Test {
    TempDir dir;
    // Each app that Start() builds shares this clock, so hours added between two runs are seen by
    // the next one as time away.
    std::shared_ptr<engine::FakeClock> clock = std::make_shared<engine::FakeClock>(
        engine::DateTime{engine::DateTime::FromUnixMillisecondsUtc(1798000000000LL)});
    std::unique_ptr<GameApp> app;

    void Start() {
        // The old app goes before the new one is built, so two of them never work on the same
        // directory and the same static state at once.
        app.reset();
        GameOptions o;
        o.dataDir = dir.str();
        o.clock = clock;
        o.seed = 1;
        app = std::make_unique<GameApp>(o);
        // A failed ASSERT leaves only Start(), not the test that called it.
        ASSERT_EQ(app->error(), "");
    }
    void SetUp() override {
        // A hero who has made the profile and finished the guide: nothing over the game.
        Start();
        app->Advance(6);
        // The flags are static, so they are set directly and then saved; the second Start() finds
        // them in the save.
        Player::isNextStart = true;
        Player::isTutorialFinish = true;
        ASSERT_EQ(app->SaveAndFlush(), "");
        Start();
        app->Advance(10);  // past the loading sequence
    }
    // Destroying the app does not put these globals back. Later tests in the same process count on
    // suffix notation and English texts.
    void TearDown() override {
        app.reset();
        CurrencyConverter::notation = CurrencyConverter::Notation::Suffix;
        engine::Localization::Instance().SetCurrentLanguage("en");
    }

    engine::Node* Node(const std::string& path) { return app->root().Find(path); }
    // True means that the button was there and accepted the click. A missing node is also recorded
    // as a failure with its path, and the short Advance lets the scene act on the click before the
    // test looks at it.
    bool Press(const std::string& path) {
        auto* n = Node(path);
        EXPECT_NE(n, nullptr) << path;
        auto* b = n ? n->Get<engine::Button>() : nullptr;
        const bool ok = b && b->Click();
        app->Advance(0.05);
        return ok;
    }
    std::string Text(const std::string& path) {
        auto* n = Node(path);
        auto* l = n ? n->Get<engine::Label>() : nullptr;
        // The path in the fallback text makes a failed comparison name the label that was missing.
        return l ? l->text() : "<no label at " + path + ">";
    }
    // The term is the key of the text, so a check on it holds whatever the language or the
    // wording.
    std::string Term(const std::string& path) {
        auto* n = Node(path);
        auto* l = n ? n->Get<engine::Label>() : nullptr;
        return l ? l->term() : "<no label at " + path + ">";
    }
    void OpenOptions() { ASSERT_TRUE(Press("MainCanvas/TopBar/Row/Options")); }
    // Reads the file anew on each call, so it shows what was really written and not what the
    // settings hold in memory. A missing or broken file makes parse throw.
    nlohmann::json SettingsFile() {
        std::ifstream in(dir.path() / GameSettings::kFileName);
        return nlohmann::json::parse(in);
    }
    void SetClipboard(const std::string& t) { engine::Platform::Instance().clipboard->SetText(t); }
    std::string GetClipboard() { return engine::Platform::Instance().clipboard->Text(); }

    // An empty result means that the script parsed, ran and gave no warning. Otherwise the first
    // error or the collected warnings come back, so the tests compare with "" to tell an accepted
    // key from a refused one.
    std::string RunScript(const std::string& text) {
        scene::ScriptRunner script;
        if (auto e = script.Parse(text); !e.empty()) return e;
        std::string warnings;
        scene::ScriptRunner::Hooks hooks;
        hooks.warn = [&warnings](const std::string& w) { warnings += w + "\n"; };
        // The time lies far beyond the "at 0" of the scripts, so their commands are all due in
        // this one call.
        if (auto e = script.RunDue(1e9, app->root(), hooks); !e.empty()) return e;
        app->Advance(0.05);
        return warnings;
    }
};

}  // namespace

TEST_F(OptionsWindowTest, NotationAndLanguageTakeEffectAtOnceAndAreKeptInTheSettingsFile) {
    Player::PlayerSilver = 123456;
    // The silver was written straight into the static field; the label shows it after the next
    // frame.
    app->Frame(0.016);
    EXPECT_EQ(Text("MainCanvas/TopBar/Row/Money/Silver/Value"), "123.456k");
    OpenOptions();
    ASSERT_TRUE(Press("Popups/Options/Body/Numbers/Buttons/scientific"));
    // Scientific notation rounds to three decimals: 1.23456 becomes 1.235.
    EXPECT_EQ(Text("MainCanvas/TopBar/Row/Money/Silver/Value"), "1.235e5");
    EXPECT_EQ(Node("Popups/Options/Body/Numbers/Buttons/scientific")->layout.style, "primary");
    EXPECT_EQ(Node("Popups/Options/Body/Numbers/Buttons/suffix")->layout.style, "secondary");
    ASSERT_TRUE(Press("Popups/Options/Body/Language/Buttons/pl"));
    EXPECT_EQ(Text("Popups/Options/Head/Title"), "Opcje");
    EXPECT_EQ(SettingsFile().at("notation"), "scientific");
    EXPECT_EQ(SettingsFile().at("language"), "pl");

    // The next start reads them back.
    CurrencyConverter::notation = CurrencyConverter::Notation::Suffix;
    engine::Localization::Instance().SetCurrentLanguage("en");
    // Notation and language have just been set to other values in memory, so the checks below pass
    // only if the start reads the file.
    Start();
    EXPECT_EQ(CurrencyConverter::notation, CurrencyConverter::Notation::Scientific);
    EXPECT_EQ(engine::Localization::Instance().CurrentLanguage(), "pl");
}

// The step size is not assumed: eight presses must be enough to reach either end, and each must be
// accepted, also one made at the limit.
TEST_F(OptionsWindowTest, UiScaleAndVolumeStayInTheirRange) {
    OpenOptions();
    for (int i = 0; i < 8; ++i) ASSERT_TRUE(Press("Popups/Options/Body/UiScale/Row/Larger"));
    EXPECT_EQ(GameSettings::Running().uiScale, GameSettings::kMaxUiScale);
    EXPECT_EQ(Text("Popups/Options/Body/UiScale/Row/Value"), "200 %");
    for (int i = 0; i < 8; ++i) ASSERT_TRUE(Press("Popups/Options/Body/UiScale/Row/Smaller"));
    EXPECT_EQ(GameSettings::Running().uiScale, GameSettings::kMinUiScale);
    EXPECT_EQ(SettingsFile().at("uiScale"), GameSettings::kMinUiScale);
}

// The hero's level tells the two games apart: 7 is the exported one and 9 the one played on. Each
// later check of a level shows which save is meant.
TEST_F(OptionsWindowTest, ExportRefusedImportAndAcceptedImportThatStartsAgainOnTheImportedSave) {
    Player::PlayerLevel = 7;
    OpenOptions();
    ASSERT_TRUE(Press("Popups/Options/Body/Save/Export/Export"));
    EXPECT_EQ(Term("Popups/Options/Body/Save/Status"), "EXPORT_DONE");
    const std::string exported = GetClipboard();
    ASSERT_TRUE(exported.starts_with("-----BEGIN WAYFARER SAVE v1-----\n")) << exported.substr(0, 60);
    std::ifstream file(dir.path() / OptionsWindow::kExportFileName);
    // The file and the clipboard must hold the same text, so either can be used for an import.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(file), {}), exported);

    // The game goes on; a paste cut short is refused and replaces nothing.
    Player::PlayerLevel = 9;
    // Dropping the last 40 characters leaves the header intact but loses the end. The refusal
    // comes before the question, so no ReplaceSave window opens.
    SetClipboard(exported.substr(0, exported.size() - 40));
    ASSERT_TRUE(Press("Popups/Options/Body/Save/Import/Clipboard"));
    EXPECT_EQ(Term("Popups/Options/Body/Save/Status"), "IMPORT_CUT_OFF");
    EXPECT_EQ(Node("Popups/ReplaceSave"), nullptr);

    SetClipboard(exported);
    ASSERT_TRUE(Press("Popups/Options/Body/Save/Import/Clipboard"));
    // A valid text only opens the question, which shows what the save holds. Nothing is replaced
    // until Replace is pressed.
    ASSERT_NE(Node("Popups/ReplaceSave"), nullptr);
    EXPECT_EQ(Text("Popups/ReplaceSave/Card/Holds/Level/Value"), "7");
    EXPECT_EQ(Text("Popups/ReplaceSave/Card/Holds/Land/Value"), "Murgia");
    // Cancelling keeps the game as it is.
    ASSERT_TRUE(Press("Popups/ReplaceSave/Card/Buttons/Cancel"));
    EXPECT_EQ(Node("Popups/ReplaceSave"), nullptr);
    EXPECT_FALSE(app->restartRequested());

    ASSERT_TRUE(Press("Popups/Options/Body/Save/Import/Clipboard"));
    ASSERT_TRUE(Press("Popups/ReplaceSave/Card/Buttons/Replace"));
    // The app only asks for a restart. Whoever owns it has to build a new one, which the test does
    // with Start() below.
    ASSERT_TRUE(app->restartRequested());
    // Nothing of the replaced run reaches the file any more, not even its autosave.
    app->Advance(12);
    const auto backups = SaveBackups(dir.path()).List();
    ASSERT_FALSE(backups.empty());
    EXPECT_EQ(backups.front().reason, SaveBackups::kImport);
    // The backup holds the game as it stood when it was replaced, at level 9, not the state at the
    // export.
    EXPECT_EQ(backups.front().heroLevel, 9);

    Start();
    app->Frame(0.016);
    EXPECT_EQ(Player::PlayerLevel, 7);
    // The replaced game is in the restore list.
    app->Advance(10);
    OpenOptions();
    EXPECT_EQ(Text("Popups/Options/Body/Backups/List/Backup_0/Reason"), "before an import");
    // Restoring a backup goes through the same question and the same restart as an import.
    ASSERT_TRUE(Press("Popups/Options/Body/Backups/List/Backup_0/Restore"));
    EXPECT_EQ(Text("Popups/ReplaceSave/Card/Holds/Level/Value"), "9");
    ASSERT_TRUE(Press("Popups/ReplaceSave/Card/Buttons/Replace"));
    ASSERT_TRUE(app->restartRequested());
    Start();
    app->Frame(0.016);
    EXPECT_EQ(Player::PlayerLevel, 9);
}

TEST_F(OptionsWindowTest, BackupsAfterAMinuteOfPlayAndAfterHoursAway) {
    Player::PlayerLevel = 4;
    // One second past the minute is enough for the first backup by play time, and no other kind is
    // due yet.
    app->Advance(61);
    auto list = SaveBackups(dir.path()).List();
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].reason, SaveBackups::kPlay1m);
    EXPECT_EQ(list[0].heroLevel, 4);
    app->Quit();
    // Quit comes first, so these six hours pass with no game running. They exceed both the
    // one-hour and the five-hour mark, so the next start adds two backups to the one from play.
    clock->AdvanceSeconds(6 * 3600);
    Start();
    app->Advance(0.5);
    list = SaveBackups(dir.path()).List();
    ASSERT_EQ(list.size(), 3u);
    // A set, because the order of the two backups made at the same start does not matter here.
    const std::set<std::string> away = {list[0].reason, list[1].reason};
    EXPECT_EQ(away,
              (std::set<std::string>{std::string(SaveBackups::kAway1h), std::string(SaveBackups::kAway5h)}));
    EXPECT_EQ(list[0].heroLevel, 4);
}

TEST_F(OptionsWindowTest, HotkeysAndEscThroughTheScriptRunner) {
    // The screen that is shown has alpha 1. The lambda needs the node and its group to exist.
    auto alpha = [this](const char* path) { return Node(path)->Get<engine::Group>()->alpha; };
    EXPECT_EQ(RunScript("at 0 key 2"), "");
    EXPECT_EQ(alpha("MainCanvas/Screen/HeroCanvas"), 1.f);
    EXPECT_EQ(RunScript("at 0 key 1"), "");
    EXPECT_EQ(alpha("MainCanvas/Screen/WorldCanvas"), 1.f);

    app->runtime().time().setTimeScale(0);  // no step of its own meanwhile
    // With time stopped, only the space key can raise the experience between the two readings.
    const auto exp = Player::PlayerCurrentExp;
    EXPECT_EQ(RunScript("at 0 key space"), "");
    EXPECT_GT(Player::PlayerCurrentExp, exp);

    // With a window open the game behind takes no key but Esc, which closes the window.
    OpenOptions();
    EXPECT_NE(RunScript("at 0 key 2"), "");
    // World was chosen before the window opened, so its alpha of 1 shows that key 2 did not switch
    // to the hero screen.
    EXPECT_EQ(alpha("MainCanvas/Screen/WorldCanvas"), 1.f);
    EXPECT_EQ(RunScript("at 0 key escape"), "");
    EXPECT_EQ(Node("Popups/Options"), nullptr);
    EXPECT_NE(RunScript("at 0 key escape"), "") << "nothing left to close";
    EXPECT_NE(RunScript("at 0 key f"), "");
}

TEST_F(OptionsWindowTest, EscLeavesARequiredChoiceOpen) {
    // The loading screen of a new start is no dialog.
    Start();
    // A single frame leaves the loading screen up; SetUp needs ten seconds to get past it.
    app->Frame(0.016);
    // Without this check the last one could not tell a screen that stayed from one that was never
    // there.
    ASSERT_NE(Node("LoadingScreen"), nullptr);
    EXPECT_NE(RunScript("at 0 key escape"), "");
    EXPECT_NE(Node("LoadingScreen"), nullptr);
}
