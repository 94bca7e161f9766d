// Play totals and hourly history.
#include "session/play_statistics.h"

#include <cmath>

#include "engine/clock.h"
#include "engine/log.h"
#include "engine/platform.h"
#include "engine/runtime.h"
#include "session/save_load_data.h"
#include "state/player.h"

namespace {

// An empty path means there is no folder, and both loading and saving are then skipped.
std::filesystem::path DataFolder() {
    auto& p = engine::Platform::Instance();
    return p.dataFolder ? p.dataFolder->Path() : std::filesystem::path{};
}

}  // namespace

void PlayStatistics::Start() {
    if (!saveLoadData) saveLoadData = engine::Runtime::Current().FindObjectOfType<SaveLoadData>();
    if (const auto folder = DataFolder(); !folder.empty()) history_ = PlayHistory::Load(folder);
}

void PlayStatistics::Update() {
    // Nothing counts before a state is loaded, and the load itself is no gain.
    if (!saveLoadData || !saveLoadData->stateLoaded()) {
        // Forgetting the last values makes the first frame after a load a new starting point.
        // Otherwise going from 0 to 5000 gold by loading would count as earned.
        seen_.reset();
        return;
    }
    const Seen now{Player::PlayerCurrentExp, Player::MonstersKilled, Player::PlayerGold, Player::PlayerSilver,
                   Player::CurrentHealth};
    if (seen_) {
        const Seen& was = *seen_;
        auto& t = history_.totals;
        // Takes only rises, so each currency is passed twice with the sign turned. Gold going from
        // 100 to 70 adds nothing to earned and 30 to spent. Only the net change of a frame is
        // seen: 50 gained and 20 paid in one frame count as 30 earned.
        const auto gain = [](int64_t& total, int64_t delta) {
            if (delta > 0) total += delta;
        };
        // The 32-bit counts are widened before subtracting, so the difference cannot overflow.
        history_.Add(engine::LocalNow(), now.exp - was.exp, int64_t{now.kills} - was.kills);
        gain(t.goldEarned, int64_t{now.gold} - was.gold);
        gain(t.goldSpent, int64_t{was.gold} - now.gold);
        gain(t.silverEarned, int64_t{now.silver} - was.silver);
        gain(t.silverSpent, int64_t{was.silver} - now.silver);
        // Counts the step from above zero to zero or below, so staying dead for many frames is one
        // death.
        if (was.health > 0 && now.health <= 0) ++t.deaths;
    }
    seen_ = now;
    const double dt = engine::Runtime::Current().time().deltaTime();
    unsavedPlay_ += dt;
    if (unsavedPlay_ >= 1) {
        // Only whole seconds go to the total and the rest is carried over: 1.25 adds 1 and keeps
        // 0.25, so no fraction is lost.
        const double whole = std::floor(unsavedPlay_);
        history_.totals.playSeconds += static_cast<int64_t>(whole);
        unsavedPlay_ -= whole;
    }
    sinceHistorySave_ += dt;
    if (sinceHistorySave_ >= kHistorySaveSeconds) SaveHistory();
}

void PlayStatistics::SaveHistory() {
    // Reset before anything can fail, so a missing folder or a failed write is tried again after a
    // minute and not on every frame.
    sinceHistorySave_ = 0;
    const auto folder = DataFolder();
    if (folder.empty()) return;
    if (auto fault = history_.Save(folder, engine::LocalNow()); !fault.empty()) engine::Log::Warning(fault);
}

void PlayStatistics::OnApplicationFocus(bool hasFocus) {
    if (!hasFocus) SaveHistory();
}

void PlayStatistics::OnApplicationQuit() {
    SaveHistory();
}

void PlayStatistics::OnDestroy() {
    SaveHistory();
}
