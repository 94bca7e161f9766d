// Starting the whole game headless on a fresh data folder, as the scene tests do: one fixture.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/clock.h"
#include "engine/date_time.h"
#include "engine/platform.h"
#include "scene/game_app.h"
#include "support/online.h"
#include "support/temp_dir.h"

namespace testing_support {

// The moment a test game starts at unless the test moves the clock: 2026-12-23 04:26:40 UTC.
inline engine::DateTime TestStartTime() {
    return engine::DateTime::FromUnixMillisecondsUtc(1798000000000LL);
}

// What a test game is started with besides its folder.
struct TestGameSettings {
    std::optional<std::uint64_t> seed;  // none: the random source goes on as it is
    std::string language = "en";
    bool offline = false;     // the command line's --offline
    bool online = false;      // connectivity reports a connection as soon as the game is built
    bool debugPanel = false;  // the command line's --debug-panel
    std::shared_ptr<engine::WallClock> clock;
};

inline GameOptions TestGameOptions(const std::string& dataDir, const TestGameSettings& s) {
    GameOptions o;
    o.dataDir = dataDir;
    o.clock = s.clock;
    o.seed = s.seed;
    o.language = s.language;
    o.offline = s.offline;
    o.debugPanel = s.debugPanel;
    return o;
}

// The game on a fresh data folder with a fake clock at TestStartTime(). Base is ::testing::Test
// or a ::testing::TestWithParam.
template <class Base = ::testing::Test>
class GameFixtureT : public Base {
  protected:
    TempDir dir;
    std::shared_ptr<engine::FakeClock> clock = std::make_shared<engine::FakeClock>(TestStartTime());
    TestGameSettings settings;  // settings.clock null: the fake clock above
    std::unique_ptr<GameApp> app;

    // A game on the folder (or on dataDir) with the settings; its content must load without a fault.
    std::unique_ptr<GameApp> NewGame(const std::string& dataDir = {}) {
        auto game = Build(dataDir.empty() ? dir.str() : dataDir);
        EXPECT_EQ(game->error(), "");
        return game;
    }
    // The game as app (a running one is gone first), stopping the test when its content does not load.
    void Launch() {
        app.reset();
        app = Build(dir.str());
        ASSERT_EQ(app->error(), "");
    }
    // Launch, then the loading sequence until the game is playable.
    void LaunchAndLoad() {
        Launch();
        if (!this->HasFatalFailure()) app->Advance(kLoading);
    }

    // Closes app as the player does: focus lost, saved to disk, gone.
    void Close() {
        app->Focus(false);
        app->SaveAndFlush();
        app.reset();
    }

    // Seconds the loading sequence takes at most.
    static constexpr double kLoading = 6;

  private:
    std::unique_ptr<GameApp> Build(const std::string& dataDir) {
        TestGameSettings s = settings;
        if (!s.clock) s.clock = clock;
        auto game = std::make_unique<GameApp>(TestGameOptions(dataDir, s));
        if (s.online) engine::Platform::Instance().connectivity = std::make_shared<Online>();
        return game;
    }
};

using GameFixture = GameFixtureT<>;

}  // namespace testing_support
