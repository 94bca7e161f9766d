// The save component: owns the save record and the file, loads at start, saves every 5 seconds.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/component.h"
#include "engine/node.h"
#include "state/player.h"
#include "state/player_save.h"
#include "state/save_file.h"
#include "state/save_snapshot.h"

class SaveLoadData : public engine::Component {
  public:
    // Autosave period in game seconds.
    static constexpr double kAutosaveSeconds = 5.0;

    SaveLoadData();
    ~SaveLoadData() override;

    // Creates the state objects and the loading screen, and hands over to its DataLoader.
    void Start() override;

    void OnSave();
    void OnLoad();
    void SetStartData();
    void AddEq();
    void AddArmor();
    void AddBoots();
    void startSave();
    engine::Routine SaveInGame();

    void SaveGameData();
    void LoadGameData();

    // Waits until every save handed to the writer is on disk.
    void Flush();
    // Why the latest save did not reach the disk, or nothing when it did.
    std::optional<std::string> SaveFailure() const;
    // The JSON text of the newest save the writer has serialised (after Flush, the latest save's).
    std::string jsonString() const;
    // The save file and its writer thread.
    SaveFile& File();
    // True once OnLoad has put a state (the file's or a new game's) into Player; until then
    // nothing is saved, so a load that went wrong can never be written over a file.
    bool stateLoaded() const { return stateLoaded_; }
    // Stops every later save of this run and puts `saveFileText` (an imported or backed-up save)
    // in the file's place; the next run loads it. Returns the fault, or empty (saving then stays on).
    std::string ReplaceSaveFile(const std::string& saveFileText);
    std::filesystem::path SavePath() { return File().Path(); }

    std::string gameDataProjectFilePath = SaveFile::kFileName;
    std::string filePath;
    std::unique_ptr<Player> player;
    std::shared_ptr<PlayerSave> playerSave;
    engine::Template LoadingScreen;
    static inline bool isDataLoaded = false;

    // What the load found, for telling the player about an unreadable file: the term of the one
    // sentence shown (empty when there is nothing to tell) and the file it names. Why the file could
    // not be read is for the developer log only.
    SaveLoadOutcome loadOutcome = SaveLoadOutcome::NewGame;
    std::string loadNotice;
    std::string loadNoticePath;

    std::string kindName() const override { return "SaveLoadData"; }

  private:
    std::unique_ptr<SaveFile> file_;
    bool autosaveStarted_ = false;
    bool stateLoaded_ = false;
};
