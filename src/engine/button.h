// Button widget: an interactable flag and click listeners.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/component.h"

namespace engine {

using ListenerId = std::uint64_t;

class Button : public Component {
  public:
    ListenerId AddListener(std::function<void()> fn);
    void RemoveListener(ListenerId id);
    void RemoveAllListeners();
    std::size_t ListenerCount() const { return listeners_.size(); }

    // A press by the player (or a test): does nothing while the button is not interactable, hidden,
    // or under a group that takes no input. Returns whether the listeners ran.
    bool Click();
    // Calls the listeners whatever the state.
    void Invoke();
    bool CanClick() const;

    bool interactable = true;
    // Set by the renderer while the pointer holds the button down.
    bool pressed = false;

    std::string kindName() const override { return "Button"; }

  private:
    std::vector<std::pair<ListenerId, std::function<void()>>> listeners_;
    ListenerId next_ = 1;
};

}  // namespace engine
