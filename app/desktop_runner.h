// The desktop game loop: window events to the game and the renderer, frames, lifecycle, screenshot.
//
// Lifecycle: focus lost/gained -> GameApp::Focus; minimised or sent to the background ->
// GameApp::Pause(true), restored -> Pause(false); closing -> SaveAndFlush, then exit. While the
// window is minimised or has lost focus the game runs no frames, as a phone suspends a game in the
// background: the welcome-back reward pays for that time, so running it too would pay twice.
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
        std::string script;  // with a screenshot: the headless script, run before the picture
    };

    // Runs until the window closes (or the screenshot is written); returns the exit code.
    static int Run(const GameOptions& game, const Options& options, std::ostream& err);

    // Longest frame delta handed to the game, so a stall does not arrive as one huge step.
    static constexpr double kMaxFrameDelta = 0.25;
    static constexpr double kFrameStep = 1.0 / 60.0;
};

}  // namespace app
