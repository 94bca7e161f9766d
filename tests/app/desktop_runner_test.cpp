// The wayfarer program end to end: a screenshot of the main scene, headless runs, the command line,
// leaving and coming back through the real runners.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>
#include <thread>
#include <vector>

#include "engine/clock.h"
#include "platform/file_notifications.h"
#include "screenshot.h"
#include "state/save_file.h"
#include "state/save_json.h"
#include "state/save_transfer.h"
#include "style_sheet.h"
#include "support/program.h"

namespace {

// Fixture: a fresh data folder per test and a way to run the program.
class Program : public ::testing::Test {
  protected:
    // Process id and test name make the folder unique to one test of one run. It is emptied first,
    // as an earlier process may have had the same id.
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("wayfarer-fe-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // Runs wayfarer with these arguments (quoted as for the shell); returns the exit code and
    // keeps both outputs. A run that hangs is killed after two minutes (-1) with its threads
    // printed, instead of holding every later test.
    int Run(const std::string& args) {
        // Kept beside the data folder, so the run does not find a foreign file in it.
        const auto log = dir.parent_path() / (dir.filename().string() + "-run.txt");
        // exec replaces the shell with the program, so the process id belongs to wayfarer and a
        // kill at the time limit reaches it. args goes into the command as it is, which is why
        // callers put quotes around their paths.
        const pid_t pid = testing_support::SpawnCommand(
            {"/bin/sh", "-c",
             std::string("exec '") + WAYFARER_EXECUTABLE + "' --data-dir '" + dir.string() + "' " + args},
            log, false);
        if (pid < 0) return -1;
        const int code = testing_support::WaitForExit(pid, 120);
        std::ifstream in(log);
        // Replaces the text of the run before, so a test that still needs the old output has to
        // copy it first.
        output.assign(std::istreambuf_iterator<char>(in), {});
        in.close();
        std::filesystem::remove(log);
        return code;
    }

    // Starts wayfarer with these arguments in the background; its output goes to `output` on Wait.
    pid_t Spawn(const std::vector<std::string>& args) {
        // The output file lies in the data folder here, where Wait reads it and TearDown removes
        // it.
        return testing_support::SpawnProgram(WAYFARER_EXECUTABLE, dir, args, dir / "output.txt", false);
    }
    // Waits up to `seconds` for the program to end (then kills it); returns its exit code, or -1.
    int Wait(pid_t pid, double seconds) {
        const int code = testing_support::WaitForExit(pid, seconds);
        std::ifstream in(dir / "output.txt");
        output.assign(std::istreambuf_iterator<char>(in), {});
        return code;
    }
    static bool WaitFor(const std::function<bool()>& what, double seconds) {
        return testing_support::WaitFor(what, seconds);
    }

    std::unique_ptr<PlayerSave> ReadSave() {
        SaveFile file(dir);
        auto r = file.Load();
        // Records the failure but goes on, so a caller has to check the pointer before using it.
        EXPECT_EQ(r.outcome, SaveLoadOutcome::Loaded) << r.message;
        return std::move(r.save);
    }
    // A real first run, then its hero gets the skill that explores on its own.
    void MakeAnExplorer() {
        // This first run creates the save that is edited below.
        ASSERT_EQ(Run("--headless --run-for 6 --seed 1"), 0) << output;
        auto save = ReadSave();
        // An ASSERT in a helper ends the helper alone; the calling test carries on.
        ASSERT_TRUE(save);
        save->isNextStart = true;
        // A reference into the map. A missing entry is created as null, and the next line then
        // fills it in place.
        auto& skill = (*save->ExplorerSkillDatabase)["Skill_2_Base"];
        if (!skill) skill = std::make_shared<ExplorerSkillPlayerData>();
        skill->level = 1;
        SaveFile file(dir);
        ASSERT_TRUE(file.SaveNow(SaveJson::Write(*save)));
    }
    // Opens the store anew at each call, so it sees what the program has written by then.
    std::size_t PendingReminders() const { return platform::FileNotifications(dir).Pending().size(); }
    std::filesystem::path WriteScript(const std::string& text) const {
        const auto file = dir / "run.script";
        // The temporary stream closes at the end of this statement, so the script is complete
        // before the program starts.
        std::ofstream(file) << text;
        return file;
    }
    // The text of the label at `path` in a scene dump, or empty.
    static std::string DumpedText(const std::filesystem::path& dump, const std::string& path) {
        std::ifstream in(dump);
        // The last argument turns exceptions off: a missing or broken dump comes back as discarded
        // and gives an empty text.
        const auto j = nlohmann::json::parse(in, nullptr, false);
        if (j.is_discarded()) return {};
        for (const auto& n : j["nodes"])
            if (n["path"] == path)
                for (const auto& w : n["widgets"])
                    if (w["kind"] == "Label") return w["text"].get<std::string>();
        return {};
    }

    // Changeable, because one test points it at a second folder for a while; Run, ReadSave and
    // TearDown all follow it.
    std::filesystem::path dir;
    std::string output;
};

using DesktopRunner = Program;
using HeadlessRunner = Program;

}  // namespace

TEST_F(DesktopRunner, ScreenshotOfTheMainSceneShowsTheTopBarAndTheNavBar) {
    // Drawn through OpenGL, in memory, and in memory because the OpenGL driver cannot be loaded:
    // the same picture each time.
    const struct {
        const char* name;
        const char* renderer;
        const char* glLibrary;  // SDL_OPENGL_LIBRARY, when set
    } cases[] = {
        {"opengl", "opengl", nullptr},
        {"software", "software", nullptr},
        {"opengl without a driver", "opengl", "/nonexistent/libGL.so.1"},
    };
    // Filled by the first case, the OpenGL one, and the yardstick for the cases after it.
    std::vector<unsigned char> first;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Emptied for each case, so that each is a first start with the profile screen the script
        // expects.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        const auto png = dir / "shot.png";
        // A first start: the profile screen covers the game until the hero has a name.
        const auto script = dir / "profile.script";
        // The screenshot is taken at 8 s, well after the name is typed at 3 s and the start button
        // is clicked at 3.2 s.
        std::ofstream(script)
            << "at 3 type ProfileScreen/Card/Name/Input Wayfarer\nat 3.2 click ProfileScreen/Card/Start\n";
        // The child inherits the variable. It is removed right after the run, before any assertion
        // can leave the test.
        if (c.glLibrary) ::setenv("SDL_OPENGL_LIBRARY", c.glLibrary, 1);
        const int code = Run(std::string("--seed 1 --renderer ") + c.renderer + " --script '" +
                             script.string() + "' --screenshot '" + png.string() + "' --screenshot-after 8");
        ::unsetenv("SDL_OPENGL_LIBRARY");
        ASSERT_EQ(code, 0) << output;
        if (c.glLibrary) {
            // The broken driver must not end the run: the program falls back and says so.
            EXPECT_NE(output.find("drawn in software"), std::string::npos) << output;
        }
        int w = 0, h = 0;
        const auto px = app::Screenshot::ReadPng(png, w, h);
        // The size is asserted before any pixel is read, because the lookup below has the width
        // 540 built in.
        ASSERT_EQ(w, 540);
        ASSERT_EQ(h, 960);
        auto at = [&](int x, int y) {
            // Four bytes a pixel, row by row: the point (200, 1) starts at byte (1 * 540 + 200) *
            // 4 = 2960.
            const auto i = (static_cast<std::size_t>(y) * 540 + static_cast<std::size_t>(x)) * 4;
            return std::array<int, 3>{px[i], px[i + 1], px[i + 2]};
        };
        // Compares channel by channel. 0x140F1C is red 20, green 15 and blue 28, so a tolerance of
        // 10 accepts a red from 10 to 30.
        auto near = [](std::array<int, 3> c, std::uint32_t hex, int tol) {
            return std::abs(c[0] - static_cast<int>(hex >> 16 & 0xff)) <= tol &&
                   std::abs(c[1] - static_cast<int>(hex >> 8 & 0xff)) <= tol &&
                   std::abs(c[2] - static_cast<int>(hex & 0xff)) <= tol;
        };
        // The top bar's plate at the top of the window, the nav bar's near the bottom.
        EXPECT_TRUE(near(at(200, 1), app::StyleSheet::kTopBar, 8));
        EXPECT_TRUE(near(at(5, 958), 0x140F1C, 10));
        bool goldLine = false;
        // Goes down the middle column and stops at the first gold pixel, so the line may lie
        // anywhere from y = 100 to 219.
        for (int y = 100; y < 220 && !goldLine; ++y) goldLine = near(at(270, y), app::StyleSheet::kGold, 12);
        EXPECT_TRUE(goldLine) << "the gold line under the top bar";
        std::size_t bright = 0;
        // The comparison binds more loosely than the sums but tighter than +=, so this adds 1 for
        // a pixel whose channels total more than 400 of 765.
        for (std::size_t i = 0; i < px.size(); i += 4) bright += px[i] + px[i + 1] + px[i + 2] > 400;
        EXPECT_GT(bright, 2000u) << "text and icons are drawn";

        if (first.empty()) {
            first = px;
            continue;
        }
        // Rounding and the mipmap blend differ a little; a shape or a text out of place would not.
        ASSERT_EQ(px.size(), first.size());
        std::size_t apart = 0, far = 0;
        for (std::size_t i = 0; i < px.size(); i += 4) {
            int d = 0;
            // The largest difference among red, green and blue; the fourth byte is not compared.
            for (std::size_t k = 0; k < 3; ++k) d = std::max(d, std::abs(px[i + k] - first[i + k]));
            apart += d > 12;
            far += d > 64;
        }
        // 540 x 960 makes 518400 pixels, so fewer than 5184 may differ by more than 12 and fewer
        // than 518 by more than 64.
        const std::size_t pixels = px.size() / 4;
        EXPECT_LT(apart, pixels / 100) << "pixels more than a little apart from the OpenGL picture";
        EXPECT_LT(far, pixels / 1000) << "pixels far apart from the OpenGL picture";
    }
}

TEST_F(HeadlessRunner, RunsAScriptSavesAndDumpsTheScene) {
    const auto dump = dir / "scene.json";
    // The quote opened before the folder macro closes after the file name: adjacent literals are
    // joined into one string, so a path with spaces stays one argument.
    ASSERT_EQ(Run("--headless --run-for 7 --seed 3 --script '" WAYFARER_TEST_SCRIPTS_DIR
                  "/navigate.script' --dump-scene '" +
                  dump.string() + "'"),
              0)
        << output;
    EXPECT_TRUE(std::filesystem::exists(dir / "PlayerSave.json")) << "the run ends with a save";
    std::ifstream in(dump);
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    EXPECT_NE(text.find("\"MainCanvas/NavBar/Hero\""), std::string::npos);
}

TEST_F(HeadlessRunner, AScriptedPromoCodeIsRedeemedOnceInTheSavedGame) {
    const auto script = WriteScript(
        "at 6 click MainCanvas/NavBar/Shop\n"
        "at 6.1 type MainCanvas/Screen/Shop/Scroll/Promo/Row/Field VUZAVADEZEZU\n"
        "at 6.2 click MainCanvas/Screen/Shop/Scroll/Promo/Row/Confirm\n"
        "at 6.3 click Popups/UniversalPopup/Close\n"
        "at 6.4 type MainCanvas/Screen/Shop/Scroll/Promo/Row/Field VUZAVADEZEZU\n"
        "at 6.5 click MainCanvas/Screen/Shop/Scroll/Promo/Row/Confirm\n");
    // The last action comes at 6.5 s, so the run of 7 s covers the whole script.
    ASSERT_EQ(Run("--headless --run-for 7 --seed 3 --script '" + script.string() + "'"), 0) << output;
    auto save = ReadSave();
    ASSERT_TRUE(save);
    EXPECT_TRUE(save->PromoCodes->contains("VUZAVADEZEZU"));
    // A range instead of an exact sum, as play may earn silver too: one grant gives at least 5000,
    // and a second would reach 10000.
    EXPECT_GE(save->PlayerSilver, 5000);
    EXPECT_LT(save->PlayerSilver, 10000) << "the second entry of the code grants nothing";
    // The same reasoning for experience: 25000 for one grant, 50000 for two.
    EXPECT_GE(save->PlayerCurrentExp, 25000);
    EXPECT_LT(save->PlayerCurrentExp, 50000);
}

TEST_F(HeadlessRunner, OnlyTheDemoStoreGrantsAScriptedPackAndOnlyAfterItsQuestion) {
    const auto script = WriteScript(
        "at 6 click MainCanvas/NavBar/Shop\n"
        "at 6.1 click MainCanvas/Screen/Shop/Scroll/Packs/List/SHOP_GOLD_PACK_SMALL/Buy\n"
        "at 6.2 click Popups/StoreWindow/Card/Buttons/Confirm\n");
    // The default store has no confirmation to give: the script stops at it.
    EXPECT_EQ(Run("--headless --run-for 7 --seed 3 --script '" + script.string() + "'"), 1);
    EXPECT_NE(output.find("Popups/StoreWindow/Card/Buttons/Confirm"), std::string::npos) << output;
    // Runs on the same folder as the refused attempt, with the demo store as the difference.
    ASSERT_EQ(Run("--headless --run-for 7 --seed 3 --demo-store --script '" + script.string() + "'"), 0)
        << output;
    auto save = ReadSave();
    ASSERT_TRUE(save);
    EXPECT_GE(save->PlayerGold, 100);
    // The upper bound also shows that the first run granted nothing, since two packs would make
    // 200.
    EXPECT_LT(save->PlayerGold, 200);
}

TEST_F(HeadlessRunner, ReportsBadScriptsAndBadOptions) {
    const auto script = dir / "bad.script";
    std::ofstream(script) << "# waits for the scene\nat 6 click MainCanvas/NavBar/Foo\n";
    // A failing script gives exit code 1; options the program does not accept give 2, further
    // down.
    EXPECT_EQ(Run("--headless --run-for 7 --script '" + script.string() + "'"), 1);
    EXPECT_NE(output.find("script line 2: no node MainCanvas/NavBar/Foo"), std::string::npos) << output;

    // The run above may have left a save. With it gone, the missing file below proves that the
    // next run never played.
    std::filesystem::remove(dir / "PlayerSave.json");
    std::ofstream(script) << "at 1 click\n";
    EXPECT_EQ(Run("--headless --run-for 7 --script '" + script.string() + "'"), 1);
    EXPECT_NE(output.find("script line 1: click needs a node path"), std::string::npos) << output;
    EXPECT_FALSE(std::filesystem::exists(dir / "PlayerSave.json"))
        << "a script that does not parse runs nothing";

    // Due at 100 s in a run of 1 s, so its time never comes.
    std::ofstream(script) << "at 100 pause on\n";
    EXPECT_EQ(Run("--headless --run-for 1 --script '" + script.string() + "'"), 1);
    EXPECT_NE(output.find("script line 1: at 100"), std::string::npos)
        << "an action that never ran is a failure";

    EXPECT_EQ(Run("--no-such-option"), 2);
    EXPECT_EQ(Run("--lang de --headless --run-for 1"), 2);
    EXPECT_EQ(Run("--backend ftp://host:21 --headless --run-for 1"), 2);
    // output holds the last run alone, so this reads the message about the backend address.
    EXPECT_NE(output.find("http:// or https://"), std::string::npos) << output;
    EXPECT_EQ(Run("--help"), 0);
    EXPECT_NE(output.find("--screenshot-after"), std::string::npos);
}

TEST_F(HeadlessRunner, TheEndOfARunIsLeavingAndALaunchAnHourLaterWelcomesTheHeroBack) {
    MakeAnExplorer();
    // Together with the time taken after the run, this brackets the moment at which the program
    // must have stored its quit time.
    const auto before = engine::LocalNow();
    ASSERT_EQ(Run("--headless --run-for 3"), 0) << output;
    const auto after = engine::LocalNow();
    auto save = ReadSave();
    ASSERT_TRUE(save);
    EXPECT_TRUE(save->SessionQuitTime >= before && save->SessionQuitTime <= after) << "the quit time";
    EXPECT_EQ(PendingReminders(), 4u);

    // The launch reports focus gained by itself: the script only moves the clock an hour on.
    const auto script = WriteScript("at 0 clock +3600\n");
    const auto dump = dir / "scene.json";
    ASSERT_EQ(Run("--headless --run-for 2.5 --script '" + script.string() + "' --dump-scene '" +
                  dump.string() + "'"),
              0)
        << output;
    // rfind with position 0 looks at the start of the text and nowhere else, so this is a test for
    // a prefix. What follows "0 min " is left open.
    EXPECT_EQ(DumpedText(dump, "Popups/WelcomeBack/Time").rfind("You were away for 1 h 0 min ", 0), 0u)
        << DumpedText(dump, "Popups/WelcomeBack/Time");
    // atoi gives 0 for an empty or non-numeric text, so a missing label fails here as well.
    EXPECT_GT(std::atoi(DumpedText(dump, "Popups/WelcomeBack/Reward/Value").c_str()), 0);
    EXPECT_EQ(PendingReminders(), 4u) << "the launch cancelled the old ones, leaving scheduled new ones";
}

TEST_F(HeadlessRunner, PassingOverQuietFramesEndsInTheSameSaveAsRunningEveryFrame) {
    MakeAnExplorer();
    // A copy of the prepared folder, so that both runs start from the same save.
    const auto other = dir.parent_path() / (dir.filename().string() + "-frames");
    std::filesystem::remove_all(other);
    std::filesystem::copy(dir, other, std::filesystem::copy_options::recursive);
    const std::string args =
        "--headless --run-for 3600 --seed 7 --script '" WAYFARER_TEST_SCRIPTS_DIR "/hour_of_play.script'";
    ASSERT_EQ(Run(args), 0) << output;
    // Kept, because the second Run overwrites output.
    const std::string fastOutput = output;
    auto fast = ReadSave();
    const auto fastDir = dir;
    // Run and ReadSave work on dir, so pointing it at the copy is enough to play the second run
    // there.
    dir = other;
    const int code = Run(args + " --frame-by-frame");
    auto frames = ReadSave();
    // Put back before the next assertion: an early return would otherwise leave TearDown with the
    // wrong folder.
    dir = fastDir;
    std::filesystem::remove_all(other);
    ASSERT_EQ(code, 0) << output;
    EXPECT_EQ(fastOutput, output) << "the same frames and the same warnings";
    ASSERT_TRUE(fast && frames);
    // These checks make sure the hour had fights, loot and a mission in it; two saves of an idle
    // game would match without proving much.
    EXPECT_GT(fast->MonstersKilled, 10);
    EXPECT_FALSE(fast->Inventory->empty()) << "loot";
    ASSERT_TRUE(fast->FinishedMissions);
    EXPECT_FALSE(fast->FinishedMissions->empty()) << "a mission's reward taken";
    // Each run's clock starts at its own launch: its timestamps are the only difference.
    const std::regex time("\"\\d{4}-\\d\\d-\\d\\dT[^\"]*\"");
    // A quoted text that begins with a date and a T is replaced, up to its closing quote, by "T";
    // everything else must match exactly.
    std::istringstream a(std::regex_replace(SaveJson::Write(*fast), time, "\"T\""));
    std::istringstream b(std::regex_replace(SaveJson::Write(*frames), time, "\"T\""));
    // Goes line by line, so a failure names the first line that differs. When one save is longer,
    // its next line is compared with an empty string.
    for (int line = 1;; ++line) {
        std::string la, lb;
        const bool moreA = static_cast<bool>(std::getline(a, la));
        const bool moreB = static_cast<bool>(std::getline(b, lb));
        if (!moreA && !moreB) break;
        ASSERT_EQ(la, lb) << "save line " << line;
    }
}

TEST_F(HeadlessRunner, AStopSignalEndsTheRunAsLeaving) {
    // Long enough that even passing over quiet frames it is still running at the signal.
    const pid_t pid = Spawn({"--headless", "--run-for", "1000000000"});
    // Guards the kill below, which with -1 would signal far more than this one process.
    ASSERT_GT(pid, 0);
    // The first autosave: the game is past its loading screen.
    ASSERT_TRUE(WaitFor([&] { return std::filesystem::exists(dir / "PlayerSave.json"); }, 30));
    // No reminder may be pending during play, so the four found at the end come from the stop.
    EXPECT_EQ(PendingReminders(), 0u);
    ::kill(pid, SIGTERM);
    // Exit code 0 shows that the program handled the signal itself and was not ended by it.
    ASSERT_EQ(Wait(pid, 30), 0) << output;
    EXPECT_NE(output.find("stopped after"), std::string::npos) << output;
    EXPECT_EQ(PendingReminders(), 4u) << "leaving schedules the reminders";
}

TEST_F(DesktopRunner, ClosingTheWindowOrAStopSignalIsLeaving) {
    // The close arrives through SDL's event queue, as the window manager's close button does.
    const auto script = WriteScript("at 7 quit\n");
    // At ten times the speed the quit at 7 s comes after about 0.7 s of real time.
    ASSERT_EQ(Run("--time-scale 10 --script '" + script.string() + "'"), 0) << output;
    EXPECT_EQ(PendingReminders(), 4u);
    auto save = ReadSave();
    ASSERT_TRUE(save);
    // The absolute difference, with a minute of room for the end of the run and the reading of the
    // save.
    EXPECT_LT(std::abs((save->SessionQuitTime - engine::LocalNow()).TotalSeconds()), 60.0) << "the quit time";

    // The wait below takes the file as a sign that the second launch has got as far as saving, so
    // the old one has to go.
    std::filesystem::remove(dir / "PlayerSave.json");
    const pid_t pid = Spawn({"--time-scale", "10"});
    ASSERT_GT(pid, 0);
    ASSERT_TRUE(WaitFor([&] { return std::filesystem::exists(dir / "PlayerSave.json"); }, 30));
    EXPECT_EQ(PendingReminders(), 0u) << "the launch cancelled the reminders";
    ::kill(pid, SIGTERM);
    ASSERT_EQ(Wait(pid, 30), 0) << output;
    EXPECT_EQ(PendingReminders(), 4u);
}

TEST_F(DesktopRunner, BehindOtherWindowsTheGameKeepsExploringAtFullSpeed) {
    MakeAnExplorer();
    const auto a = dir / "a.json", b = dir / "b.json";
    // The dumps are taken at 8 s and 68 s, both after the focus is lost at 6 s, so they are one
    // minute of game time apart.
    const auto script = WriteScript("at 6 focus lost\nat 8 dump " + a.string() + "\nat 68 dump " +
                                    b.string() + "\nat 68 quit\n");
    // 68 s of game time at ten times real time: the script ends only if frames keep running.
    const auto started = std::chrono::steady_clock::now();
    const pid_t pid = Spawn({"--time-scale", "10", "--script", script.string()});
    ASSERT_GT(pid, 0);
    ASSERT_EQ(Wait(pid, 60), 0) << output;
    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    // 68 s at ten times the speed take about 6.8 s. The limit leaves room for a slow start, yet
    // fails if the game drops to a quarter of its pace.
    EXPECT_LT(took, 30.0) << "game time ran at the full speed while unfocused";
    auto exp = [](const std::string& text) {
        // "840 exp", "1.2k exp"
        const double v = std::atof(text.c_str());
        return text.find('k') != std::string::npos ? v * 1000 : v;
    };
    const std::string early = DumpedText(a, "MainCanvas/TopBar/Exp/Value"),
                      late = DumpedText(b, "MainCanvas/TopBar/Exp/Value");
    // An empty text would count as 0 and make the comparison below too easy to pass.
    ASSERT_FALSE(early.empty());
    EXPECT_GT(exp(late), exp(early) + 50) << early << " -> " << late << ": a minute of automatic steps";
}

TEST_F(HeadlessRunner, AFinalSaveThatFailsEndsWithAnError) {
    // A folder where the temporary save file belongs makes every write fail, even for root.
    std::filesystem::create_directory(dir / "PlayerSave.json.tmp");
    // The failed save must show in the exit code, as a caller of a headless run may look at
    // nothing else.
    EXPECT_EQ(Run("--headless --run-for 7"), 1);
    EXPECT_NE(output.find("save failed"), std::string::npos) << output;
    EXPECT_FALSE(std::filesystem::exists(dir / "PlayerSave.json"));

    std::filesystem::remove(dir / "PlayerSave.json.tmp");
    // The same command with the obstacle gone: its success shows that the folder caused the
    // failure.
    EXPECT_EQ(Run("--headless --run-for 7"), 0) << output;
    EXPECT_TRUE(std::filesystem::exists(dir / "PlayerSave.json"));
}

TEST_F(HeadlessRunner, AnImportStartsTheGameAgainOnTheImportedSaveAndTheScriptGoesOn) {
    PlayerSave imported;
    imported.PlayerLevel = 12;
    imported.CurrentWorldLocationLevel = "Murgia";
    // The same form as a real export: the save as JSON, then encrypted, then wrapped by
    // SaveTransfer.
    const SaveCipherResult cipher = SaveCipher().Encrypt(SaveJson::Write(imported));
    ASSERT_TRUE(cipher.ok);
    // Placed in the data folder before the start, ready for the import that the script clicks at
    // 11.5 s.
    std::ofstream(dir / "wayfarer-save.txt") << SaveTransfer::Export(cipher.text);
    const auto script = WriteScript(
        "at 11 click MainCanvas/TopBar/Row/Options\n"
        "at 11.5 click Popups/Options/Body/Save/Import/File\n"
        "at 12 click Popups/ReplaceSave/Card/Buttons/Replace\n"
        // Times go on across the new start: this runs 8 s into the new game.
        "at 20 click MainCanvas/TopBar/Row/Options\n");
    const auto dump = dir / "scene.json";
    ASSERT_EQ(Run("--headless --run-for 21 --seed 1 --script '" + script.string() + "' --dump-scene '" +
                  dump.string() + "'"),
              0)
        << output;
    auto save = ReadSave();
    ASSERT_TRUE(save);
    // The level set above, which shows that the save at the end grew from the imported one.
    EXPECT_EQ(save->PlayerLevel, 12);
    // The options window opened at 20 s, after the new start, is still there in the dump at 21 s.
    EXPECT_FALSE(DumpedText(dump, "Popups/Options/Head/Title").empty());
    std::vector<std::string> kept;
    for (const auto& f : std::filesystem::directory_iterator(dir / "backups"))
        kept.push_back(f.path().filename());
    // Exactly one: the import stores the replaced game once, and backups with other prefixes are
    // not counted.
    EXPECT_EQ(std::count_if(kept.begin(), kept.end(),
                            [](const std::string& n) { return n.starts_with("import-"); }),
              1)
        << "the replaced game is kept";
}
