// Headless run: the whole main scene without a window, at a fixed frame step, as fast as it goes.
// Frames in which nothing is due are passed over (engine::Runtime::SkipQuietFrames) up to the next
// wake or script action, and nothing is drawn, so a day of play takes well under a second.
#pragma once

#include <iosfwd>
#include <string>

#include "scene/game_app.h"

namespace app {

class HeadlessRunner {
  public:
    struct Options {
        double runFor = 0;      // seconds of frames (1/60 s each)
        std::string script;     // script file, or empty
        std::string dumpScene;  // scene dump written at the end, or empty
        // Every frame and all display work, autosave by game time, as a drawn game runs; otherwise
        // quiet frames are passed over and display-only work is left out (the same results, faster).
        bool frameByFrame = false;
    };

    // Runs the game and the script, then leaves the game as a player does (quit time, reminders,
    // save) and returns the exit code (0, or 1 with a message on `err`). A script's `quit`, SIGTERM
    // or SIGINT end the run early, the same way. With a script the wall clock is a fake clock
    // starting at the device time, so `clock` lines can move it.
    static int Run(GameOptions game, const Options& options, std::ostream& out, std::ostream& err);
};

}  // namespace app
