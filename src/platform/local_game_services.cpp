// Desktop game services: best scores per leaderboard kept in the data folder.
#include "platform/local_game_services.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/file_text.h"
#include "engine/log.h"

namespace platform {

// Keeps a map of best scores in memory and mirrors it to a JSON file. The constructor loads the
// file, ReportScore rewrites it whenever a best score changes, and ShowLeaderboard passes the
// score on to the `show` callback. A file that cannot be used leaves the map empty, and a failed
// write leaves it intact.
LocalGameServices::LocalGameServices(std::filesystem::path dataFolder)
    : file_(std::move(dataFolder) / kFileName) {
    const engine::FileText read = engine::ReadRegularFile(file_);
    if (read.status == engine::FileText::Status::Missing) return;
    // A broken file loses only the local bests; it is replaced at the next report.
    if (!read.ok()) {
        engine::Log::Warning(read.fault + "; local leaderboards start empty");
        return;
    }
    try {
        const auto j = nlohmann::json::parse(read.text);
        if (!j.is_object()) throw std::invalid_argument("not a JSON object");
        // An entry that is not an integer is skipped without losing the others.
        for (auto it = j.begin(); it != j.end(); ++it)
            if (it.value().is_number_integer()) best_[it.key()] = it.value().get<std::int64_t>();
    } catch (const std::exception& e) {
        engine::Log::Warning(file_.string() +
                             ": not valid JSON, local leaderboards start empty: " + e.what());
        best_.clear();
    }
}

void LocalGameServices::ReportScore(const std::string& leaderboardId, std::int64_t score) {
    // try_emplace leaves an existing score alone, so the first score is kept whatever its value;
    // after that only a higher one is stored and written.
    auto [it, added] = best_.try_emplace(leaderboardId, score);
    if (!added) {
        if (score <= it->second) return;
        it->second = score;
    }
    Write();
}

void LocalGameServices::ShowLeaderboard(const std::string& leaderboardId) {
    const auto best = Best(leaderboardId);
    if (show) show(leaderboardId, best.value_or(-1));
}

std::optional<std::int64_t> LocalGameServices::Best(const std::string& leaderboardId) const {
    auto it = best_.find(leaderboardId);
    if (it == best_.end()) return std::nullopt;
    return it->second;
}

// Writes the whole map each time, so skipped entries vanish from the file.
void LocalGameServices::Write() const {
    nlohmann::json j = nlohmann::json::object();
    for (const auto& [id, score] : best_) j[id] = score;
    if (auto fault = engine::WriteFileAtomically(file_, j.dump(2) + '\n'); !fault.empty())
        engine::Log::Warning(fault + "; the best scores stay in memory");
}

}  // namespace platform
