// Presses a step of a scripted play: "A/B" is the button at that path, "A//name" the first
// pressable button called `name` anywhere under A (rows made at run time have no fixed path).
#pragma once

#include <string>

#include "engine/button.h"
#include "engine/node.h"

namespace testing_support {

inline engine::Button* PressableUnder(engine::Node& node, const std::string& name) {
    for (const auto& child : node.children()) {
        if (child->destroyed() || !child->activeSelf()) continue;
        if (auto* b = child->Get<engine::Button>(); b && child->name() == name && b->CanClick()) return b;
        if (auto* b = PressableUnder(*child, name)) return b;
    }
    return nullptr;
}

// Nothing happens when the step names nothing that can be pressed now.
inline void PressStep(engine::Node& root, const std::string& step) {
    const auto split = step.find("//");
    auto* node = root.Find(step.substr(0, split));
    if (!node) return;
    auto* button = split == std::string::npos ? node->Get<engine::Button>()
                                              : PressableUnder(*node, step.substr(split + 2));
    if (button) button->Click();
}

}  // namespace testing_support
