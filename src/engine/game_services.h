// The phone platform's game services as the game uses them: leaderboard score reports and screens.
#pragma once

#include <cstdint>
#include <string>

namespace engine {

class GameServices {
  public:
    virtual ~GameServices() = default;
    // Sends a score to the leaderboard with this identifier; the result is not reported back.
    virtual void ReportScore(const std::string& leaderboardId, std::int64_t score) = 0;
    // Opens the platform's own screen of that leaderboard.
    virtual void ShowLeaderboard(const std::string& leaderboardId) = 0;
};

}  // namespace engine
