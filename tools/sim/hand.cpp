// Presses and looks, through the same button rules a tap meets.
#include "sim/hand.h"

#include "engine/button.h"
#include "engine/group.h"
#include "engine/node.h"

namespace sim {

engine::Node* Hand::Find(std::string_view path) const {
    return root_->Find(path);
}

bool Hand::Shown(std::string_view path) const {
    const engine::Node* n = Find(path);
    // A screen switched away stays active but fades to nothing.
    return n && !n->destroyed() && n->activeInHierarchy() && engine::EffectiveAlpha(*n) > 0.f;
}

// Does not ask Shown: the button's own rule decides. FindPressable adds the test for visibility.
bool Hand::CanPress(std::string_view path) const {
    const engine::Node* n = Find(path);
    const auto* b = n ? n->Get<engine::Button>() : nullptr;
    return b && !n->destroyed() && b->CanClick();
}

bool Hand::Press(std::string_view path) {
    engine::Node* n = Find(path);
    auto* b = n ? n->Get<engine::Button>() : nullptr;
    // A missing node, a node without a button and a click the button turns down all count as one
    // refused press.
    if (!b || n->destroyed() || !b->Click()) {
        ++refused_;
        return false;
    }
    ++presses_;
    return true;
}

// Searches depth first, a node before its children, and returns the full path, ready for Press. A
// hidden node ends its whole branch. A node with the right name that takes no press is passed
// over, but its children are still searched.
std::string Hand::FindPressable(const std::string& under, std::string_view name) const {
    const engine::Node* n = Find(under);
    if (!n || !Shown(under)) return {};
    if (n->name() == name && CanPress(under)) return under;
    for (const auto& child : n->children())
        if (auto found = FindPressable(under + "/" + child->name(), name); !found.empty()) return found;
    return {};
}

}  // namespace sim
