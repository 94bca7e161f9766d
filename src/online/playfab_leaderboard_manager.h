// The daily monster-killer board with its countdown, the statistic submissions and the automatic
// refresh of the world map's fame board.
#pragma once

#include <string>
#include <vector>

#include "engine/date_time.h"
#include "engine/group.h"
#include "engine/label.h"
#include "engine/node.h"
#include "engine/scheduler.h"
#include "online/backend_types.h"
#include "online/online_status_line.h"

class LeaderbordReward;
class CanvasManager;

class PlayfabLeaderboardManager : public engine::Component {
  public:
    // Sends one statistic update; refused (false) before the sign-in. Nothing is queued.
    static bool SubmitScore(int playerScore, const std::string& LeaderboardName);

    // Opens the daily board: next tier, today's fame, the top 20, the countdown.
    void ShowCanvas();
    void RequestLeaderboard(const std::string& name, int count);
    void DisplayLeaderboard(const online::GetLeaderboardResult& result);
    void ClearTable();

    // Once per second of game time: the time left in the UTC day. One runs per board, however
    // often the board is shown.
    engine::Routine RefresfDailyLeaderboard();
    // Every 1000 s of game time after the sign-in: the world map's fame board again.
    engine::Routine AutomaticRefreshLeaderBoard();
    static constexpr double kAutomaticRefreshSeconds = 1000;
    static constexpr int kDailyRows = 20;

    // "HH:MM:SS" left until the end of the UTC day of `utc` (midnight minus one tick).
    static std::string TimeLeftInDay(const engine::DateTime& utc);
    // A board the game may show: no more rows than asked for, positions from 0 that never go
    // down, and a player identifier on every row. Anything else is a faulty answer.
    static bool Usable(const online::GetLeaderboardResult& result, int count, std::string& why);

    engine::Template SimplePlayerScorePrefab;
    engine::Node* Parent = nullptr;
    engine::Group* LeaderboardCanvas = nullptr;
    engine::Label* LeaderboardTitle = nullptr;
    engine::Label* leaderboardDesc = nullptr;  // "REWARD", "ENEMY"
    engine::Label* todayReward = nullptr;      // "REWARD"
    engine::Label* timerLabel = nullptr;       // "TIME"
    OnlineStatusLine status;                   // what the service state means for this screen
    LeaderbordReward* leaderboardReward = nullptr;
    CanvasManager* canvas = nullptr;
    std::vector<engine::Node*> Scores;
    std::vector<std::string> PlayerBots;
    int nextReward = 0;
    int monsterToKill = 0;

    void Update() override;
    std::string kindName() const override { return "PlayfabLeaderboardManager"; }

  private:
    engine::RoutineId countdown_ = 0;
    // The last error of a board request, shown until the next answer.
    bool requestFailed_ = false;
};
