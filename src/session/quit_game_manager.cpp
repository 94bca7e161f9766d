// Focus and pause handling.
#include "session/quit_game_manager.h"

#include <algorithm>

#include "engine/clock.h"
#include "engine/localization.h"
#include "engine/platform.h"
#include "engine/runtime.h"
#include "monetisation/ad_manager.h"
#include "session/save_load_data.h"
#include "session/scene_start_manager.h"
#include "session/welcome_back.h"
#include "state/player.h"

namespace {

// Turns the application's focus, pause and quit events into reminders, saves and the welcome-back
// screen. Leaving stamps the quit time in Player, schedules the reminders and then saves; the
// first focus gained in a run leads to the welcome back, which measures the absence from that
// stamp. Each focus change and the quit itself first cancel what is pending, so reminders from an
// earlier leave never pile up.
constexpr double kSecondsPerDay = 86400.0;

void schedule(const char* titleTerm, const char* textTerm, double delaySeconds) {
    auto& n = engine::Platform::Instance().notifications;
    if (!n) return;
    engine::LocalNotification note;
    const auto& loc = engine::Localization::Instance();
    note.title = loc.Translate(titleTerm);
    note.text = loc.Translate(textTerm);
    // A saved skill level at either end of its range asks for a reminder outside the calendar.
    const engine::DateTime now = engine::UtcNow();
    // Seconds left before the last moment DateTime can hold, less one as a margin. A negative
    // delay is raised to 0, so a level of -7 (7200 - 8400 = -1200) makes the reminder due now.
    const double latest =
        static_cast<double>(engine::DateTime::MaxTicks - now.ticks) / engine::TimeSpan::TicksPerSecond - 1;
    note.dueUtc = now.AddSeconds(std::clamp(delaySeconds, 0.0, std::max(latest, 0.0)));
    n->Schedule(note);
}

}  // namespace

int BoughtSkillLevel(const char* key) {
    if (!Player::ExplorerSkillDatabase) return 0;
    // The record can be absent or its slot can hold a null pointer; both count as level 0.
    if (auto* rec = Player::ExplorerSkillDatabase->find(key); rec && *rec) return (*rec)->level;
    return 0;
}

void QuitGameManager::OnApplicationFocus(bool focus) {
    if (auto& n = engine::Platform::Instance().notifications) n->CancelAll();
    auto* ads = engine::Runtime::Current().FindObjectOfType<AdManager>();
    if (!focus) {
        if (saveLoadData && saveLoadData->playerSave) saveLoadData->OnSave();
        return;
    }
    // The flag is set even when an ad suppresses the welcome back, so a later focus in the same
    // run does not bring it up.
    if (!launched_) {
        launched_ = true;
        if (!(ads && ads->isAd)) ComeBack();
    }
    if (ads) ads->isAd = false;
}

void QuitGameManager::OnApplicationPause(bool paused) {
    if (paused) Player::SessionQuitTime = engine::LocalNow();
}

void QuitGameManager::OnApplicationQuit() {
    if (auto& n = engine::Platform::Instance().notifications) n->CancelAll();
    Leave();
}

void QuitGameManager::ScheduleNormal(double time) {
    schedule("NOTYFICATION_BASE_TITLE", "NOTYFICATION_BASE_DESC", time);
}

void QuitGameManager::ScheduleNextDayRemainder(double time) {
    // The time is in days here, unlike ScheduleNormal's seconds: 2 becomes 172800 seconds.
    schedule("NOTYFICATION_DAILY_TITLE", "NOTYFICATION_DAILY_DESC", time * kSecondsPerDay);
}

engine::Routine QuitGameManager::LoadingWelcomeBack() {
    co_await engine::wait_seconds(kWelcomeBackDelay);
    ShowWelcomeBack();
}

void QuitGameManager::Leave() {
    // Stamped before OnSave below, which copies Player into the record; stamped later, it would
    // miss this save.
    Player::SessionQuitTime = engine::LocalNow();
    if (!Player::isNotyficationOff) {
        // Level 3 gives 7200 + 3600 = 10800 seconds, the same span at which LoadWelcomeBack stops
        // counting the absence.
        ScheduleNormal(7200 + 1200.0 * BoughtSkillLevel("Special_Skill_1"));
        ScheduleNextDayRemainder(1);
        ScheduleNextDayRemainder(2);
        ScheduleNextDayRemainder(3);
    }
    if (saveLoadData && saveLoadData->playerSave) saveLoadData->OnSave();
}

void QuitGameManager::ComeBack() {
    if (BoughtSkillLevel("Skill_2_Base") < 1) return;
    auto& p = engine::Platform::Instance();
    const std::string running = p.version ? p.version->Version() : std::string(WAYFARER_VERSION);
    // The second test catches a missing version when the running one is an empty string, which
    // value_or alone would take as equal. The flag makes the next welcome back pay no map income.
    if (Player::GameVersion.value_or("") != running || !Player::GameVersion)
        Player::NotCalaculateBonusCartography = true;
    // LoadWelcomeBack reads Player, so it runs at once only if the data is already there;
    // otherwise the delay leaves the load time to finish.
    if (SaveLoadData::isDataLoaded)
        ShowWelcomeBack();
    else
        StartCoroutine(LoadingWelcomeBack());
}

void QuitGameManager::ShowWelcomeBack() {
    if (!sceneStartManager || !sceneStartManager->WelcomeBackCanvas) return;
    engine::Node* screen =
        engine::Runtime::Current().root().Instantiate(sceneStartManager->WelcomeBackCanvas);
    if (!screen) return;
    if (auto* wb = screen->FindInChildren<WelcomeBack>()) wb->LoadWelcomeBack();
}
