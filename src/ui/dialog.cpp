// Dismissable windows.
#include "ui/dialog.h"

#include "engine/group.h"

namespace {

// Depth first in draw order: a later sibling and a child are drawn over what came before.
void Find(engine::Node& node, engine::Node*& topmost) {
    if (!node.activeSelf() || node.destroyed()) return;
    // A window faded out to nothing is gone for the player, whatever its flag.
    if (node.layout.popup && engine::EffectiveAlpha(node) > 0.003f) topmost = &node;
    for (const auto& child : node.children()) Find(*child, topmost);
}

}  // namespace

engine::Node* Dialog::TopmostPopup(engine::Node& root) {
    engine::Node* topmost = nullptr;
    Find(root, topmost);
    return topmost;
}

bool Dialog::CloseTopmost(engine::Node& root) {
    engine::Node* top = TopmostPopup(root);
    if (!top) return false;
    auto* dialog = top->Get<Dialog>();
    if (!dialog || !dialog->closeButton) return false;
    return dialog->closeButton->Click();
}
