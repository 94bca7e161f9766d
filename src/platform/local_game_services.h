// Desktop game services: each leaderboard keeps the best score reported on this device, in a file
// of the data folder; showing a leaderboard hands that best score to the game's own window.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "engine/game_services.h"

namespace platform {

class LocalGameServices final : public engine::GameServices {
  public:
    explicit LocalGameServices(const std::filesystem::path& dataFolder);

    void ReportScore(const std::string& leaderboardId, std::int64_t score) override;
    void ShowLeaderboard(const std::string& leaderboardId) override;

    // The best score reported to that leaderboard, if any.
    std::optional<std::int64_t> Best(const std::string& leaderboardId) const;
    // How a leaderboard is shown (the scene installs a window); receives the best score or -1.
    std::function<void(const std::string& leaderboardId, std::int64_t best)> show;

    static constexpr const char* kFileName = "leaderboards.json";

  private:
    void Write() const;
    std::filesystem::path file_;
    std::map<std::string, std::int64_t> best_;
};

}  // namespace platform
