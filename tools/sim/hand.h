// The simulated player's hand and eyes: presses buttons by node path and reads what the screen shows.
#pragma once

#include <string>
#include <string_view>

namespace engine {
class Node;
}

namespace sim {

class Hand {
  public:
    explicit Hand(engine::Node& root) : root_(&root) {}

    // The node at `path` from the scene root, or null.
    engine::Node* Find(std::string_view path) const;
    // The node exists and can be seen: it and its parents are active and not faded out.
    bool Shown(std::string_view path) const;
    // The button at `path` would take a press now.
    bool CanPress(std::string_view path) const;
    // Presses the button at `path` as a tap does; false when there is none or it takes no press.
    bool Press(std::string_view path);
    // The path of the first shown button named `name` at or under `under` that takes a press now;
    // empty when there is none.
    std::string FindPressable(const std::string& under, std::string_view name) const;

    int presses() const { return presses_; }
    int refusedPresses() const { return refused_; }

  private:
    engine::Node* root_;
    int presses_ = 0;
    int refused_ = 0;
};

}  // namespace sim
