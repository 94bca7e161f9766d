// Cost of laying out the whole main scene once, as every drawn frame does (texts estimated).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/button.h"
#include "scene/game_app.h"
#include "scene/layout_pass.h"

namespace {

void LayoutMainScene(benchmark::State& state, const char* language, const char* screen) {
    // The process id keeps benchmark processes running at the same time out of each other's data
    // folder.
    const auto dir =
        std::filesystem::temp_directory_path() / ("wayfarer-layout-bench-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    GameOptions o;
    o.dataDir = dir.string();
    o.seed = 1;
    o.language = language;
    {
        // The inner scope destroys the game before its data folder is removed below.
        GameApp app(o);
        app.Advance(6);
        // Null stays on the screen the game starts with; a path without a button does the same,
        // silently.
        if (screen)
            if (auto* n = app.root().Find(screen))
                if (auto* b = n->Get<engine::Button>()) b->Click();
        app.Advance(0.5);
        scene::LayoutPass pass;
        // The game does not advance between iterations, so every run lays out the same tree, at
        // 540 by 960.
        for (auto _ : state) benchmark::DoNotOptimize(pass.Run(app.root(), 540, 960).size());
        // Read after the loop, so it counts the last run's boxes.
        state.counters["boxes"] = static_cast<double>(pass.boxes().size());
    }
    std::filesystem::remove_all(dir);
}

void BM_LayoutExploring(benchmark::State& state) {
    LayoutMainScene(state, "pl", nullptr);
}
void BM_LayoutInventory(benchmark::State& state) {
    LayoutMainScene(state, "pl", "MainCanvas/NavBar/Inventory");
}

}  // namespace

BENCHMARK(BM_LayoutExploring)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LayoutInventory)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
