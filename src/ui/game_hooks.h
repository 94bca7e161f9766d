// The calls a rule makes into a screen or service built apart from it, one registry per run: the
// scene builders fill the entries, the runtime owns the registry, and an empty entry does nothing.
// An entry is declared when a screen fills it.
#pragma once

#include <functional>
#include <string>
#include <utility>

#include "engine/runtime.h"

class UniversalPopup;

struct GameHooks {
    // Start-up (DataLoader, SceneStartManager).
    std::function<void()> populateWorldMap;  // also when the world log is opened
    std::function<void()> loadCurrentProgress;
    std::function<void()> checkContentLocks;
    std::function<void()> addElixirExpAfter;
    std::function<void()> selectCurrentLocation;
    std::function<void()> refreshTreasureRewards;
    std::function<void()> startExplore;
    // With every change of the experience or gold shown in the top bar.
    std::function<void()> checkSkillCosts;
    // The cartography panel once it is made (also by the Cartography sub-panel): its refresh, and
    // the income routine, started once.
    std::function<void()> openCartography;
    std::function<void()> startCartographyIncome;
    // Right before an ascension resets the cartography: the save as it stands is kept as a backup.
    std::function<void()> beforeAscension;
    // The location-progress labels after points were added to the explored location.
    std::function<void()> refreshLocationProgress;

    // Navigation (CanvasManager).
    std::function<void()> checkTutorial;
    std::function<void()> populateInventory;
    std::function<void()> loadHeroMain;
    std::function<void()> showDailyReward;
    std::function<void()> showElixir;
    std::function<void()> showOrb;
    std::function<void()> showBooks;
    std::function<void()> showFame;
    std::function<void()> populateCollections;
    // The collections' avatar in use (CollectionWindowPrefab): the portrait index for the backend.
    std::function<void(const std::string& profilePictureID)> updatePlayerData;
    // The talents page: the row locks and choices, and the reset price on its button.
    std::function<void()> loadTalents;
    std::function<void()> showLeaderboard;  // the daily board (sub-panel leaderboard)
    std::function<void()> showGuild;        // the guild panel is opened
    // A navigation button that slides the world map's fame board open (ButtonManager.isMove).
    std::function<void()> moveWorldExplore;

    // The popup window (UniversalPopup).
    std::function<void(UniversalPopup&)> requestDoubleDailyAd;
    std::function<void(UniversalPopup&)> scrollSetIncome;

    // After every rewarded ad watched to the end (AdManager): the orb panel.
    std::function<void()> refreshOrb;

    // The tutorial step that the location progress starts (CurrentProgressManager::checkTutorial).
    std::function<void()> startTutorial;

    // The backend the daily kill count goes to (KillSubmission): the login flag and one statistic.
    std::function<bool()> isLoggedIn;
    // A new profile (CreateProfile): the name and portrait for the backend, then the platform's
    // game-services sign-in.
    std::function<void(const std::string& name, int portrait)> publishProfile;
    std::function<void()> platformSignIn;
    std::function<void(int playerScore, const std::string& LeaderboardName)> submitScore;

    // The registry of the running game.
    static GameHooks& Running() { return engine::Runtime::Current().PerRun<GameHooks>(); }

    // Calls an entry of the running game; nothing when it is empty or no game runs.
    template <class F, class... A>
    static void Call(F GameHooks::*entry, A&&... args) {
        if (!engine::Runtime::HasCurrent()) return;
        if (const auto& f = Running().*entry) f(std::forward<A>(args)...);
    }
};
