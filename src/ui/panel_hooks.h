// Calls the navigation makes into screens that are built separately (inventory, world map,
// collections, talents, popups, cartography, orb, books, leaderboards, tutorial). Each screen installs
// its function when the scene is built; an empty slot does nothing, so navigation never breaks.
#pragma once

#include <functional>

struct PanelHooks {
    static inline std::function<void()> checkTutorial;
    static inline std::function<void()> populateInventory;
    static inline std::function<void()> populateWorldMap;
    static inline std::function<void()> populateCollections;
    static inline std::function<void()> loadTalentTree;
    static inline std::function<void()> loadHeroMain;
    static inline std::function<void()> showDailyReward;
    static inline std::function<void()> showElixir;
    static inline std::function<void()> openCartography;
    static inline std::function<void()> showOrb;
    static inline std::function<void()> showBooks;
    static inline std::function<void()> showLeaderboard;

    static void CheckTutorial() { call(checkTutorial); }
    static void PopulateInventory() { call(populateInventory); }
    static void PopulateWorldMap() { call(populateWorldMap); }
    static void PopulateCollections() { call(populateCollections); }
    static void LoadTalentTree() { call(loadTalentTree); }
    static void LoadHeroMain() { call(loadHeroMain); }
    static void ShowDailyReward() { call(showDailyReward); }
    static void ShowElixir() { call(showElixir); }
    static void OpenCartography() { call(openCartography); }
    static void ShowOrb() { call(showOrb); }
    static void ShowBooks() { call(showBooks); }
    static void ShowLeaderboard() { call(showLeaderboard); }

    static void Clear() {
        for (auto* f : {&checkTutorial, &populateInventory, &populateWorldMap, &populateCollections,
                        &loadTalentTree, &loadHeroMain, &showDailyReward, &showElixir, &openCartography,
                        &showOrb, &showBooks, &showLeaderboard})
            *f = nullptr;
    }

  private:
    static void call(const std::function<void()>& f) {
        if (f) f();
    }
};
