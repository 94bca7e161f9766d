// A day of game time headless: a new hero with "Skill_2_Base" bought explores, fights, loots and
// rests on its own; reports the wall time per simulated hour.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <string>

#include "engine/button.h"
#include "engine/clock.h"
#include "exploration/explore_manager.h"
#include "scene/game_app.h"
#include "state/player.h"

namespace {

constexpr const char* kBuySkill2Base =
    "MainCanvas/Screen/WorldCanvas/SkillDrawer/Pages/MainSkills/List/Skill_2_Base/Content/Row/LevelUpButton";

struct TempFolder {
    std::filesystem::path path;
    TempFolder() {
        std::random_device rd;
        path = std::filesystem::temp_directory_path() / ("wayfarer-daysim-" + std::to_string(rd()));
        std::filesystem::create_directories(path);
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

// Game time per frame stays at 0.1 s (time scale 2, frames of 0.05 s), close enough to a phone's
// frame rate that step, fight and rest waits end on time.
void BM_DayOfGameTime(benchmark::State& state) {
    constexpr double kHours = 24;
    constexpr float kTimeScale = 2.f;
    constexpr double kFrame = 0.05;
    double wallPerHour = 0;
    long kills = 0, steps = 0;
    for (auto _ : state) {
        state.PauseTiming();
        TempFolder dir;
        GameOptions o;
        o.dataDir = dir.path.string();
        o.seed = 42;
        o.language = "en";
        o.timeScale = kTimeScale;
        o.clock = std::make_shared<engine::FakeClock>(
            engine::DateTime{engine::DateTime::FromUnixMillisecondsUtc(1798000000000LL)});
        GameApp app(o);
        if (!app.error().empty()) {
            state.SkipWithError(app.error().c_str());
            break;
        }
        app.Advance(6.0 / kTimeScale, kFrame);
        Player::PlayerCurrentExp += 10;
        app.Advance(0.1, kFrame);
        auto* buy = app.root().Find(kBuySkill2Base);
        if (!buy || !buy->Get<engine::Button>() || !buy->Get<engine::Button>()->Click()) {
            state.SkipWithError("cannot buy Skill_2_Base");
            break;
        }
        state.ResumeTiming();

        const auto begin = std::chrono::steady_clock::now();
        app.Advance(kHours * 3600.0 / kTimeScale, kFrame);
        const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - begin;
        wallPerHour = wall.count() / kHours;

        state.PauseTiming();
        kills = Player::MonstersKilled;
        if (auto* explore = app.runtime().FindObjectOfType<ExploreManager>()) steps = explore->CurrentCycle();
        state.ResumeTiming();
    }
    state.counters["wall_s_per_game_hour"] = wallPerHour;
    state.counters["kills_per_day"] = static_cast<double>(kills);
    state.counters["steps_per_day"] = static_cast<double>(steps);
}
BENCHMARK(BM_DayOfGameTime)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
