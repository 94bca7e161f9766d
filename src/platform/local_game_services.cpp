// Desktop game services: best scores per leaderboard kept in the data folder.
#include "platform/local_game_services.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <system_error>

#include "engine/log.h"

namespace platform {

LocalGameServices::LocalGameServices(std::filesystem::path dataFolder)
    : file_(std::move(dataFolder) / kFileName) {
    std::ifstream in(file_);
    if (!in) return;
    try {
        const auto j = nlohmann::json::parse(in);
        for (auto it = j.begin(); it != j.end(); ++it)
            if (it.value().is_number_integer()) best_[it.key()] = it.value().get<std::int64_t>();
    } catch (const std::exception& e) {
        // A broken file loses only the local bests; it is replaced at the next report.
        engine::Log::Warning(file_.string() +
                             ": not valid JSON, local leaderboards start empty: " + e.what());
        best_.clear();
    }
}

void LocalGameServices::ReportScore(const std::string& leaderboardId, std::int64_t score) {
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

void LocalGameServices::Write() const {
    nlohmann::json j = nlohmann::json::object();
    for (const auto& [id, score] : best_) j[id] = score;
    const auto temp = std::filesystem::path(file_.string() + ".tmp");
    {
        std::ofstream out(temp, std::ios::trunc);
        out << j.dump(2) << '\n';
        if (!out) {
            engine::Log::Warning(temp.string() + ": cannot be written; the best scores stay in memory");
            return;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temp, file_, ec);
    if (ec) engine::Log::Warning(file_.string() + ": cannot be replaced: " + ec.message());
}

}  // namespace platform
