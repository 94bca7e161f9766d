// Dismissable windows.
#include "ui/dialog.h"

namespace {

// Depth first in draw order: a later sibling and a child are drawn over what came before.
void Find(engine::Node& node, engine::Node*& topmost) {
    if (!node.activeSelf() || node.destroyed()) return;
    if (node.layout.popup) topmost = &node;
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
