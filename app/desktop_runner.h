// The desktop game loop: window events to the game and the renderer, frames, lifecycle, screenshot.
//
// Lifecycle, as desktop idle games behave: the game keeps playing at full speed while the window is
// behind other windows or minimised, and a play ends when the window closes.
//  - launch: GameApp reports focus gained once (the welcome back of the last absence);
//  - focus lost/gained -> GameApp::Focus (a save; no welcome back, the game ran meanwhile);
//  - minimised or behind other windows: game frames go on at the full rate, drawing drops to a
//    few frames a second (none while minimised);
//  - a frame is drawn only when what it shows changed (the game did something, input, the window
//    was exposed), and the same picture is not sent to the GPU twice; while nothing is due the
//    loop sleeps in the event wait and passes the quiet frames over when it wakes;
//  - closing the window, SIGTERM/SIGINT, the end of a scripted run -> GameApp::Quit (the quit
//    time, the reminders, the save on disk), then exit.
#pragma once

#include <iosfwd>
#include <string>

#include "scene/game_app.h"

namespace app {

class DesktopRunner {
  public:
    struct Options {
        int width = 540, height = 960;
        std::string screenshot;  // PNG written after `screenshotAfter` seconds of game time
        double screenshotAfter = 0;
        std::string script;  // script of timed actions, played in the window (with a screenshot: before it)
        // Tells on `err` when the first frame was shown and when the game became playable (the
        // loading screen gone), counted from the launch of the process.
        bool reportStart = false;
        // How the window is drawn: through OpenGL, in memory (SoftPainter), or the one that suits
        // the machine (in memory where there is no graphics card, or software OpenGL is asked for).
        enum class Drawing { Auto, OpenGl, Software } drawing = Drawing::Auto;
    };
    // Whether the window is drawn in memory.
    static bool DrawsInSoftware(Options::Drawing drawing);

    // Runs until the window closes (or the screenshot is written); returns the exit code.
    static int Run(const GameOptions& game, const Options& options, std::ostream& err);

    // Longest frame delta handed to the game, so a stall does not arrive as one huge step.
    static constexpr double kMaxFrameDelta = 0.25;
    static constexpr double kFrameStep = 1.0 / 60.0;
    // Least time between two drawn frames while the window is behind other windows.
    static constexpr double kBackgroundDrawInterval = 0.25;
    // Most pictures a second of what the game moves by itself (bars, countdowns); input is
    // answered in the next frame. A software renderer fills the whole window for each picture:
    // at 24 a second exploring took half a core, at 15 still 48 %, at 10 about 42 %.
    static constexpr double kAnimationDrawRate = 10.0;
    // Longest sleep in the event wait, so a stop signal is seen soon.
    static constexpr double kLongestSleep = 0.25;
};

}  // namespace app
