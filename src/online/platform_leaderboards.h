// The platform's leaderboards on the desktop: the per-location boards of our service. Scores go to
// the service while signed in and always to the device's own bests; a board is read from the
// service while signed in, else the device's best is shown.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/game_services.h"
#include "online/backend_types.h"

class PlatformLeaderboards final : public engine::GameServices,
                                   public std::enable_shared_from_this<PlatformLeaderboards> {
  public:
    explicit PlatformLeaderboards(std::shared_ptr<engine::GameServices> local) : local_(std::move(local)) {}

    void ReportScore(const std::string& leaderboardId, std::int64_t score) override;
    void ShowLeaderboard(const std::string& leaderboardId) override;

    // How a board read from the service is shown; `own` is this player's backend identifier.
    std::function<void(const std::string& leaderboardId, const std::vector<online::LeaderboardEntry>& rows,
                       const std::string& own)>
        showRows;
    static constexpr int kRows = 10;
    // The device's own bests.
    const std::shared_ptr<engine::GameServices>& local() const { return local_; }

  private:
    std::shared_ptr<engine::GameServices> local_;
};
