// Entry points of the start-up sequence into screens that are built separately (world map,
// location progress, cartography, content locks, elixir, treasures, exploration, skills, profile).
// Each screen installs its function when the scene is built; an empty slot does nothing.
#pragma once

#include <functional>

struct StartupHooks {
    static inline std::function<void()> populateWorldMap;
    static inline std::function<void()> loadCurrentProgress;
    static inline std::function<void()> openCartography;
    static inline std::function<void()> startCartographyIncome;
    static inline std::function<void()> checkContentLocks;
    static inline std::function<void()> addElixirExpAfter;
    static inline std::function<void()> selectCurrentLocation;
    static inline std::function<void()> refreshTreasureRewards;
    static inline std::function<void()> startExplore;
    static inline std::function<void()> checkSkillCosts;

    static void Call(const std::function<void()>& f) {
        if (f) f();
    }
    static void Clear() {
        for (auto* f : {&populateWorldMap, &loadCurrentProgress, &openCartography, &startCartographyIncome,
                        &checkContentLocks, &addElixirExpAfter, &selectCurrentLocation,
                        &refreshTreasureRewards, &startExplore, &checkSkillCosts})
            *f = nullptr;
    }
};
