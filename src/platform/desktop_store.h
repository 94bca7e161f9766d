// The desktop store: it sells nothing for money. By default a purchase opens a window saying so;
// the demo store instead asks whether to grant the pack, saying plainly that nothing is paid.
#pragma once

#include <memory>
#include <string>

#include "engine/store.h"

namespace platform {

class StoreWindow;

class DesktopStore final : public engine::Store, public std::enable_shared_from_this<DesktopStore> {
  public:
    enum class Mode { Unavailable, Demo };

    explicit DesktopStore(Mode mode = Mode::Unavailable) : mode_(mode) {}

    bool CanPurchase() const override { return mode_ == Mode::Demo; }
    // Opens the store's window over the game; with no scene to show it on, the purchase fails.
    void Purchase(const std::string& product) override;

    Mode mode() const { return mode_; }
    StoreWindow* window() const { return window_; }

    // From the window: the player's answer (`confirmed` is only ever true in the demo).
    void WindowClosed(const StoreWindow* window, bool confirmed);
    // From the window: it went away with the scene, unanswered.
    void WindowGone(const StoreWindow* window);

  private:
    Mode mode_;
    StoreWindow* window_ = nullptr;
    std::string product_;
    int demoGrants_ = 0;
};

}  // namespace platform
