// Rotating save backups.
#include "state/save_backups.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/file_text.h"
#include "engine/log.h"
#include "state/save_file.h"

namespace {

// A file name the index may name: no folder part, nothing hidden.
bool SafeName(const std::string& name) {
    // Refusing a leading dot also refuses "..", and the character set below has no slash,
    // backslash or colon. Capitals fail too, so a reason passed to Keep must be lower case for its
    // backup to be listed again.
    if (name.empty() || name.front() == '.' || name.size() > 128) return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.';
    });
}

// Fixed-width, zero-padded fields make names of one reason sort by time: 07:08:09.045 ends the
// stamp with "070809-045".
std::string Stamp(engine::DateTime t) {
    char text[32];
    std::snprintf(text, sizeof text, "%04d%02d%02d-%02d%02d%02d-%03d", t.Year(), t.Month(), t.Day(), t.Hour(),
                  t.Minute(), t.Second(), t.Millisecond());
    return text;
}

}  // namespace

SaveBackups::SaveBackups(std::filesystem::path dataFolder) : folder_(std::move(dataFolder) / kFolderName) {}

int SaveBackups::KeepCount(std::string_view reason) {
    if (reason == kPlay60m) return 2;
    if (reason == kImport || reason == kRestore || reason == kAscension) return 3;
    return 1;
}

// A missing index is normal and silent; an unreadable one is logged. Either way the caller gets an
// empty list, not a fault.
std::vector<SaveBackups::Entry> SaveBackups::ReadIndex() const {
    std::vector<Entry> entries;
    const auto file = folder_ / kIndexName;
    const engine::FileText read = engine::ReadRegularFile(file);
    if (read.status == engine::FileText::Status::Missing) return entries;
    if (!read.ok()) {
        engine::Log::Warning(read.fault + "; the backup list starts empty");
        return entries;
    }
    try {
        const auto j = nlohmann::json::parse(read.text);
        for (const auto& e : j.at("backups")) {
            Entry entry;
            entry.file = e.at("file").get<std::string>();
            entry.reason = e.at("reason").get<std::string>();
            const auto time = engine::DateTime::ParseIso(e.at("time").get<std::string>());
            entry.heroLevel = e.at("heroLevel").get<int32_t>();
            // A bad time or name drops just this entry, while a missing or wrongly typed member
            // throws and empties the whole list.
            if (!time || !SafeName(entry.file)) continue;
            entry.time = *time;
            entries.push_back(std::move(entry));
        }
    } catch (const std::exception& e) {
        engine::Log::Warning(file.string() + " is not a backup list (" + e.what() + "); it starts empty");
        // Drops the entries read before the throw, so a half-read list is never returned.
        entries.clear();
    }
    return entries;
}

std::string SaveBackups::WriteIndex(const std::vector<Entry>& entries) const {
    nlohmann::json list = nlohmann::json::array();
    for (const auto& e : entries)
        list.push_back({{"file", e.file},
                        {"reason", e.reason},
                        {"time", e.time.ToIsoString()},
                        {"heroLevel", e.heroLevel}});
    return engine::WriteFileAtomically(folder_ / kIndexName,
                                       nlohmann::json{{"backups", list}}.dump(1) + '\n');
}

// Writes the backup first, then prunes older ones of the same reason, then stores the index.
// Returns a fault text, or empty on success.
std::string SaveBackups::Keep(std::string_view reason, std::string_view saveFileText, engine::DateTime when,
                              int32_t heroLevel) {
    std::error_code ec;
    std::filesystem::create_directories(folder_, ec);
    if (ec) return "cannot make the backup folder " + folder_.string() + ": " + ec.message();
    std::vector<Entry> entries = ReadIndex();
    Entry entry{std::string(reason) + "-" + Stamp(when) + ".sav", std::string(reason), when, heroLevel};
    // Two backups of one reason in the same millisecond get distinct names.
    const auto taken = [&entries](const std::string& name) {
        return std::any_of(entries.begin(), entries.end(), [&](const Entry& e) { return e.file == name; });
    };
    // The first clash gets "-1", the next "-2"; names are compared with the index, not with the
    // folder.
    for (int n = 1; taken(entry.file); ++n)
        entry.file = std::string(reason) + "-" + Stamp(when) + "-" + std::to_string(n) + ".sav";
    // Must come before the index is written: on failure the old index stays as it was and never
    // names a backup that was not stored.
    if (auto fault = engine::WriteFileAtomically(folder_ / entry.file, saveFileText); !fault.empty())
        return fault;
    entries.push_back(entry);
    // The oldest of this reason beyond its count go, files and index lines.
    std::vector<Entry> same;
    for (const auto& e : entries)
        if (e.reason == reason) same.push_back(e);
    // Newest first, so the entries past the count are the oldest.
    std::sort(same.begin(), same.end(), [](const Entry& a, const Entry& b) { return a.time > b.time; });
    // With a count of 3 and four import backups, only index 3, the oldest, is removed.
    for (std::size_t i = static_cast<std::size_t>(KeepCount(reason)); i < same.size(); ++i) {
        // The error code is ignored, so a file that can't be deleted still leaves the index.
        std::filesystem::remove(folder_ / same[i].file, ec);
        std::erase_if(entries, [&](const Entry& e) { return e.file == same[i].file; });
    }
    return WriteIndex(entries);
}

// A save file that does not exist yet counts as success: there is nothing to keep, and the empty
// result says no fault.
std::string SaveBackups::KeepFile(std::string_view reason, const std::filesystem::path& saveFile,
                                  engine::DateTime when, int32_t heroLevel) {
    std::string text;
    if (!std::filesystem::exists(saveFile)) return {};
    if (auto fault = SaveFile::ReadFileText(saveFile, text)) return *fault;
    return Keep(reason, text, when, heroLevel);
}

std::vector<SaveBackups::Entry> SaveBackups::List() const {
    std::vector<Entry> entries = ReadIndex();
    std::error_code ec;
    // Hides entries whose file is gone, for instance when Keep deleted it but could not write the
    // new index. The index itself is not changed. A failed check gives false, so that entry is
    // hidden too.
    std::erase_if(entries,
                  [&](const Entry& e) { return !std::filesystem::is_regular_file(folder_ / e.file, ec); });
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.time > b.time; });
    return entries;
}

std::optional<std::string> SaveBackups::Read(const Entry& entry, std::string& out) const {
    // The entry comes from the caller and may not have passed through ReadIndex, so its name is
    // checked again before it is joined to the folder.
    if (!SafeName(entry.file)) return "not a backup file name: " + entry.file;
    return SaveFile::ReadFileText(folder_ / entry.file, out);
}
