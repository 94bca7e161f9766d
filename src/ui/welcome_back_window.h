// Marks the component of the welcome-back window, so that rules below the session flows can see
// that it is open (a tutorial step waits until it has gone).
#pragma once

class WelcomeBackWindow {
  public:
    virtual ~WelcomeBackWindow() = default;
};
