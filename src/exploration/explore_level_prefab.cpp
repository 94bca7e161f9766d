// Level buttons of the level-selection panel.
#include "exploration/explore_level_prefab.h"

#include <algorithm>

#include "engine/runtime.h"
#include "exploration/explore_manager.h"
#include "state/player.h"
#include "ui/canvas_manager.h"

void ExploreLevelPrefab::LoadExploreLevel() {
    auto& rt = engine::Runtime::Current();
    if (!manager) manager = rt.FindObjectOfType<ExploreManager>();
    if (!manager) return;
    auto* canvas = rt.FindObjectOfType<CanvasManager>();
    if (isFormMainMenu) {
        if (manager->ExplorerModeRun() || !manager->CurrentLocation() ||
            manager->CurrentLocation()->ExloperDevelData.empty())
            return;
        if (canvas) canvas->ChangeSubPanel(CanvasManager::SubPanels::World_Explore);
        const auto& levels = manager->CurrentLocation()->ExloperDevelData;
        const int index = std::clamp(Player::CurrentLevel, 0, static_cast<int>(levels.size()) - 1);
        manager->SetCurrentLevel(&levels[static_cast<std::size_t>(index)]);
        manager->StartExplore();
        return;
    }
    if (!manager->ExplorerModeRun() || !Data) return;
    if (canvas) canvas->ChangeSubPanel(CanvasManager::SubPanels::World_Explore);
    manager->SetCurrentLevel(Data);
    // StartExplore replaces the running step routine, so this switches the level of the one
    // routine instead of starting a second one beside it.
    manager->StartExplore();
}
