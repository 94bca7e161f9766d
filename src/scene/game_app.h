// The game as one object: platform services, content, the engine and the main scene.
// The desktop front end and the headless runner both drive it frame by frame.
//
// A launch reports focus gained once, delivered after the components have started (the launch
// path of the welcome back); Quit() is the end of a run: the leaving path, then the save on disk.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/clock.h"
#include "engine/runtime.h"

struct GameOptions {
    std::string dataDir;     // empty: the XDG data folder
    std::string contentDir;  // empty: beside the program or the source tree
    std::string language;    // "en" or "pl"; empty keeps the player's setting
    std::optional<std::uint64_t> seed;
    bool offline = false;
    bool demoStore = false;  // on top of the setting of the same name
    // The game service for this run (--backend); unset keeps the player's setting.
    std::optional<std::string> backendAddress;
    float timeScale = 1.f;
    // Tests and scripts move this clock; null uses the device clock.
    std::shared_ptr<engine::WallClock> clock;
    // Crash reports through the process's signal and terminate handlers: the program turns them
    // on; tests leave their process's handlers alone.
    bool crashReports = false;
    // Adds the component that raises a test exception (it ends the run with a report).
    bool crashTest = false;
    // Adds the developer panel; never in a normal run.
    bool debugPanel = false;
};

// What a run asks of whoever drives it (the window or the headless runner), once per run.
struct RunRequests {
    // A new save is in place (an import or a restore): end this run without saving and start a
    // new one with the same options.
    bool restart = false;
};

class GameApp {
  public:
    explicit GameApp(const GameOptions& options);
    ~GameApp();
    GameApp(const GameApp&) = delete;
    GameApp& operator=(const GameApp&) = delete;

    // Empty when content loaded and the scene was built; otherwise what went wrong.
    const std::string& error() const { return error_; }
    engine::Runtime& runtime() { return *runtime_; }
    engine::Node& root() { return runtime_->root(); }

    void Frame(double realDelta) { runtime_->Frame(realDelta); }
    void Advance(double seconds, double step = engine::Runtime::kDefaultFrameStep) {
        runtime_->Advance(seconds, step);
    }
    // Application focus and pause from the window or a script.
    void Focus(bool hasFocus) { runtime_->SendFocus(hasFocus); }
    void Pause(bool paused) { runtime_->SendPause(paused); }
    // The player leaves (window closed, stop signal, end of a headless run): the quit time, the
    // reminders and the save, then waits until the file is on disk. Returns why the save failed, or empty.
    std::string Quit();
    // Saves now and waits until the file is on disk. Returns why the save failed, or empty; nothing
    // loaded yet means nothing to save.
    std::string SaveAndFlush();
    // The run asked to be replaced by a new one (see RunRequests).
    bool restartRequested() { return runtime_->PerRun<RunRequests>().restart; }
    // Runs frames without moving game time until no call to the game service is waiting for its
    // answer, or `limitSeconds` of real time pass. Returns whether every answer came.
    bool WaitForBackend(double limitSeconds = 10);

  private:
    std::string error_;
    std::unique_ptr<engine::Runtime> runtime_;
};
