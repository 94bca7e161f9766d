// The wayfarer program end to end: a screenshot of the main scene, headless runs, the command line.
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "screenshot.h"
#include "style_sheet.h"

namespace {

// Fixture: a fresh data folder per test and a way to run the program.
class Program : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("wayfarer-fe-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // Runs wayfarer with these arguments; returns the exit code and keeps both outputs.
    int Run(const std::string& args) {
        const std::string cmd =
            std::string("'") + WAYFARER_EXECUTABLE + "' --data-dir '" + dir.string() + "' " + args + " 2>&1";
        output.clear();
        FILE* p = ::popen(cmd.c_str(), "r");
        if (!p) return -1;
        std::array<char, 512> buf{};
        while (std::fgets(buf.data(), buf.size(), p)) output += buf.data();
        const int status = ::pclose(p);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    std::filesystem::path dir;
    std::string output;
};

using DesktopRunner = Program;
using HeadlessRunner = Program;

}  // namespace

TEST_F(DesktopRunner, ScreenshotOfTheMainSceneShowsTheTopBarAndTheNavBar) {
    const auto png = dir / "shot.png";
    ASSERT_EQ(Run("--screenshot '" + png.string() + "' --screenshot-after 8"), 0) << output;
    int w = 0, h = 0;
    const auto px = app::Screenshot::ReadPng(png, w, h);
    ASSERT_EQ(w, 540);
    ASSERT_EQ(h, 960);
    auto at = [&](int x, int y) {
        const auto i = (static_cast<std::size_t>(y) * 540 + static_cast<std::size_t>(x)) * 4;
        return std::array<int, 3>{px[i], px[i + 1], px[i + 2]};
    };
    auto near = [](std::array<int, 3> c, std::uint32_t hex, int tol) {
        return std::abs(c[0] - static_cast<int>(hex >> 16 & 0xff)) <= tol &&
               std::abs(c[1] - static_cast<int>(hex >> 8 & 0xff)) <= tol &&
               std::abs(c[2] - static_cast<int>(hex & 0xff)) <= tol;
    };
    // The top bar's plate at the top of the window, the nav bar's near the bottom.
    EXPECT_TRUE(near(at(200, 1), app::StyleSheet::kTopBar, 8));
    EXPECT_TRUE(near(at(5, 958), 0x140F1C, 10));
    bool goldLine = false;
    for (int y = 100; y < 220 && !goldLine; ++y) goldLine = near(at(270, y), app::StyleSheet::kGold, 12);
    EXPECT_TRUE(goldLine) << "the gold line under the top bar";
    std::size_t bright = 0;
    for (std::size_t i = 0; i < px.size(); i += 4) bright += px[i] + px[i + 1] + px[i + 2] > 400;
    EXPECT_GT(bright, 2000u) << "text and icons are drawn";
}

TEST_F(HeadlessRunner, RunsAScriptSavesAndDumpsTheScene) {
    const auto dump = dir / "scene.json";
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

TEST_F(HeadlessRunner, ReportsBadScriptsAndBadOptions) {
    const auto script = dir / "bad.script";
    std::ofstream(script) << "# waits for the scene\nat 6 click MainCanvas/NavBar/Foo\n";
    EXPECT_EQ(Run("--headless --run-for 7 --script '" + script.string() + "'"), 1);
    EXPECT_NE(output.find("script line 2: no node MainCanvas/NavBar/Foo"), std::string::npos) << output;

    std::filesystem::remove(dir / "PlayerSave.json");
    std::ofstream(script) << "at 1 click\n";
    EXPECT_EQ(Run("--headless --run-for 7 --script '" + script.string() + "'"), 1);
    EXPECT_NE(output.find("script line 1: click needs a node path"), std::string::npos) << output;
    EXPECT_FALSE(std::filesystem::exists(dir / "PlayerSave.json"))
        << "a script that does not parse runs nothing";

    std::ofstream(script) << "at 100 pause on\n";
    EXPECT_EQ(Run("--headless --run-for 1 --script '" + script.string() + "'"), 1);
    EXPECT_NE(output.find("script line 1: at 100"), std::string::npos)
        << "an action that never ran is a failure";

    EXPECT_EQ(Run("--no-such-option"), 2);
    EXPECT_EQ(Run("--lang de --headless --run-for 1"), 2);
    EXPECT_EQ(Run("--help"), 0);
    EXPECT_NE(output.find("--screenshot-after"), std::string::npos);
}

TEST_F(HeadlessRunner, AFinalSaveThatFailsEndsWithAnError) {
    // A folder where the temporary save file belongs makes every write fail, even for root.
    std::filesystem::create_directory(dir / "PlayerSave.json.tmp");
    EXPECT_EQ(Run("--headless --run-for 7"), 1);
    EXPECT_NE(output.find("save failed"), std::string::npos) << output;
    EXPECT_FALSE(std::filesystem::exists(dir / "PlayerSave.json"));

    std::filesystem::remove(dir / "PlayerSave.json.tmp");
    EXPECT_EQ(Run("--headless --run-for 7"), 0) << output;
    EXPECT_TRUE(std::filesystem::exists(dir / "PlayerSave.json"));
}
