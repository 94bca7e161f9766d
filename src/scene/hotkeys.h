// Keyboard shortcuts of the game, the same for the window and the script runner: Space or Enter
// explores, 1-5 switch the navigation tabs, Esc closes the topmost window unless it is a required
// choice. While any window is open only Esc acts, so a key never reaches the game behind it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {
class Node;
}

namespace scene {

enum class Hotkey { Explore, Tab1, Tab2, Tab3, Tab4, Tab5, Close };

struct Hotkeys {
    // "space", "enter", "1" .. "5", "escape" (as scripts and the key list name them).
    static std::optional<Hotkey> FromName(std::string_view name);
    // Acts on the scene; false when the key had nothing to do.
    static bool Press(engine::Node& root, Hotkey key);
    // The terms of the hotkey list in the options window: key caption and what it does.
    struct Line {
        const char* keys;
        const char* term;
    };
    static constexpr Line kList[] = {
        {"Space / Enter", "HOTKEY_EXPLORE"}, {"1 – 5", "HOTKEY_TABS"}, {"Esc", "HOTKEY_CLOSE"}};
};

}  // namespace scene
