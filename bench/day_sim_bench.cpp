// Game time headless, as `wayfarer --headless` runs it (frames of 1/60 s, time scale 1, nothing
// drawn): a new hero with "Skill_2_Base" bought explores, fights, loots and rests on its own.
// Reports the wall time per simulated hour and the speed against real time. The argument is the
// number of game hours; the frame-by-frame variant runs every frame and all display work, as a
// drawn game does, for comparison.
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
#include "support/temp_dir.h"

namespace {

constexpr const char* kBuySkill2Base =
    "MainCanvas/Screen/WorldCanvas/SkillDrawer/Pages/MainSkills/List/Skill_2_Base/Content/Row/LevelUpButton";

void RunGameHours(benchmark::State& state, bool fastForward) {
    const double hours = static_cast<double>(state.range(0));
    double wallPerHour = 0;
    long kills = 0, steps = 0;
    double framesRun = 0, frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        testing_support::TempDir dir;
        GameOptions o;
        o.dataDir = dir.str();
        o.seed = 42;
        o.language = "en";
        o.headless = fastForward;
        o.clock = std::make_shared<engine::FakeClock>(
            engine::DateTime{engine::DateTime::FromUnixMillisecondsUtc(1798000000000LL)});
        GameApp app(o);
        if (!app.error().empty()) {
            state.SkipWithError(app.error().c_str());
            break;
        }
        app.runtime().setFastForward(fastForward);
        app.Advance(6.0);
        Player::PlayerCurrentExp += 10;
        app.Advance(0.1);
        auto* buy = app.root().Find(kBuySkill2Base);
        if (!buy || !buy->Get<engine::Button>() || !buy->Get<engine::Button>()->Click()) {
            state.SkipWithError("cannot buy Skill_2_Base");
            break;
        }
        state.ResumeTiming();

        const auto begin = std::chrono::steady_clock::now();
        app.Advance(hours * 3600.0);
        const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - begin;
        wallPerHour = wall.count() / hours;

        state.PauseTiming();
        kills = Player::MonstersKilled;
        framesRun = static_cast<double>(app.runtime().framesRun());
        frames = static_cast<double>(app.runtime().time().frameCount());
        if (auto* explore = app.runtime().FindObjectOfType<ExploreManager>()) steps = explore->CurrentCycle();
        app.Quit();
        state.ResumeTiming();
    }
    state.counters["wall_s_per_game_hour"] = wallPerHour;
    state.counters["times_real_time"] = wallPerHour > 0 ? 3600.0 / wallPerHour : 0;
    state.counters["kills"] = static_cast<double>(kills);
    state.counters["steps"] = static_cast<double>(steps);
    state.counters["frames_run"] = framesRun;
    state.counters["frames"] = frames;
}

void BM_GameHoursHeadless(benchmark::State& state) {
    RunGameHours(state, true);
}
void BM_GameHoursFrameByFrame(benchmark::State& state) {
    RunGameHours(state, false);
}
BENCHMARK(BM_GameHoursHeadless)->Arg(1)->Arg(24)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GameHoursFrameByFrame)->Arg(1)->Arg(24)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
