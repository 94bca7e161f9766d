// Save component: load at start-up, copies between the state and the record, autosave.
#include "session/save_load_data.h"

#include "engine/clock.h"
#include "engine/log.h"
#include "engine/platform.h"
#include "engine/runtime.h"
#include "progression/hero_level_up.h"
#include "session/data_loader.h"
#include "state/save_mapping.h"
#include "state/save_normaliser.h"
#include "state/save_snapshot.h"

namespace {

// Moves the game state between Player, the PlayerSave record and the save file. Start creates
// empty state and hands over to the loading screen, or loads directly when it has no DataLoader;
// OnLoad then reads the file into the record and copies the record into Player. Saving goes the
// other way, from Player to the record to a snapshot handed to the writer. The flag stateLoaded_
// ties the two together: OnSave refuses to run until a load has completed.
std::string appVersion() {
    auto& p = engine::Platform::Instance();
    return p.version ? p.version->Version() : std::string(WAYFARER_VERSION);
}

}  // namespace

SaveLoadData::SaveLoadData() = default;

SaveLoadData::~SaveLoadData() {
    // Waits for saves still queued in the writer, so that the last one is on disk before the file
    // object goes.
    if (file_) file_->Flush();
}

// Created on first use, in the platform's data folder or, without one, the working directory.
// Methods that only ask about saves test file_ instead, so that asking creates nothing.
SaveFile& SaveLoadData::File() {
    if (!file_) {
        auto& p = engine::Platform::Instance();
        const auto folder = p.dataFolder ? p.dataFolder->Path() : std::filesystem::current_path();
        file_ = std::make_unique<SaveFile>(folder);
    }
    return *file_;
}

void SaveLoadData::Start() {
    player = std::make_unique<Player>();
    playerSave = std::make_shared<PlayerSave>();
    // The flag is static and outlives the component, so a new start has to clear it or others
    // would take the old state as loaded.
    isDataLoaded = false;
    engine::Node* screen =
        LoadingScreen ? engine::Runtime::Current().root().Instantiate(LoadingScreen) : nullptr;
    DataLoader* loader = screen ? screen->FindInChildren<DataLoader>() : nullptr;
    if (loader) {
        loader->Load();
    } else {
        engine::Log::Warning("the loading screen has no DataLoader; loading directly");
        OnLoad();
    }
}

void SaveLoadData::OnSave() {
    if (!stateLoaded_ || !playerSave) {
        engine::Log::Warning("not saving: no game state has been loaded");
        return;
    }
    CopyPlayerToSave(*playerSave);
    SaveGameData();
}

void SaveLoadData::OnLoad() {
    LoadGameData();
    CopySaveToPlayer(*playerSave);
    // Set last, so a save requested before Player has been filled is refused instead of writing
    // default values.
    stateLoaded_ = true;
}

// The leading :: selects the free function of the same name; without it the lookup would stop at
// this member, which takes no arguments. The same holds for the three Add methods below.
void SaveLoadData::SetStartData() {
    ::SetStartData(*playerSave, appVersion(), engine::LocalNow(),
                   HeroLevelUP::GetCurrentLevelExpToLevelUp(1));
}
void SaveLoadData::AddEq() {
    ::AddEq(*playerSave);
}
void SaveLoadData::AddArmor() {
    ::AddArmor(*playerSave);
}
void SaveLoadData::AddBoots() {
    ::AddBoots(*playerSave);
}

void SaveLoadData::startSave() {
    // One autosave loop per run.
    if (autosaveStarted_) return;
    autosaveStarted_ = true;
    StartCoroutine(SaveInGame());
}

engine::Routine SaveLoadData::SaveInGame() {
    for (;;) {
        // The wait comes first, so the first autosave falls a full period after startSave.
        co_await engine::wait_seconds(kAutosaveSeconds);
        // A failed write is logged by the writer; the next autosave tries again.
        OnSave();
    }
}

// Writes the record as it stands. Changes in Player reach the file only if CopyPlayerToSave has
// run before, as OnSave does.
void SaveLoadData::SaveGameData() {
    // The frame pays only for the snapshot; the text, the cipher and the write are the writer's.
    filePath = File().Path().string();
    File().SaveAsync(SaveSnapshot::Of(*playerSave, File().Spare()));
}

void SaveLoadData::LoadGameData() {
    filePath = File().Path().string();
    SaveLoadReport report = File().Load();
    loadOutcome = report.outcome;
    loadNotice.clear();
    if (report.save) {
        // The record is replaced, not refilled: a shared_ptr copied earlier from playerSave still
        // points to the old one.
        playerSave = std::shared_ptr<PlayerSave>(std::move(report.save));
        SaveNormaliser::NormaliseLoadedSave(*playerSave);
    } else {
        // SetStartData writes through playerSave, so the fresh record must be in place first.
        playerSave = std::make_shared<PlayerSave>();
        SetStartData();
    }
    loadNoticePath.clear();
    // Other outcomes leave both notice strings empty, which means there is nothing to tell the
    // player.
    if (report.outcome == SaveLoadOutcome::RecoveredFromBackup ||
        report.outcome == SaveLoadOutcome::UnreadableStartedNew) {
        engine::Log::Warning(report.message);
        if (File().LastError()) {
            // It could not be moved aside, so it stays where it is and nothing is saved over it.
            loadNotice = "SAVE_UNREADABLE_IN_PLACE_NOTICE";
            loadNoticePath = File().Path().string();
        } else if (!report.keptAsidePath.empty()) {
            loadNotice = "SAVE_UNREADABLE_NOTICE";
            loadNoticePath = report.keptAsidePath;
        } else {
            loadNotice = "SAVE_MISSING_NOTICE";
            loadNoticePath = File().BackupPath().string();
        }
    }
}

std::string SaveLoadData::ReplaceSaveFile(const std::string& saveFileText) {
    const bool wasLoaded = stateLoaded_;
    // Turned off before the replacement, so that an autosave cannot put the running game over the
    // imported text. On a fault the earlier value returns, not simply true: if nothing had been
    // loaded, saving stays off.
    stateLoaded_ = false;
    std::string fault = File().Replace(saveFileText);
    if (!fault.empty()) stateLoaded_ = wasLoaded;
    return fault;
}

void SaveLoadData::Flush() {
    if (file_) file_->Flush();
}

std::optional<std::string> SaveLoadData::SaveFailure() const {
    return file_ ? file_->LastError() : std::nullopt;
}

std::string SaveLoadData::jsonString() const {
    return file_ ? file_->LastText() : std::string();
}
