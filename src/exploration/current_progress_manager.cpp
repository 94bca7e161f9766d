// Location progress: points requirement, level arrows, progress label and level number.
#include "exploration/current_progress_manager.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/log.h"
#include "engine/node.h"
#include "engine/platform.h"
#include "engine/runtime.h"
#include "exploration/explore_manager.h"
#include "exploration/explore_tresure_manager.h"
#include "missions/mission_manager.h"
#include "state/currency_converter.h"
#include "state/internet_checker.h"
#include "state/player.h"
#include "ui/canvas_manager.h"
#include "ui/content_locker.h"
#include "ui/game_hooks.h"
#include "ui/universal_popup.h"
#include "ui/welcome_back_window.h"

namespace {

// Tracks how far the player has come in the explored location and mirrors it on a label, a fill
// bar, a level number and the next arrow. The numbers live in the shared player record, which
// Record looks up anew when a method needs it. Stepping up or down changes the record first;
// LoadLoc then enters the matching level data and redraws. Leaving the highest unlocked level
// spends full points and unlocks another, while steps below it cost nothing.
// RefreshCurrentProgress can light the arrow but does not put it out, so the stepping code does
// that itself.
constexpr const char* kAvailableTerm = "LOCATION_AVAIABLE";
// Beyond this level the points curve leaves the range of its integers.
constexpr long long kCurveLevelLimit = 1000000;

}  // namespace

void CurrentProgressManager::OnEnable() {
    Wire();
}

// Fills in just the references that are still null, so objects created later are picked up by a
// later call. tresureManager is not looked up here.
void CurrentProgressManager::Wire() {
    if (!engine::Runtime::HasCurrent()) return;
    auto& rt = engine::Runtime::Current();
    if (!explore) explore = rt.FindObjectOfType<ExploreManager>();
    if (!missionManager) missionManager = rt.FindObjectOfType<MissionManager>();
    if (!contentLocker) contentLocker = rt.FindObjectOfType<ContentLocker>();
    if (!canvas) canvas = rt.FindObjectOfType<CanvasManager>();
}

// Returns null while there is no explore manager or no current location, and callers then leave
// quietly. Otherwise the pointer leads to the stored record itself, so writes through it change
// the player's state at once.
LocationSaveData* CurrentProgressManager::Record() {
    Wire();
    if (!explore || !explore->CurrentLocation()) return nullptr;
    return &RecordOf(*explore->CurrentLocation());
}

std::int64_t CurrentProgressManager::GetCurrentLevelExpToLevelUpLocation(int level) {
    // Single precision throughout, in this order: the curve's values (with its dip at level 10)
    // are part of the game's balance and of the saved requirements.
    const int n = level + 1;
    const float f = static_cast<float>(n);
    const float a = (static_cast<float>(std::pow(static_cast<double>(f), 3.0)) * 17.f) / 3.f;
    const float b = (f * f) * -75.f;
    // The division is done on integers and drops the fraction: for level 10, 11 * 500 / 3 is 1833.
    // Up to the limit PointsOfLevel applies, the product fits an int.
    const float c = static_cast<float>((n * 500) / 3);
    auto result = static_cast<std::int64_t>(std::trunc(((a + b) + c) + -100.f));
    // Where the curve is not positive, a straight line of 15 points a level from 100 takes over.
    // Level 0 comes out near -3 and gives 100, level 9 near -267 and gives 235. Level 10 comes out
    // at about 200.33 and gives 200, which is the dip.
    if (result <= 0) result = static_cast<std::int64_t>(level) * 15 + 100;
    return result;
}

void CurrentProgressManager::ShowLocation() {
    LocationSaveData* r = Record();
    if (!r || !explore || !explore->CurrentLocation()) return;
    const auto& levels = explore->CurrentLocation()->ExloperDevelData;
    if (levels.empty()) return;
    const int last = static_cast<int>(levels.size()) - 1;
    // A record past the last designed level is held on that last one: with 5 levels, a stored 7
    // picks index 4. The record keeps its 7, which RefreshLevelNumbers still shows.
    const ExplorerLevelData& level =
        levels[static_cast<std::size_t>(std::clamp(r->currentLocation, 0, last))];
    explore->EnterLevel(level);
    if (tresureManager) tresureManager->RefreshRewards();
    // The arrow lit for the land left behind says nothing about this one.
    SetNextAvailable(false);
    if (GoToNextLoc) GoToNextLoc->interactable = false;
    if (r->currentLocation < r->maxUnlockedLocation) UnlockNextLevelButton();
    RefreshCurrentProgress();
    RefreshLevelNumbers();
}

LocationSaveData& CurrentProgressManager::RecordOf(const LocationData& location) {
    if (!Player::locationData) Player::locationData = NewDict<Ref<LocationSaveData>>();
    auto& record = (*Player::locationData)[location.LocationName];
    if (!record) record = std::make_shared<LocationSaveData>();
    if (record->currentMaxPoints <= 0)
        record->currentMaxPoints = PointsOfLevel(location, record->maxUnlockedLocation);
    return *record;
}

std::int64_t CurrentProgressManager::PointsOfLevel(const LocationData& location, int level) {
    // The same shift the next arrow uses: completing level L asks for the points of L + 1. A level
    // from a broken save is held where the curve still fits its numbers.
    const long long shifted = static_cast<long long>(level) + location.expStartPoint;
    return GetCurrentLevelExpToLevelUpLocation(static_cast<int>(std::clamp(shifted, 0LL, kCurveLevelLimit)));
}

void CurrentProgressManager::ShowAvailable() {
    if (CurrentLevelProgress) CurrentLevelProgress->SetTerm(kAvailableTerm);
    // A complete level shows a full bar, also when restored at start without a refresh.
    if (ProgressFill) ProgressFill->SetFill(1.f);
}

// Keeps the flag, the glow and the button style in step, but leaves interactable alone; callers
// have to set that themselves.
void CurrentProgressManager::SetNextAvailable(bool on) {
    isNextLevelAvaiable = on;
    if (NextArrowAnimator) {
        if (on)
            NextArrowAnimator->Play("Glow");
        else
            NextArrowAnimator->Stop();
    }
    if (GoToNextLoc) GoToNextLoc->node()->layout.style = on ? "primary" : "secondary";
}

void CurrentProgressManager::LoadCurrentProgress() {
    LocationSaveData* r = Record();
    if (!r) return;
    if (r->currentPoints < r->currentMaxPoints) {
        if (r->currentLocation < r->maxUnlockedLocation) {
            if (CurrentLevelProgress) CurrentLevelProgress->SetLocalize(false);
            UnlockNextLevelButton();
        }
        RefreshLevelNumbers();
        RefreshCurrentProgress();
        return;
    }
    ShowAvailable();
    UnlockNextLevelButton();
    RefreshLevelNumbers();
}

void CurrentProgressManager::RefreshCurrentProgress() {
    LocationSaveData* r = Record();
    if (!r) return;
    if (CurrentLevelProgress) {
        CurrentLevelProgress->SetLocalize(false);
        CurrentLevelProgress->SetText(
            CurrencyConverter::CurrencyToString(static_cast<double>(r->currentPoints)) + " / " +
            CurrencyConverter::CurrencyToString(static_cast<double>(r->currentMaxPoints)));
    }
    // A requirement of 0 or less cannot be divided by and counts as full. 50 of 200 points fill
    // 0.25; 260 of 200 give 1.3 here, and ShowAvailable below then sets the bar to 1.
    if (ProgressFill)
        ProgressFill->SetFill(r->currentMaxPoints <= 0
                                  ? 1.f
                                  : static_cast<float>(static_cast<double>(r->currentPoints) /
                                                       static_cast<double>(r->currentMaxPoints)));
    if (r->currentPoints >= r->currentMaxPoints) {
        ShowAvailable();
        // On lower levels the arrow was already opened by the code that moved there, so only the
        // highest unlocked one is handled here.
        if (r->currentLocation == r->maxUnlockedLocation) {
            checkTutorial();
            UnlockNextLevelButton();
        }
    }
}

void CurrentProgressManager::RefreshLevelNumbers() {
    LocationSaveData* r = Record();
    if (!r) return;
    if (CurrentNumberLabel) {
        CurrentNumberLabel->SetLocalize(false);
        CurrentNumberLabel->SetText(CurrencyConverter::CurrencyToString(r->currentLocation));
    }
    if (r->currentLocation == 0 && PrevNumberLabel) PrevNumberLabel->SetText("");
}

void CurrentProgressManager::UnlockNextLevelButton() {
    LocationSaveData* r = Record();
    if (!r) return;
    // Points are not checked here, so callers decide when they matter. With 3 as the highest
    // unlocked level, levels 0 to 3 enable the button and level 4 disables it; disabling leaves
    // the glow as it was.
    const bool open = r->currentLocation < r->maxUnlockedLocation + 1;
    if (open) SetNextAvailable(true);
    if (GoToNextLoc) GoToNextLoc->interactable = open;
}

void CurrentProgressManager::LoadNextLocation() {
    LocationSaveData* r = Record();
    if (!r || !explore || !explore->CurrentLocation()) return;
    if (r->maxUnlockedLocation < r->currentLocation) return;
    const LocationData& location = *explore->CurrentLocation();

    if (r->currentLocation == r->maxUnlockedLocation) {
        // Only full points open the next level, also when the hero walked down and came back up.
        if (r->currentPoints < r->currentMaxPoints) {
            SetNextAvailable(false);
            if (GoToNextLoc) GoToNextLoc->interactable = false;
            RefreshCurrentProgress();
            return;
        }
        if (CurrentLevelProgress) CurrentLevelProgress->SetLocalize(false);
        // Points beyond the requirement are not carried over: 260 of 200 starts the next level at
        // 0.
        r->currentPoints = 0;
        // This is the requirement of the level about to open, the same value PointsOfLevel gives
        // for it within its clamp range. It must be computed before currentLocation is raised, or
        // the curve would be read one level too far.
        r->currentMaxPoints =
            GetCurrentLevelExpToLevelUpLocation(r->currentLocation + location.expStartPoint + 1);
        if (missionManager) missionManager->CheckNewQuestAvaiable();
        auto& services = engine::Platform::Instance().gameServices;
        // The score is the level just completed, so it is reported before maxUnlockedLocation
        // rises: finishing level 4 reports 4 and then unlocks 5.
        if (services && InternetChecker::isInternetConnected())
            services->ReportScore(location.leaderboardData, r->maxUnlockedLocation);

        // currentLocation rises by the same one further down, so the two are equal again when the
        // new level loads.
        r->maxUnlockedLocation += 1;
        SetNextAvailable(false);
        if (contentLocker) contentLocker->CheckItems();
        if (GoToNextLoc) GoToNextLoc->interactable = false;
    } else if (GoToNextLoc) {
        GoToNextLoc->interactable = true;
    }

    r->currentLocation += 1;
    if (r->currentLocation < static_cast<int>(location.ExloperDevelData.size())) {
        LoadLoc();
    } else {
        // Past the last level the hero explores its data on; the counts still go up.
        RefreshCurrentProgress();
        RefreshLevelNumbers();
    }
    // Back on the highest level with the points still to earn: nothing more to open yet.
    if (r->currentLocation == r->maxUnlockedLocation && r->currentPoints < r->currentMaxPoints) {
        SetNextAvailable(false);
        if (GoToNextLoc) GoToNextLoc->interactable = false;
    }
}

void CurrentProgressManager::LoadPrevLocation() {
    LocationSaveData* r = Record();
    if (!r || r->currentLocation <= 0) return;
    // The record moves before anything is redrawn because LoadLoc and the refreshes read the level
    // from it. Points and requirement stay, as they belong to the highest unlocked level.
    r->currentLocation -= 1;
    UnlockNextLevelButton();
    ShowAvailable();
    LoadLoc();
}

void CurrentProgressManager::LoadLoc() {
    LocationSaveData* r = Record();
    if (!r || !explore || !explore->CurrentLocation()) return;
    const auto& levels = explore->CurrentLocation()->ExloperDevelData;
    if (r->currentLocation < 0 || r->currentLocation >= static_cast<int>(levels.size())) {
        engine::Log::Warning("LoadLoc: no level " + std::to_string(r->currentLocation) + " in " +
                             explore->CurrentLocation()->LocationName);
        return;
    }
    const ExplorerLevelData& level = levels[static_cast<std::size_t>(r->currentLocation)];
    explore->EnterLevel(level);
    RefreshCurrentProgress();
    RefreshLevelNumbers();
    if (tresureManager) tresureManager->RefreshRewards();
}

// Each condition that fails returns false without changing anything, so a later refresh on the
// completed highest level can try again once the window or popup is gone.
bool CurrentProgressManager::checkTutorial() {
    if (Player::isTutorialFinish || Player::TutorialCurrentStep != 3) return false;
    if (!engine::Runtime::HasCurrent()) return false;
    auto& rt = engine::Runtime::Current();
    if (rt.FindObjectOfType<WelcomeBackWindow>()) return false;
    if (!canvas || !canvas->isMain) return false;
    LocationSaveData* r = Record();
    if (!r || r->currentLocation != 0) return false;
    if (rt.FindObjectOfType<UniversalPopup>()) return false;
    GameHooks::Call(&GameHooks::startTutorial);
    return true;
}
