// Automatic save backups.
#include "session/backup_keeper.h"

#include "engine/clock.h"
#include "engine/log.h"
#include "engine/platform.h"
#include "engine/runtime.h"
#include "session/save_load_data.h"
#include "state/player.h"
#include "state/save_backups.h"

namespace {

// Made anew for each backup, so the folder is the one the platform gives at that moment, or the
// working directory when it gives none.
SaveBackups Backups() {
    auto& p = engine::Platform::Instance();
    return SaveBackups(p.dataFolder ? p.dataFolder->Path() : std::filesystem::current_path());
}

}  // namespace

void BackupKeeper::Start() {
    if (!saveLoadData) saveLoadData = engine::Runtime::Current().FindObjectOfType<SaveLoadData>();
    StartCoroutine(Run());
}

// The backup is made from the save file, not from memory, so the state has to reach the disk
// first: save, flush, then check for a failure. A failed save returns before `KeepFile`, or the
// older file would be kept as if it were the present state. An empty result means success.
std::string BackupKeeper::KeepNow(std::string_view reason) {
    if (!saveLoadData || !saveLoadData->stateLoaded()) return "no game state is loaded";
    saveLoadData->OnSave();
    saveLoadData->Flush();
    if (auto failed = saveLoadData->SaveFailure()) return *failed;
    std::string fault =
        Backups().KeepFile(reason, saveLoadData->SavePath(), engine::LocalNow(), Player::PlayerLevel);
    if (!fault.empty()) engine::Log::Warning("backup " + std::string(reason) + " failed: " + fault);
    return fault;
}

void BackupKeeper::KeepAbsence() {
    // Only a save that was read as it stands, and a quit time to count from.
    if (saveLoadData->loadOutcome != SaveLoadOutcome::Loaded || Player::SessionQuitTime.ticks == 0) return;
    const double hours = (engine::LocalNow() - Player::SessionQuitTime.ToLocalTime()).TotalHours();
    const auto keep = [&](std::string_view reason) {
        if (auto fault =
                Backups().KeepFile(reason, saveLoadData->SavePath(), engine::LocalNow(), Player::PlayerLevel);
            !fault.empty())
            engine::Log::Warning("backup " + std::string(reason) + " failed: " + fault);
    };
    // The two tests are independent: 6 hours away makes both backups, 3 hours only the first.
    if (hours >= 1) keep(SaveBackups::kAway1h);
    if (hours >= 5) keep(SaveBackups::kAway5h);
}

engine::Routine BackupKeeper::Run() {
    if (!saveLoadData) co_return;
    while (!saveLoadData->stateLoaded()) co_await engine::next_frame();
    // The file on disk is still the one just read: nothing has been saved in this run yet.
    KeepAbsence();
    double played = 0;
    for (std::size_t i = 0;; ++i) {
        // Marks count from the start of play, so each wait is the difference to the one before:
        // 60, 240, 900 and 2400 seconds. Past the table the mark is an hour on, 7200 and then
        // 10800.
        const double mark = i < std::size(kPlayMarks) ? kPlayMarks[i] : played + 3600;
        co_await engine::wait_seconds(mark - played);
        played = mark;
        static constexpr std::string_view kReasons[] = {SaveBackups::kPlay1m, SaveBackups::kPlay5m,
                                                        SaveBackups::kPlay20m, SaveBackups::kPlay60m};
        // The index stops at the last reason, so every hourly backup is kept as `kPlay60m`. A
        // fault is not acted on here, and the loop goes on to the next mark.
        KeepNow(kReasons[std::min(i, std::size(kReasons) - 1)]);
    }
}
