// One simulator run: a game on the headless core, one strategy playing it for some hours of game time,
// its hourly table and its summary.
#pragma once

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <memory>
#include <string>

#include "engine/runtime.h"
#include "sim/run_summary.h"

class GameApp;
namespace engine {
class FakeClock;
}

namespace sim {

class Observer;
class Strategy;

struct RunOptions {
    std::string strategy;
    std::uint64_t seed = 1;
    double hours = 48;
    // A save to start from instead of a new game; the run's clock starts a minute after its quit time.
    std::string fromSave;
    std::string csvFile;      // hourly table; empty: none
    std::string summaryFile;  // summary JSON; empty: none
    std::string saveOut;      // copy of the save at the end; empty: none
    std::string contentDir;   // empty: the game's own
    // Ends the run (as the player leaving) once the hero explores this land; a run that never gets
    // there fails. Empty: play all the hours.
    std::string untilArrive;
    // Game seconds a frame: 60 frames a second, as the game runs. Every wait ends at the first frame
    // after its time, so longer frames slow the game down: at 0.1 s an hour of a new game made
    // about half the kills.
    double frameSeconds = engine::Runtime::kDefaultFrameStep;
};

// The wall clock of a new game's run: 2027-01-04 08:00 UTC, a Monday morning.
std::int64_t NewGameClockMillis();

// The game of a run with its watch and its player: frames of game time, the wall clock moving with
// them, the observer and the strategy after each.
class SimGame {
  public:
    // Builds the game in a data folder of its own (from the save, or new) and plays it until the
    // state has loaded; null with `fault` set when it cannot.
    static std::unique_ptr<SimGame> Start(const RunOptions& options, std::string& fault);
    ~SimGame();

    // One frame; returns the game time it ended at.
    double Frame();
    // Frames until `seconds` more of game time have passed.
    void Advance(double seconds);
    double now() const { return now_; }

    GameApp& app() { return *app_; }
    Observer& observer() { return *observer_; }
    Strategy& strategy() { return *strategy_; }
    // The save file of the run's data folder.
    std::filesystem::path saveFile() const;
    // The player leaves: the game saves. Returns why the save failed, or empty.
    std::string Quit();

  private:
    SimGame() = default;
    std::filesystem::path folder_;
    std::shared_ptr<engine::FakeClock> clock_;
    std::unique_ptr<GameApp> app_;
    std::unique_ptr<Observer> observer_;
    std::unique_ptr<Strategy> strategy_;
    double frameSeconds_ = 0.1;
    double now_ = 0;
};

// Runs the game; returns 0, or 1 with the fault on `err`. The summary is also handed back.
int RunOne(const RunOptions& options, RunSummary& summary, std::ostream& err);

}  // namespace sim
