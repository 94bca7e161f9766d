// The save file on disk: safe loading with recovery, atomic writes, and a background writer.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "state/player_save.h"
#include "state/save_cipher.h"
#include "state/save_snapshot.h"

enum class SaveLoadOutcome {
    Loaded,                // the file was read
    NewGame,               // there was no file
    RecoveredFromBackup,   // the file was unreadable or missing, the backup was read
    UnreadableStartedNew,  // the file (and any backup) was unreadable: kept aside, new game
};

struct SaveLoadReport {
    SaveLoadOutcome outcome = SaveLoadOutcome::NewGame;
    std::string keptAsidePath;  // where an unreadable file was moved, empty when none
    std::string message;        // for the player and the log
    // The loaded record, or null when a new game has to be set up.
    std::unique_ptr<PlayerSave> save;
};

class SaveFile {
  public:
    static constexpr const char* kFileName = "PlayerSave.json";
    // The largest save file read: hundreds of times a long-played game's (about 100 KB), small
    // enough that a damaged or hostile file cannot exhaust memory.
    static constexpr std::uintmax_t kMaxFileBytes = std::uintmax_t{32} << 20;

    // Reads a whole regular file of at most kMaxFileBytes into `out` without ever blocking: a
    // FIFO, a device or a link to one is refused unopened. Returns the fault.
    static std::optional<std::string> ReadFileText(const std::filesystem::path& path, std::string& out);

    explicit SaveFile(std::filesystem::path dataFolder,
                      std::string passphrase = SaveCipher::ConfiguredPassphrase());
    ~SaveFile();  // waits for pending writes
    SaveFile(const SaveFile&) = delete;
    SaveFile& operator=(const SaveFile&) = delete;

    std::filesystem::path Path() const { return folder_ / kFileName; }
    std::filesystem::path BackupPath() const { return folder_ / (std::string(kFileName) + ".bak"); }

    // Reads the file into a fresh record. A file that exists but cannot be read for any reason
    // (not a regular file, too large, not the cipher text, not the record) is moved aside (never
    // overwritten later) and the backup is tried before a new game.
    SaveLoadReport Load();

    // Enciphers and writes the text now, atomically, keeping the previous file as the backup.
    // Returns false and keeps the message in LastError() on failure.
    bool SaveNow(const std::string& jsonText);

    // Hands the text to the writer thread; a save still waiting is replaced by the newer one.
    void SaveAsync(std::string jsonText);
    // Hands a snapshot of the record to the writer thread, which turns it into the text too, so
    // the caller's thread pays only for taking it. A save still waiting is replaced.
    void SaveAsync(SaveSnapshot snapshot);
    // The snapshot the writer thread has last turned into text, to be filled again by the next
    // save (SaveSnapshot::Of), or an empty one.
    SaveSnapshot Spare();
    // Returns once everything handed over is written (or has failed); never while writes are held.
    void Flush();
    // While held, the writer thread takes no save that is handed over (a test changes the game
    // state while a save waits); releasing lets it write the newest.
    void HoldWrites(bool hold);

    std::optional<std::string> LastError() const;
    // The JSON text of the newest save serialised for the file, empty before the first.
    std::string LastText() const;

    // Puts a save file text (already enciphered, as exported or backed up) in place of the file,
    // atomically and keeping the previous file as the backup; any text still waiting is dropped.
    // Returns the fault, or empty.
    std::string Replace(const std::string& saveFileText);

  private:
    // A waiting save: its text, or the snapshot to write the text from.
    struct Pending {
        std::string text;
        std::optional<SaveSnapshot> snapshot;
    };

    std::filesystem::path KeepAside(const std::filesystem::path& bad, std::string& error);
    bool WriteSequenced(std::string jsonText, uint64_t sequence);
    bool WriteAtomically(const std::string& fileText, std::string& error);
    void Hand(Pending next);
    void WorkerLoop();

    std::filesystem::path folder_;
    SaveCipher cipher_;

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::optional<Pending> pending_;
    SaveSnapshot spare_;
    bool held_ = false;
    std::string lastText_;
    uint64_t pendingSequence_ = 0;
    uint64_t nextSequence_ = 1;
    bool busy_ = false;
    bool stopping_ = false;
    std::optional<std::string> lastError_;
    bool blocked_ = false;  // an unreadable file could not be kept aside: never write over it
    std::thread worker_;

    std::mutex writeMutex_;  // one write at a time
    uint64_t writtenSequence_ = 0;
};
