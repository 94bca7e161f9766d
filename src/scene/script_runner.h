// Script of a run: timed clicks, typing, focus and pause events, clock moves, dumps and the quit.
//
// One action per line, SECONDS being game time since the start of the run:
//   at SECONDS click NODE/PATH          press a button (or flip a toggle)
//   at SECONDS type NODE/PATH TEXT      type TEXT (the rest of the line) into a text input, then end the edit
//   at SECONDS key KEY                  press a hotkey: space, enter, 1 .. 5, escape
//   at SECONDS focus lost|gained
//   at SECONDS pause on|off
//   at SECONDS clock +SECONDS           move the wall clock forwards (or back with -SECONDS)
//   at SECONDS dump FILE                write the scene dump
//   at SECONDS quit                     leave the game: the window closes, a headless run ends
//   at SECONDS wait online              hold game time until the game service has answered every
//                                       call sent so far (at most 10 s of real time)
// Blank lines and lines starting with '#' are skipped. Actions run in time order, ties in file order.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Node;
}

struct GameOptions;
namespace engine {
class FakeClock;
}

namespace scene {

class ScriptRunner {
  public:
    struct Action {
        enum class Kind { Click, Type, Key, Focus, Pause, Clock, Dump, Quit, WaitOnline };
        int line = 0;
        double at = 0;
        Kind kind = Kind::Click;
        std::string argument;  // node path or dump file
        std::string text;      // typed text
        bool on = false;       // focus gained / pause on
        double seconds = 0;    // clock move
    };

    // What the actions act on besides the scene.
    struct Hooks {
        std::function<void(bool hasFocus)> focus;
        std::function<void(bool paused)> pause;
        std::function<void(double seconds)> moveClock;
        std::function<void()> quit;
        std::function<void()> waitOnline;
        // Actions that ran but had no effect (a click on a button that cannot be pressed).
        std::function<void(const std::string& message)> warn;
    };

    // Parses the whole script; on the first bad line returns "script line N: ..." and keeps nothing.
    std::string Parse(std::string_view text);
    std::string LoadFile(const std::filesystem::path& file);

    const std::vector<Action>& actions() const { return actions_; }
    // Runs every action not yet run whose time is at most `gameTime`. A missing node, or a node
    // without the widget the action needs, stops the script with "script line N: ...".
    std::string RunDue(double gameTime, engine::Node& root, const Hooks& hooks);
    bool finished() const { return next_ >= actions_.size(); }
    // The first action still to run, or null.
    const Action* pending() const { return finished() ? nullptr : &actions_[next_]; }

  private:
    std::string Run(const Action& action, engine::Node& root, const Hooks& hooks);

    std::vector<Action> actions_;
    std::size_t next_ = 0;
};

// Reads a run's script, when there is one, and gives the game a fake clock starting at the
// device time that the script's "clock" lines move. Returns the fault, or empty.
std::string PrepareScriptedRun(const std::string& file, ScriptRunner& script, GameOptions& game,
                               std::shared_ptr<engine::FakeClock>& clock);

}  // namespace scene
