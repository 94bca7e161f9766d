// What the top bar costs a frame now that it reads Player itself: the read when nothing changed
// (most frames), the read and redraw when the banks changed, the whole redraw that used to run at
// every fixed tick, and a whole headless frame of the exploring main scene to set them against.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/button.h"
#include "engine/runtime.h"
#include "scene/game_app.h"
#include "session/scene_start_manager.h"
#include "state/player.h"

namespace {

constexpr const char* kBuySkill2Base =
    "MainCanvas/Screen/WorldCanvas/SkillDrawer/Pages/MainSkills/List/Skill_2_Base/Content/Row/LevelUpButton";

// The main scene after loading, exploring on its own.
template <class Body>
void WithExploringGame(benchmark::State& state, Body body) {
    const auto dir =
        std::filesystem::temp_directory_path() / ("wayfarer-top-bar-bench-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    GameOptions o;
    o.dataDir = dir.string();
    o.seed = 1;
    o.language = "en";
    {
        GameApp app(o);
        app.Advance(6);
        Player::PlayerCurrentExp += 10;
        app.Advance(0.1);
        auto* buy = app.root().Find(kBuySkill2Base);
        if (!buy || !buy->Get<engine::Button>()->Click()) {
            state.SkipWithError("cannot buy Skill_2_Base");
        } else {
            app.Advance(1);
            auto* bar = app.runtime().FindObjectOfType<SceneStartManager>();
            body(app, *bar);
        }
    }
    std::filesystem::remove_all(dir);
}

void BM_TopBarReadUnchanged(benchmark::State& state) {
    WithExploringGame(state, [&](GameApp&, SceneStartManager& bar) {
        bar.Sync();
        for (auto _ : state) bar.Sync();
    });
}

void BM_TopBarReadAfterAGain(benchmark::State& state) {
    WithExploringGame(state, [&](GameApp&, SceneStartManager& bar) {
        for (auto _ : state) {
            Player::PlayerCurrentExp += 7;
            Player::PlayerSilver += 1;
            bar.Sync();
        }
    });
}

void BM_TopBarWholeRedraw(benchmark::State& state) {
    WithExploringGame(state, [&](GameApp&, SceneStartManager& bar) {
        for (auto _ : state) bar.RefreshData();
    });
}

void BM_SceneFrameExploring(benchmark::State& state) {
    WithExploringGame(state, [&](GameApp& app, SceneStartManager&) {
        for (auto _ : state) app.Frame(engine::Runtime::kDefaultFrameStep);
    });
}

}  // namespace

BENCHMARK(BM_TopBarReadUnchanged)->Unit(benchmark::kNanosecond);
BENCHMARK(BM_TopBarReadAfterAGain)->Unit(benchmark::kNanosecond);
BENCHMARK(BM_TopBarWholeRedraw)->Unit(benchmark::kNanosecond);
BENCHMARK(BM_SceneFrameExploring)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
