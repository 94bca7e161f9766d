// Stop requests from the system (SIGTERM, SIGINT) for the frame loops.
//
// The handler only sets a flag, which is all a signal handler may safely do; the loop sees it
// between frames and leaves the game as a closed window does. A second signal ends the process
// at once, so a loop that no longer turns can still be stopped.
#pragma once

namespace app {

class StopSignal {
  public:
    // Installs the handlers for SIGTERM and SIGINT and clears an earlier request.
    static void Install();
    static bool Requested();
};

}  // namespace app
