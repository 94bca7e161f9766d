// The inventory screen, the hero equipment panel and the item details popup.
#include "scene/items_screen.h"

#include "engine/runtime.h"
#include "items/atribute_data.h"
#include "items/attribute_item.h"
#include "items/inventory_manager.h"
#include "items/inventory_slot_object.h"
#include "items/item_preview.h"
#include "items/main_stats_and_items.h"
#include "items/open_inventory.h"
#include "kit/widgets.h"
#include "monetisation/ad_manager.h"
#include "scene/item_preview_window.h"
#include "ui/canvas_manager.h"
#include "ui/game_hooks.h"
#include "ui/player_main_panel.h"

namespace ItemsScreen {
namespace {

using engine::FontRole;
using engine::Label;
using engine::Layout;
using engine::Node;
using engine::TextAlign;

constexpr int kGridColumns = 5;
constexpr float kSlotHeight = 88;
constexpr float kSlotIcon = 58;
constexpr float kEquipSlotHeight = 92;
// Also decides how far the navigation icon's box is widened in Build, so the badge keeps the same
// overlap if its size changes.
constexpr float kFullMarkSize = 20;

// An empty term makes a plain text label that starts at "0", as for silver, where the caller
// writes the whole text. Otherwise the label shows the translated term, as for the fill and dust
// chips.
Label* Chip(Node& parent, const char* name, const char* picture, const std::string& term,
            engine::Color color) {
    auto* chip = kit::Box(parent, name, Layout::Kind::Horizontal, "chip");
    chip->layout.spacing = 6;
    chip->layout.padding = 6;
    chip->layout.align = Layout::Align::Center;
    kit::Icon(*chip, "Icon", picture, 22);
    return term.empty() ? kit::Text(*chip, "Value", "0", FontRole::Number, color)
                        : kit::Term(*chip, "Value", term, FontRole::Number, color);
}

// A slot tile: the rarity frame, the item picture and the best marker over each other.
template <class SlotT>
SlotT* Tile(Node& parent, const std::string& name, float height) {
    // Works for slot types that have RarityImage, ItemImage and best members. The button gets no
    // listener here, because the two kinds of slot react differently to a press; each caller
    // fetches it from the tile's node and adds its own.
    auto* tile = kit::Box(parent, name, Layout::Kind::Overlay, "slot");
    tile->layout.height = height;
    tile->Add<engine::Button>();
    auto* slot = tile->Add<SlotT>();
    auto* frame = tile->AddChild("Rarity")->Add<engine::Image>();
    // The rarity frame is both transparent and hidden, so an occupied slot needs the colour set
    // and the node shown. It is added first, before the picture and the marker.
    frame->color = {0, 0, 0, 0};
    frame->node()->Hide();
    slot->RarityImage = frame;
    auto* item = kit::Box(*tile, "Item", Layout::Kind::Vertical);
    item->layout.align = Layout::Align::Center;
    item->layout.justify = Layout::Align::Center;
    // The empty-slot picture is the starting state. Filling a slot replaces the picture of this
    // same image, so clearing it means putting this one back.
    slot->ItemImage = kit::Icon(*item, "Icon", "UI/Inventory/EmptySlot", kSlotIcon);
    auto* best = kit::Box(*tile, "Best", Layout::Kind::Horizontal);
    best->layout.justify = Layout::Align::End;
    best->layout.align = Layout::Align::Start;
    best->layout.padding = 4;
    kit::Icon(*best, "Icon", "UI/Inventory/Best", 22);
    // The slot gets the box around the marker rather than its icon, so hiding it takes the padding
    // away too.
    best->Hide();
    slot->best = best;
    return slot;
}

AtributeData* EquipSlot(Node& grid, const char* name, const char* captionTerm, Item::Type type,
                        InventoryManager& inv) {
    // Two components share the work: AtributeData sits on the holder, AttributeItem on the tile
    // inside it. The caption belongs to the holder, below the tile, so a press on it is not a
    // press on the tile's button.
    auto* holder = kit::Box(grid, name, Layout::Kind::Vertical);
    holder->layout.spacing = 4;
    holder->layout.align = Layout::Align::Stretch;
    auto* data = holder->Add<AtributeData>();
    auto* slot = Tile<AttributeItem>(*holder, "Slot", kEquipSlotHeight);
    slot->type = type;
    slot->inventoryManager = &inv;
    slot->node()->Get<engine::Button>()->AddListener([slot] { slot->ShowItem(); });
    kit::Term(*holder, "Caption", captionTerm, FontRole::Small, kit::colors::Muted, TextAlign::Center);
    data->attributeItem = slot;
    // The same image that the slot holds as ItemImage. A picture set through either pointer is
    // seen through the other.
    data->currentItemImage = slot->ItemImage;
    return data;
}

// Returns only the value label, which starts at "0". The caption grows, which pushes the number to
// the right edge of the chip.
Label* Total(Node& parent, const char* name, const char* picture, const char* term) {
    auto* row = kit::Box(parent, name, Layout::Kind::Horizontal, "chip");
    row->layout.spacing = 6;
    row->layout.padding = 8;
    row->layout.align = Layout::Align::Center;
    kit::Icon(*row, "Icon", picture, 22);
    kit::Term(*row, "Caption", term, FontRole::Small, kit::colors::Muted)->node()->layout.grow = 1;
    return kit::Text(*row, "Value", "0", FontRole::Number, kit::colors::Text, TextAlign::Right);
}

}  // namespace

// The id is used both for SlotId and for the node's name, so id 7 gives "Slot7". Ids must be
// unique within a grid for the slots to be found by name.
InventorySlotObject* BuildSlot(Node& grid, int slotId) {
    auto* slot = Tile<InventorySlotObject>(grid, "Slot" + std::to_string(slotId), kSlotHeight);
    slot->SlotId = slotId;
    slot->node()->Get<engine::Button>()->AddListener([slot] { slot->ShowDetails(); });
    return slot;
}

// Builds the manager on the group node and fills the fields for widgets inside the inventory page.
// The manager is not complete when this returns: Build adds the popup parent and window builder,
// the full mark and the ads.
InventoryManager* BuildInventory(Node& group) {
    auto* inv = group.Add<InventoryManager>();
    inv->Inventory = &group;
    group.layout.spacing = 10;

    auto* header = kit::Box(group, "Header", Layout::Kind::Vertical, "card");
    header->layout.padding = 12;
    header->layout.spacing = 10;
    auto* title = kit::Box(*header, "Title", Layout::Kind::Horizontal);
    title->layout.spacing = 10;
    title->layout.align = Layout::Align::Center;
    kit::Icon(*title, "Icon", "UI/Tabs/Inventory", 36);
    kit::Term(*title, "Text", "INVENTORY_TITLE", FontRole::Title, kit::colors::Gold)->node()->layout.grow = 1;
    inv->FillLabel = Chip(*title, "Fill", "UI/Inventory/Bag", "INVENTORY_FILL", kit::colors::Text);
    // FillColor equals the colour the fill chip was just built with, so a bag that is not full
    // looks the same before and after the first refresh.
    inv->FillColor = kit::colors::Text;
    inv->FullColor = kit::colors::Bad;
    auto* tools = kit::Box(*header, "Tools", Layout::Kind::Horizontal);
    tools->layout.spacing = 8;
    tools->layout.align = Layout::Align::Center;
    // Built with an empty term, so this one is a bare number, while the dust chip below uses a
    // translated text.
    inv->silverValue = Chip(*tools, "Silver", "UI/Currency/Silver", {}, kit::colors::Silver);
    inv->dustValue =
        Chip(*tools, "Dust", "UI/Currency/Dust", "INVENTORY_DUST_VALUE", kit::colors::Experience);
    // An empty box that takes all the free width, which keeps the currencies on the left and moves
    // the equipment button to the right end.
    kit::Box(*tools, "Spacer")->layout.grow = 1;
    auto* equipment =
        kit::TermButton(*tools, "Equipment", "INVENTORY_EQUIPMENT", "UI/Tabs/Equipment", "secondary");
    equipment->node()->layout.height = 44;
    // The canvas is looked up on each press instead of being captured, and without one the press
    // does nothing. The Hero panel is opened before its Equipment sub-panel.
    equipment->AddListener([] {
        auto* canvas = engine::Runtime::Current().FindObjectOfType<CanvasManager>();
        if (!canvas) return;
        canvas->ChangePanel(CanvasManager::MainPanels::Hero);
        canvas->ChangeSubPanel(CanvasManager::SubPanels::Equipment);
    });

    // Only this part grows, so the header and footer keep their height and the slots scroll
    // between them.
    auto* scroll = kit::Box(group, "Scroll", Layout::Kind::Scroll);
    scroll->layout.grow = 1;
    auto* grid = kit::Box(*scroll, "Grid", Layout::Kind::Grid);
    grid->layout.columns = kGridColumns;
    grid->layout.spacing = 8;
    inv->SlotParent = grid;
    // No slot is built here and the grid starts empty. The manager gets a function that adds a
    // slot to a given parent, so it can make as many as it needs.
    inv->SlotTemplate = [](Node& parent, int id) { return BuildSlot(parent, id); };

    auto* footer = kit::Box(group, "Footer", Layout::Kind::Vertical, "card");
    footer->layout.padding = 12;
    footer->layout.spacing = 8;
    auto* income = kit::Box(*footer, "Income", Layout::Kind::Horizontal);
    income->layout.spacing = 6;
    income->layout.justify = Layout::Align::Center;
    income->layout.align = Layout::Align::Center;
    inv->SellAllIncome = kit::Term(*income, "Text", "INVENTORY_SELL_ALL_INCOME", FontRole::Body,
                                   kit::colors::Text, TextAlign::Center);
    // COST gets a value right away, so the text never shows an unfilled parameter before the first
    // real sum is set.
    inv->SellAllIncome->SetParameter("COST", "0");
    kit::Icon(*income, "Icon", "UI/Currency/Silver", 22);
    auto* buttons = kit::Box(*footer, "Buttons", Layout::Kind::Horizontal);
    buttons->layout.spacing = 10;
    inv->SellAllButton =
        kit::TermButton(*buttons, "SellAll", "INVENTORY_SELL_ALL", "UI/Currency/Silver", "primary");
    inv->SellAllButton->node()->layout.grow = 1;
    inv->SellAllButton->node()->layout.height = 52;
    inv->SellAllButton->AddListener([inv] { inv->SellAllItemsButton(); });
    inv->SellAdButton = kit::TermButton(*buttons, "SellAd", "INVENTORY_SELL_ALL_AD", "UI/Ad", "secondary");
    inv->SellAdButton->node()->layout.grow = 1;
    inv->SellAdButton->node()->layout.height = 52;
    inv->SellAdButton->AddListener([inv] { inv->SellAllWithAd(); });
    return inv;
}

// The stats component, the equipment slots and the opener all keep the address of `inventory`, so
// it has to exist first and stay alive as long as this panel.
MainStatsAndItems* BuildEquipment(Node& page, InventoryManager& inventory) {
    auto* panel = kit::Box(page, "Equipment", Layout::Kind::Vertical);
    panel->layout.grow = 1;
    panel->layout.spacing = 10;
    // The hero main page stays active under the sub-pages; this one covers it.
    panel->layout.background = kit::colors::Background;
    auto* stats = panel->Add<MainStatsAndItems>();
    stats->inventory = &inventory;

    auto* power = kit::Box(*panel, "Power", Layout::Kind::Horizontal, "card");
    power->layout.padding = 12;
    power->layout.spacing = 10;
    power->layout.align = Layout::Align::Center;
    kit::Icon(*power, "Icon", "UI/Stats/Attack", 32);
    stats->lblItemPower =
        kit::Term(*power, "Value", "EQUIPMENT_ITEM_POWER", FontRole::Title, kit::colors::Gold);
    stats->lblItemPower->node()->layout.grow = 1;
    // Same reason as for the COST parameter: the line must be readable before the first
    // calculation.
    stats->lblItemPower->SetParameter("POWER", "0");

    auto* slotsCard = kit::Box(*panel, "Card", Layout::Kind::Vertical, "card");
    slotsCard->layout.padding = 12;
    slotsCard->layout.spacing = 8;
    kit::Term(*slotsCard, "Title", "EQUIPMENT_TITLE", FontRole::Small, kit::colors::Muted);
    auto* grid = kit::Box(*slotsCard, "Slots", Layout::Kind::Grid);
    // Seven slots in four columns give a row of four and a row of three.
    grid->layout.columns = 4;
    grid->layout.spacing = 10;
    // The node name, the stats field and the item type do not always match: Boots fills SpeedData,
    // and Ring takes Item::Type::Health and fills HealthData. The type passed here is what the
    // slot stores, so check it, not the caption, when adding a slot.
    stats->WeaponData = EquipSlot(*grid, "Weapon", "EQUIP_SLOT_WEAPON", Item::Type::Weapon, inventory);
    stats->ArmorData = EquipSlot(*grid, "Armor", "EQUIP_SLOT_ARMOR", Item::Type::Armor, inventory);
    stats->SpeedData = EquipSlot(*grid, "Boots", "EQUIP_SLOT_BOOTS", Item::Type::Boots, inventory);
    stats->HealthData = EquipSlot(*grid, "Ring", "EQUIP_SLOT_RING", Item::Type::Health, inventory);
    stats->IntelectData = EquipSlot(*grid, "Book", "EQUIP_SLOT_BOOK", Item::Type::Book, inventory);
    stats->LuckData = EquipSlot(*grid, "Luck", "EQUIP_SLOT_LUCK", Item::Type::Luck, inventory);
    stats->MountData = EquipSlot(*grid, "Mount", "EQUIP_SLOT_MOUNT", Item::Type::Mounth, inventory);

    auto* totalsCard = kit::Box(*panel, "TotalsCard", Layout::Kind::Vertical, "card");
    totalsCard->layout.padding = 12;
    totalsCard->layout.spacing = 8;
    kit::Term(*totalsCard, "Title", "EQUIPMENT_TOTALS", FontRole::Small, kit::colors::Muted);
    auto* totals = kit::Box(*totalsCard, "Totals", Layout::Kind::Grid);
    // Six totals in two columns make three full rows. The mount has no total of its own; its bonus
    // is a separate line under the grid, in the same card.
    totals->layout.columns = 2;
    totals->layout.spacing = 8;
    stats->AllPlayerDamage = Total(*totals, "Damage", "UI/Stats/Attack", "ITEM_STAT_DAMAGE");
    stats->AllPlayerArmor = Total(*totals, "Armor", "UI/Stats/Defense", "ITEM_STAT_ARMOR");
    stats->AllPlayerIntelect = Total(*totals, "Intelect", "UI/Stats/Intellect", "ITEM_STAT_INTELLECT");
    stats->AllPlayerSpeed = Total(*totals, "Speed", "UI/Stats/Speed", "ITEM_STAT_SPEED");
    stats->AllPlayerLuck = Total(*totals, "Luck", "UI/Stats/Luck", "ITEM_STAT_LUCK");
    stats->AllPlayerHealth = Total(*totals, "Health", "UI/Stats/Health", "ITEM_STAT_HEALTH");
    stats->MountBonus =
        kit::Term(*totalsCard, "MountBonus", "EQUIPMENT_MOUNT_BONUS", FontRole::Small, kit::colors::Muted);

    auto* open =
        kit::TermButton(*panel, "Inventory", "EQUIPMENT_OPEN_INVENTORY", "UI/Tabs/Inventory", "primary");
    open->node()->layout.height = 52;
    // The opener sits on the button's own node, so it lasts as long as the listener that uses it.
    // Its manager must be set before the first press.
    auto* opener = open->node()->Add<OpenInventory>();
    opener->manager = &inventory;
    open->AddListener([opener] { opener->Open(); });
    return stats;
}

// Needs both the inventory group and the equipment page; if either is missing nothing is built and
// the populateInventory hook is left as it was. The inventory comes first because the equipment
// panel refers to it.
void Build(Node& root, CanvasManager& canvas) {
    if (!canvas.InventoryGroup || !canvas.HeroEquipment) return;
    InventoryManager* inv = BuildInventory(*canvas.InventoryGroup->node());
    MainStatsAndItems* stats = BuildEquipment(*canvas.HeroEquipment, *inv);
    // Needs PlayerMainPanel's component to be on its node already, so this has to run after that
    // panel was built.
    if (canvas.PlayerMainPanel) stats->playerMainPanel = canvas.PlayerMainPanel->Get<PlayerMainPanel>();

    inv->PrefabParent = root.Child("Popups");
    // Each call builds a new window under the given parent and connects it to the equipment
    // panel's stats, the one link ItemPreviewWindow::Build cannot make itself. `stats` is captured
    // as a pointer and must outlive the windows.
    inv->InventoryPrefab = [stats](Node& parent) {
        Node* window = ItemPreviewWindow::Build(parent);
        window->Get<ItemPreview>()->MainStats = stats;
        return window;
    };

    // The full-inventory mark sits on the navigation button, seen from every screen.
    if (Node* icon = root.Find("MainCanvas/NavBar/Inventory/Icon")) {
        // A badge on the corner of the button's picture. The picture keeps its size in the middle
        // of a wider box, so the badge overlaps only its edge.
        icon->layout.kind = Layout::Kind::Overlay;
        // Adds 2 * 20 * 0.75 = 30, which is 15 on each side of the centred picture. The badge is
        // 20 wide and sits at the edge of the box, so it covers only 5 of the picture's width.
        icon->layout.width += 2 * kFullMarkSize * 0.75f;
        icon->layout.align = Layout::Align::End;
        icon->layout.justify = Layout::Align::Start;
        auto* mark = kit::Box(*icon, "Full", Layout::Kind::Horizontal, "badge");
        mark->layout.width = kFullMarkSize;
        mark->layout.height = kFullMarkSize;
        mark->layout.align = Layout::Align::Center;
        mark->layout.justify = Layout::Align::Center;
        kit::Term(*mark, "Text", "INVENTORY_FULL_MARK", FontRole::Small, kit::colors::Text,
                  TextAlign::Center);
        // Starts hidden and is handed to the manager through FullMark. If the navigation icon is
        // not found, this block is skipped and FullMark stays unset.
        mark->Hide();
        inv->FullMark = mark;
    }
    // Comes after the labels, colours and full mark have been assigned, so the first refresh
    // already works on all of them.
    inv->RefreshFill();

    // Slots are not filled during the build; this hook lets the game do it later. It holds a plain
    // pointer to the manager, so the inventory page must still exist when it is called.
    GameHooks::Running().populateInventory = [inv] { inv->Populate(); };
    // Finds the AdManager only if it was added under "Systems" before this runs. Otherwise the
    // manager's `ads` field keeps the value it had.
    if (Node* systems = root.Child("Systems"))
        if (auto* ads = systems->FindInChildren<AdManager>()) inv->ads = ads;
}

}  // namespace ItemsScreen
