// Rotating backups of the save file in "<data folder>/backups": each reason keeps its newest few
// (the oldest beyond that is removed when a new one is made), and an index lists every backup
// with its time and hero level, so the restore list needs no decoding.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/date_time.h"

class SaveBackups {
  public:
    // Why a backup was made; also the start of its file name.
    static constexpr std::string_view kPlay1m = "play-1m", kPlay5m = "play-5m", kPlay20m = "play-20m",
                                      kPlay60m = "play-60m", kAway1h = "away-1h", kAway5h = "away-5h",
                                      kImport = "import", kRestore = "restore", kAscension = "ascension";
    static constexpr const char* kFolderName = "backups";
    static constexpr const char* kIndexName = "index.json";

    struct Entry {
        std::string file;  // name inside the backups folder
        std::string reason;
        engine::DateTime time;  // local time it was made
        int32_t heroLevel = 0;
    };

    explicit SaveBackups(std::filesystem::path dataFolder);

    std::filesystem::path Folder() const { return folder_; }
    // How many backups of a reason are kept.
    static int KeepCount(std::string_view reason);

    // Keeps `saveFileText` as a backup of `reason`; returns the fault, or empty.
    std::string Keep(std::string_view reason, std::string_view saveFileText, engine::DateTime when,
                     int32_t heroLevel);
    // Copies the save file as it is on disk (nothing when there is none yet).
    std::string KeepFile(std::string_view reason, const std::filesystem::path& saveFile,
                         engine::DateTime when, int32_t heroLevel);
    // Every backup whose file is there, newest first.
    std::vector<Entry> List() const;
    // The save file text of a backup, or the fault.
    std::optional<std::string> Read(const Entry& entry, std::string& out) const;

  private:
    std::vector<Entry> ReadIndex() const;
    std::string WriteIndex(const std::vector<Entry>& entries) const;

    std::filesystem::path folder_;
};
