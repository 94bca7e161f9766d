// Keyboard shortcuts.
#include "scene/hotkeys.h"

#include "engine/button.h"
#include "engine/node.h"
#include "ui/dialog.h"

namespace scene {
namespace {

// Same order as Tab1 to Tab5 in Hotkey, since Press uses the distance from Tab1 as the index. A
// new tab needs an entry in both places.
constexpr const char* kTabs[] = {"MainCanvas/NavBar/Explore", "MainCanvas/NavBar/Hero",
                                 "MainCanvas/NavBar/Inventory", "MainCanvas/NavBar/Missions",
                                 "MainCanvas/NavBar/Shop"};
constexpr const char* kExploreButton =
    "MainCanvas/Screen/WorldCanvas/ExploreCanvas/ExploreScreen/ExploreButton";

// False if the node is missing, it or a parent is inactive, it has no button, or the click itself
// reports false.
bool ClickIfShown(engine::Node& root, const char* path) {
    engine::Node* n = root.Find(path);
    if (!n || !n->activeInHierarchy()) return false;
    auto* b = n->Get<engine::Button>();
    return b && b->Click();
}

}  // namespace

std::optional<Hotkey> Hotkeys::FromName(std::string_view name) {
    if (name == "space" || name == "enter") return Hotkey::Explore;
    if (name == "escape") return Hotkey::Close;
    // Relies on Explore being 0 and Tab1 being 1: "3" gives 1 + 2 = 3, which is Tab3.
    if (name.size() == 1 && name[0] >= '1' && name[0] <= '5') return static_cast<Hotkey>(1 + (name[0] - '1'));
    return std::nullopt;
}

bool Hotkeys::Press(engine::Node& root, Hotkey key) {
    // Close is handled before the popup test, otherwise an open window would block the very key
    // that closes it.
    if (key == Hotkey::Close) return Dialog::CloseTopmost(root);
    if (Dialog::TopmostPopup(root)) return false;
    if (key == Hotkey::Explore) return ClickIfShown(root, kExploreButton);
    // Only tab keys are left here. Tab3 gives 3 - 1 = 2, the Inventory entry.
    return ClickIfShown(root, kTabs[static_cast<int>(key) - static_cast<int>(Hotkey::Tab1)]);
}

}  // namespace scene
