// Badges of things waiting.
#include "scene/badges.h"

#include "engine/clock.h"
#include "engine/group.h"
#include "kit/widgets.h"
#include "state/player.h"

namespace {

// Puts small marks on buttons and switches them as the player's state changes. Badges::Install
// finds the buttons by path, lets Add build a hidden mark on each one found, and stores the marks
// in a NewThings component, whose Update then works out each condition and passes it to Set. A
// button that is not found leaves a null mark, which Set skips.
constexpr float kMarkSize = 20;
constexpr const char* kMissionList = "MainCanvas/Screen/MissionsCanvas/List/Available";
constexpr const char* kInventoryCanvas = "MainCanvas/Screen/Inventory";

// Acts on a change alone, so the call in each Update does not repeat Show or Hide on a mark
// already in the right state.
void Set(engine::Node* mark, bool on) {
    if (mark && on != mark->activeSelf()) on ? mark->Show() : mark->Hide();
}

// A card counts when both it and its TakeReward button are active, so a hidden card with an active
// button raises no mark. A missing list means nothing waits.
bool MissionRewardWaits(engine::Node* list) {
    if (!list) return false;
    for (const auto& m : list->children()) {
        engine::Node* take = m->Find("Body/Buttons/TakeReward");
        if (m->activeSelf() && take && take->activeSelf()) return true;
    }
    return false;
}

}  // namespace

// Compares days without the time. With the next reward on day 10, day 9 gives false, day 10 gives
// true unless the reward was taken, and day 11 gives true even if the taken flag is still set.
bool NewThings::DailyRewardWaits(engine::DateTime today) {
    const engine::DateTime day = today.Date();
    const engine::DateTime next = Player::NewDailyRewardShow.Date();
    if (day < next) return false;  // the clock was set back
    return !Player::isTodayRewardTaken || next < day;
}

void NewThings::Update() {
    Set(daily, DailyRewardWaits(engine::LocalNow()));
    Set(hero, Player::LevelSkillPoints > 0);
    Set(missions, MissionRewardWaits(root ? root->Find(kMissionList) : nullptr));
    // Items count as seen once the bag is on screen.
    engine::Node* bag = root ? root->Find(kInventoryCanvas) : nullptr;
    const bool open = bag && engine::EffectiveAlpha(*bag) > 0.5f;
    // The initial -1 makes the first update accept the current count, so items already owned raise
    // no mark. With 12 at the start, a 13th shows it, and opening the bag raises the seen count to
    // 13.
    if (itemsSeen_ < 0 || open) itemsSeen_ = Player::ItemsCollected;
    // Add places the mark on the icon, so Full is looked up as its sibling; while Full is active
    // this mark gives way to it.
    engine::Node* full = inventory ? inventory->parent()->Child("Full") : nullptr;
    Set(inventory, Player::ItemsCollected > itemsSeen_ && !(full && full->activeSelf()));
}

namespace Badges {

engine::Node* Add(engine::Node& button, const std::string& name, bool widen) {
    engine::Node* icon = button.Child("Icon");
    if (!icon) return nullptr;
    const float size = widen ? kMarkSize : kMarkSize * 0.8f;
    // A picture that is already an overlay was prepared earlier, so a second mark does not widen
    // it again.
    if (icon->layout.kind != engine::Layout::Kind::Overlay) {
        // The picture keeps its size in the middle of a wider box; the mark overlaps its corner.
        // A small button keeps its width and the mark sits on the picture's corner.
        icon->layout.kind = engine::Layout::Kind::Overlay;
        // Adds 30 units, 15 on either side of the centred picture.
        if (widen) icon->layout.width += 2 * kMarkSize * 0.75f;
        icon->layout.align = engine::Layout::Align::End;
        icon->layout.justify = engine::Layout::Align::Start;
    }
    auto* mark = kit::Box(*icon, name, engine::Layout::Kind::Horizontal, "badge");
    mark->layout.width = size;
    mark->layout.height = size;
    mark->layout.align = engine::Layout::Align::Center;
    mark->layout.justify = engine::Layout::Align::Center;
    kit::Text(*mark, "Text", "!", engine::FontRole::Small, kit::colors::Text, engine::TextAlign::Center);
    mark->Hide();
    return mark;
}

void Install(engine::Node& root, engine::Node& systems) {
    auto* watch = systems.Add<NewThings>();
    watch->root = &root;
    // The marks are children of the buttons' icons, while the watcher sits on the systems node.
    const auto at = [&root](const char* path, const char* name, bool widen = true) -> engine::Node* {
        engine::Node* button = root.Find(path);
        return button ? Add(*button, name, widen) : nullptr;
    };
    watch->daily = at("MainCanvas/TopBar/Row/DailyReward", "Waiting", false);
    watch->hero = at("MainCanvas/NavBar/Hero", "New");
    watch->inventory = at("MainCanvas/NavBar/Inventory", "New");
    watch->missions = at("MainCanvas/NavBar/Missions", "New");
}

}  // namespace Badges
