// One listed mission: start, countdown, gold and ad skips, resume from the saved finish time, reward.
#include "missions/mission_prefab.h"

#include <cmath>
#include <cstdio>

#include "engine/clock.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "missions/mission_exploration.h"
#include "missions/mission_manager.h"
#include "monetisation/ad_manager.h"
#include "state/currency_converter.h"
#include "state/internet_checker.h"
#include "state/player.h"
#include "state/wallet.h"
#include "ui/pop_up_manager.h"

namespace {

// The countdown ticks once per second of game time.
constexpr double kTickSeconds = 1.0;
// One gold buys 30 seconds of a mission.
constexpr float kSecondsPerGold = 30.f;

// Null is accepted because the widgets are optional pointers: an entry without one of them skips
// that step, and the callers need no checks of their own.
void SetShown(engine::Node* n, bool shown) {
    if (n) n->SetActive(shown);
}
// Switches the node that holds the component, so the whole button or image disappears, not just
// its behaviour.
void SetShown(engine::Component* c, bool shown) {
    if (c) SetShown(c->node(), shown);
}

}  // namespace

// The record has to exist before Quest, which returns without starting anything when Record gives
// null. The buttons come last because the skip price is worked out from MissionTime.
void MissionPrefab::StartMission() {
    if (IsRunning()) return;
    if (auto* m = Manager()) {
        if (m->AnyMissionRunning()) return;  // one mission at a time, even if a locked button was invoked
        m->LockStartButton();
    }
    CreateRecord();
    Quest();
    SetShown(StartButton, false);
    ShowRunningButtons();
}

// The price is computed at the press, from the time left at that moment. A second press pays
// nothing more: FinishMission marks the record complete, so IsRunning turns it away. With under 30
// seconds left the cost is 0 and the skip is free.
void MissionPrefab::SkipForGold() {
    if (!IsRunning()) return;
    const int cost = SetSkipGoldCost();
    if (Player::PlayerGold < cost) {
        PopUpManager::ShowNotEnoughGold();
        return;
    }
    Player::PlayerGold -= cost;
    FinishMission();
}

void MissionPrefab::FinishFaster() {
    if (!IsRunning()) return;
    auto* ads = engine::Runtime::Current().FindObjectOfType<AdManager>();
    if (!ads) {
        engine::Log::Warning("MissionPrefab: no AdManager in the scene");
        return;
    }
    AdManager::Reward reward;
    // The capture of this is held until the ad ends. AdManager runs the grant only while the
    // requester passed below still exists, so the entry may be destroyed during the ad.
    reward.grant = [this] { FinishMission(); };
    ads->ShowRewardedAd(AdManager::AdType::Mission, "fastMission", *this, std::move(reward));
}

// Pays the player, credits the explored location, then records the id as finished and hides the
// entry. A missing location costs only the location's points; the player's gold, silver and
// experience are paid before it is looked up.
void MissionPrefab::AddReward() {
    auto* record = Record();
    // Only a completed mission pays, and only once.
    if (!record || !record->isComplete || MissionManager::IsCollected(id)) return;
    Player::PlayerGold = Wallet::Add(Player::PlayerGold, GoldRew);
    Player::PlayerSilver = Wallet::Add(Player::PlayerSilver, SilverRew);
    Player::PlayerCurrentExp = Wallet::AddLong(Player::PlayerCurrentExp, ExpRew);

    if (!explore) explore = engine::Runtime::Current().FindObjectOfType<MissionExploration>();
    const std::string* explored = explore ? explore->ExploredLocationName() : nullptr;
    if (explored && Player::locationData) {
        // Two checks, because the name may be absent from the map and a present entry may itself
        // hold null.
        if (auto* loc = Player::locationData->find(*explored); loc && *loc)
            (*loc)->currentPoints = Wallet::AddLong((*loc)->currentPoints, ExpRew);
    } else {
        engine::Log::Warning("MissionPrefab: no location being explored; the mission's points go nowhere");
    }

    record->isVisible = false;
    if (!Player::FinishedMissions) Player::FinishedMissions = NewSet<int32_t>();
    Player::FinishedMissions->insert(id);
    node()->Hide();
    if (auto* m = Manager()) m->UnlockLockStartButton();
}

// The cast drops the fraction, so only full half minutes cost: 95 seconds give 3 gold, 29 seconds
// give 0. ShowRunningButtons also takes 0 as the sign to hide the ad button.
int MissionPrefab::SetSkipGoldCost() const {
    return static_cast<int>(MissionTime / kSecondsPerGold);
}

void MissionPrefab::CheckAdButton() {
    if (AdButton) AdButton->interactable = InternetChecker::isInternetConnected();
}

// Redraws from MissionTime without changing it. With FullTime 120 and 95 seconds left, minutes is
// 1, seconds is 35, the text is 01:35 and the bar is about 0.21 full. A FullTime of 0 shows a full
// bar instead of dividing by zero.
void MissionPrefab::RefreshTimer() {
    const float left = MissionTime < 0 ? 0.f : MissionTime;
    minutes = static_cast<int>(std::floor(left / 60.f));
    seconds = static_cast<int>(std::fmod(left, 60.f));
    if (Timer) Timer->SetText(FormatTime(left));
    if (ProgressBar) ProgressBar->SetFill(FullTime > 0 ? 1.f - left / FullTime : 1.f);
}

// The id is the index into the list, so the list grows until that slot exists: with 2 records and
// id 4, three are added, for 2, 3 and 4. Records already there are kept.
void MissionPrefab::CreateRecord() {
    auto& list = Player::PlayerMissions;
    if (!list) list = NewList<Ref<PlayerMissionData>>();
    while (static_cast<int>(list->size()) <= id) list->push_back(std::make_shared<PlayerMissionData>());
    // A save may hold null in a slot; a mission starting there gets a fresh record.
    if (!(*list)[static_cast<std::size_t>(id)])
        (*list)[static_cast<std::size_t>(id)] = std::make_shared<PlayerMissionData>();
}

void MissionPrefab::Quest() {
    auto* record = Record();
    if (!record) return;
    record->isStart = true;
    record->isComplete = false;
    record->StartTime = engine::LocalNow();
    // This saved moment, not the running counter, is what OnEnable resumes from, so time spent
    // away from the entry counts too.
    record->FinishTime = record->StartTime.AddSeconds(MissionTime);
    StartCountdown();
}

// Waits first and subtracts after, so a MissionTime of 3 goes 2, 1, 0 and completes on the third
// tick. The end is tested as exactly 0, which needs a start of whole seconds above 0; OnEnable
// therefore resumes with whole seconds and handles 0 itself.
engine::Routine MissionPrefab::MissionTimer() {
    while (MissionTime >= 0) {
        co_await engine::wait_seconds(kTickSeconds);
        MissionTime -= 1;
        RefreshTimer();
        if (auto* record = Record()) record->CurrentTime = MissionTime;
        if (MissionTime == 0) {
            CompleteByCountdown();
            co_return;
        }
    }
}

// The countdown stops before MissionTime is cleared, so no later tick can take it below 0.
// Clearing isStart as well as setting isComplete makes the next OnEnable go straight to the
// take-reward button.
void MissionPrefab::FinishMission() {
    StopCoroutine(timer_);
    timer_ = 0;
    MissionTime = 0;
    if (auto* m = Manager()) m->UnlockLockStartButton();
    CreateRecord();
    if (auto* record = Record()) {
        record->isStart = false;
        record->isComplete = true;
    }
    ShowComplete();
}

// Null covers no list, an id outside it and an empty slot. The list keeps ownership, so use the
// pointer at once and do not store it.
PlayerMissionData* MissionPrefab::Record() const {
    const auto& list = Player::PlayerMissions;
    if (!list || id < 0 || static_cast<std::size_t>(id) >= list->size()) return nullptr;
    return (*list)[static_cast<std::size_t>(id)].get();
}

bool MissionPrefab::IsRunning() const {
    const auto* record = Record();
    return record && record->isStart && !record->isComplete;
}

void MissionPrefab::OnEnable() {
    explore = engine::Runtime::Current().FindObjectOfType<MissionExploration>();
    auto* record = Record();
    if (!record) return;
    if (record->isStart) {
        // Whole seconds past the finish time; negative while the mission still runs.
        const auto past = engine::LocalNow() - record->FinishTime;
        // Integer division cuts toward zero: 90.4 seconds before the finish gives -90 and resumes
        // with 90 seconds, while anything less than a full second either side gives 0.
        const long long remain = past.ticks / engine::TimeSpan::TicksPerSecond;
        remainTime = static_cast<float>(remain);
        if (remain > 0) {
            // It ended while the entry was not shown: complete, so the other missions can start.
            FinishMission();
        } else if (remain == 0) {
            // No whole second left: the countdown would never reach exactly 0 again, so end it here.
            MissionTime = 0;
            // FinishMission does not redraw the timer, so the zero is drawn here.
            RefreshTimer();
            CompleteByCountdown();
        } else {
            MissionTime = static_cast<float>(-remain);
            RefreshTimer();
            StartCountdown();
            SetShown(StartButton, false);
            ShowRunningButtons();
            // The lock has to be taken again on resume, as StartMission did, to keep the other
            // missions from starting.
            if (auto* m = Manager()) m->LockStartButton();
        }
    }
    if (record->isComplete) ShowComplete();
}

// Both parts are cut down, not rounded: 95.7 seconds read 01:35. The buffer has room for two of
// the longest long long values, 20 characters each, with the colon and the terminator.
std::string MissionPrefab::FormatTime(float secondsLeft) {
    if (secondsLeft < 0) secondsLeft = 0;
    const long long m = static_cast<long long>(std::floor(secondsLeft / 60.f));
    const long long s = static_cast<long long>(std::fmod(secondsLeft, 60.f));
    char buf[48];
    std::snprintf(buf, sizeof buf, "%02lld:%02lld", m, s);
    return buf;
}

// Looks the manager up once and keeps it. The result is null while the scene has none, so callers
// test it.
MissionManager* MissionPrefab::Manager() {
    if (!a) a = engine::Runtime::Current().FindObjectOfType<MissionManager>();
    return a;
}

// Two live countdowns would each take a second off MissionTime per tick and run the mission at
// double speed.
void MissionPrefab::StartCountdown() {
    // One countdown per entry, whatever showed it again.
    StopCoroutine(timer_);
    timer_ = StartCoroutine(MissionTimer());
}

void MissionPrefab::ShowRunningButtons() {
    const int cost = SetSkipGoldCost();
    SetShown(TimerParent, true);
    if (ProgressBar) SetShown(ProgressBar->node()->parent(), true);
    // At cost 0 the gold skip is already free, so there is no ad to offer.
    if (cost != 0) {
        SetShown(AdButton, true);
        CheckAdButton();
    } else {
        SetShown(AdButton, false);
    }
    SetShown(SkipForGoldButton, true);
    if (SkipForGoldText) SkipForGoldText->SetParameter("COST", CurrencyConverter::CurrencyToString(cost));
    SetShown(TakeRewardButton, false);
}

void MissionPrefab::ShowComplete() {
    SetShown(StartButton, false);
    SetShown(SkipForGoldButton, false);
    SetShown(AdButton, false);
    SetShown(TimerParent, false);
    SetShown(TakeRewardButton, true);
}

// The natural end: besides finishing, it reports the title to the exploration log. Skips, ads and
// a resume past the finish time call FinishMission directly and leave no such line.
void MissionPrefab::CompleteByCountdown() {
    FinishMission();
    if (!explore) explore = engine::Runtime::Current().FindObjectOfType<MissionExploration>();
    const std::string name = Title ? Title->text() : std::string{};
    if (explore)
        explore->NewFinishMissionText(name);
    else
        engine::Log::Warning("MissionPrefab: no exploration log for the finished mission \"" + name + "\"");
}
