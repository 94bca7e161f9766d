// Toggle widget: an on/off flag with change listeners.
#pragma once

#include <functional>
#include <vector>

#include "engine/component.h"

namespace engine {

class Toggle : public Component {
  public:
    bool isOn() const { return on_; }
    // Changes the flag; listeners run when it changes and `notify` is set.
    void SetIsOn(bool on, bool notify = true);
    // A press by the player: flips the flag when interactable.
    bool Click();
    void AddListener(std::function<void(bool)> fn) { listeners_.push_back(std::move(fn)); }
    void RemoveAllListeners() { listeners_.clear(); }

    bool interactable = true;

    std::string kindName() const override { return "Toggle"; }

  private:
    bool on_ = false;
    std::vector<std::function<void(bool)>> listeners_;
};

}  // namespace engine
