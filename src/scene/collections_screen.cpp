// The collections panel and the detail window of its entries.
#include "scene/collections_screen.h"

#include "engine/content_dir.h"
#include "items/collection_prefab.h"
#include "items/collection_window_prefab.h"
#include "items/collections_manager.h"
#include "items/open_inventory.h"
#include "kit/widgets.h"
#include "online/play_fab_log_in.h"
#include "progression/player_main_reference.h"
#include "ui/canvas_manager.h"
#include "ui/currency_label.h"
#include "ui/game_hooks.h"

namespace CollectionsScreen {
namespace {

using engine::FontRole;
using engine::Layout;
using engine::Node;
using engine::TextAlign;

// The height leaves 36 for the cost line: 112 less twice the padding of 6, the picture of 60 and
// the spacing of 4. A larger picture or padding has to be paid for here.
constexpr float kEntryHeight = 112;
// Five to a row across the panel; a short last row keeps the same tiles.
constexpr float kEntryWidth = 90;
constexpr float kEntryPicture = 60;
constexpr float kWindowWidth = 420;

// Builds one tile and returns its component, not its node. The button and the CollectionPrefab sit
// on the same node, so the pointer held by the click listener lives as long as the button that
// uses it. The icon starts without a picture; the caller gets at it through entry->image.
CollectionPrefab* Entry(Node& row, const std::string& name) {
    auto* tile = kit::Box(row, name, Layout::Kind::Vertical, "slot");
    tile->layout.width = kEntryWidth;
    tile->layout.height = kEntryHeight;
    tile->layout.padding = 6;
    tile->layout.spacing = 4;
    tile->layout.align = Layout::Align::Center;
    tile->layout.justify = Layout::Align::Center;
    auto* entry = tile->Add<CollectionPrefab>();
    auto* button = tile->Add<engine::Button>();
    button->AddListener([entry] { entry->ShowDetails(); });
    // An overlay, so the marker box lies over the same area as the icon. End and Start push the
    // 20-wide marker into the upper corner at the far end of the row.
    auto* picture = kit::Box(*tile, "Picture", Layout::Kind::Overlay);
    picture->layout.align = Layout::Align::Center;
    entry->image = kit::Icon(*picture, "Icon", {}, kEntryPicture);
    auto* special = kit::Box(*picture, "Special", Layout::Kind::Horizontal);
    special->layout.justify = Layout::Align::End;
    special->layout.align = Layout::Align::Start;
    kit::Icon(*special, "Icon", "UI/Collections/Special", 20);
    // Hidden by default; specialMarker keeps the box, not the icon inside it, so showing that one
    // node brings the marker up.
    special->Hide();
    entry->specialMarker = special;
    entry->costLabel =
        kit::Term(*tile, "Cost", "COLLECTION_COST", FontRole::Small, kit::colors::Gold, TextAlign::Center);
    return entry;
}

// The index keeps sibling names apart (Row0, Row1 and so on). The row must be a direct child of
// the section's list, because the entry template in Build reads row.parent() to tell mounts from
// avatars.
Node* Row(Node& list, int index) {
    auto* row = kit::Box(list, "Row" + std::to_string(index), Layout::Kind::Horizontal);
    row->layout.spacing = 6;
    row->layout.justify = Layout::Align::Center;
    return row;
}

// Returns the node that takes the rows. Build stores it as the manager's parent for that kind and
// later compares row parents with it, so it has to be the list itself and not a wrapper around it.
Node* Section(Node& parent, const char* name, const char* title, const char* picture) {
    return kit::TitledCard(parent, name, title, picture, 10, 6);
}

// Makes a new detail window on each call. The outer layer is the popup and carries the group and
// the component; the card inside it is the visible part, centred by the layer. Callers get the
// component, with its widget pointers already set.
CollectionWindowPrefab* Window(Node& parent) {
    auto* layer = kit::Box(parent, "CollectionWindow", Layout::Kind::Vertical);
    layer->layout.popup = true;
    layer->layout.align = Layout::Align::Center;
    layer->layout.justify = Layout::Align::Center;
    kit::AddGroup(*layer, true);
    auto* window = layer->Add<CollectionWindowPrefab>();
    auto* card = kit::Box(*layer, "Card", Layout::Kind::Vertical, "popup");
    card->layout.width = kWindowWidth;
    card->layout.padding = 20;
    card->layout.spacing = 10;
    card->layout.align = Layout::Align::Center;
    auto* top = kit::Box(*card, "Top", Layout::Kind::Horizontal);
    // The inner width is spelled out, 420 - 2 * 20 = 380, so that End has room to push the close
    // button to the card's edge. The button row below uses the same sum.
    top->layout.width = kWindowWidth - 2 * card->layout.padding;
    top->layout.justify = Layout::Align::End;
    window->closeButton = kit::TermButton(*top, "Close", {}, "UI/Close", "secondary");
    window->closeButton->node()->layout.width = 44;
    window->closeButton->node()->layout.height = 44;
    window->icon = kit::Icon(*card, "Icon", {}, 120);
    window->icon->node()->layout.style = "portrait";
    window->nameLabel = kit::Term(*card, "Name", {}, FontRole::Title, kit::colors::Text, TextAlign::Center);
    window->rarityLabel =
        kit::Term(*card, "Rarity", "RARITY_COMMON", FontRole::Body, kit::colors::Text, TextAlign::Center);
    window->bonus = kit::Term(*card, "Bonus", "COLLECTION_MOUNT_BONUS", FontRole::Body, kit::colors::Muted,
                              TextAlign::Center);
    auto* buttons = kit::Box(*card, "Buttons", Layout::Kind::Horizontal);
    buttons->layout.spacing = 10;
    buttons->layout.width = kWindowWidth - 2 * card->layout.padding;
    window->buyButton = kit::TermButton(*buttons, "Buy", "COLLECTION_BUY", "UI/Currency/Gold", "primary");
    window->buyButton->node()->layout.grow = 1;
    window->buyButton->node()->layout.height = 52;
    // The price is written on the buy button's own caption, so there is no separate cost widget.
    // This relies on TermButton naming its caption node "Label".
    window->cost = window->buyButton->node()->Child("Label")->Get<engine::Label>();
    window->useButton = kit::TermButton(*buttons, "Use", "COLLECTION_USE", "UI/Collections/Use", "primary");
    window->useButton->node()->layout.grow = 1;
    window->useButton->node()->layout.height = 52;
    // Neither action is offered at first; whoever holds the window shows the one that fits the
    // entry. Both buttons grow by 1, so they would share the row equally if shown together.
    window->buyButton->node()->Hide();
    window->useButton->node()->Hide();
    return window;
}

}  // namespace

// Wires the manager but creates no tiles: those come when the populateCollections hook runs.
// Without a Collections panel nothing is built and no hook is set, and the result is empty.
std::string Build(Node& root, CanvasManager& canvas) {
    if (!canvas.Collections) return {};
    Node& page = *canvas.Collections->node();
    page.layout.kind = Layout::Kind::Vertical;
    page.layout.spacing = 10;
    page.layout.grow = 1;
    auto* manager = page.Add<CollectionsManager>();
    // A load fault does not stop the build. It is kept and returned at the end, after the panel
    // and its hooks are in place.
    std::string fault = manager->moutdatabase.Load(engine::ContentDir::File("mounts.json").string());
    // The avatars are the portrait database of PlayerMainReference, shared by address and not
    // loaded a second time, so that component has to outlive the manager.
    if (auto* reference = root.FindInChildren<PlayerMainReference>())
        manager->avatardatabase = &reference->portraitDatabase;

    auto* header = kit::Box(page, "Header", Layout::Kind::Horizontal, "card");
    header->layout.padding = 12;
    header->layout.spacing = 10;
    header->layout.align = Layout::Align::Center;
    kit::Icon(*header, "Icon", "UI/Tabs/Collections", 36);
    kit::Term(*header, "Title", "COLLECTIONS_TITLE", FontRole::Title, kit::colors::Gold)
        ->node()
        ->layout.grow = 1;
    // The top bar is hidden here: the gold that pays for the entries is shown on the panel.
    auto* gold = kit::Box(*header, "Gold", Layout::Kind::Horizontal, "chip");
    gold->layout.spacing = 6;
    gold->layout.padding = 6;
    kit::Icon(*gold, "Icon", "UI/Currency/Gold", 22);
    gold->Add<CurrencyLabel>(CurrencyLabel::Currency::Gold,
                             kit::Text(*gold, "Value", "0", FontRole::Number, kit::colors::Gold));
    auto* back = kit::TermButton(*header, "Back", "COLLECTIONS_BACK", "UI/Tabs/Inventory", "secondary");
    back->node()->layout.height = 44;
    // The opener is placed on the button's own node, which ties its lifetime to the listener that
    // calls it.
    auto* opener = back->node()->Add<OpenInventory>();
    back->AddListener([opener] { opener->Open(); });

    auto* scroll = kit::Box(page, "Scroll", Layout::Kind::Scroll);
    scroll->layout.grow = 1;
    scroll->layout.spacing = 10;
    // Parent must be set before an entry is made, since the entry template compares against it.
    manager->Parent = Section(*scroll, "Mounts", "COLLECTIONS_MOUNTS", "UI/Collections/Mounts");
    manager->AvatarParent = Section(*scroll, "Avatars", "COLLECTIONS_AVATARS", "UI/Collections/Avatars");
    manager->Content = [](Node& list, int index) { return Row(list, index); };
    // The index counts entries within the kind, not within the row: 7 under the mounts list reads
    // Mounts[7], and under the other list Avatars[7]. It is not range-checked here, so it has to
    // be a valid position in that database. A mount without a nameKey still gets a tile.
    manager->EntryTemplate = [manager](Node& row, int index) -> CollectionPrefab* {
        const bool mount = row.parent() == manager->Parent;
        const std::string key =
            mount ? manager->moutdatabase.Mounts[static_cast<std::size_t>(index)].nameKey.value_or("")
                  : manager->avatardatabase->Avatars[static_cast<std::size_t>(index)].id;
        return Entry(row, key);
    };
    // Detail windows go under the root's Popups node and not into the page, so the panel's layout
    // does not affect them.
    manager->DetailParent = root.Child("Popups");
    manager->DetailTemplate = [](Node& parent) { return Window(parent); };

    // The hook holds a plain pointer to the manager and may be called only while the page exists.
    GameHooks::Running().populateCollections = [manager] { manager->populateAll(); };
    GameHooks::Running().updatePlayerData = [](const std::string& id) { PlayFabLogIn::UpdatePlayerData(id); };
    return fault;
}

}  // namespace CollectionsScreen
