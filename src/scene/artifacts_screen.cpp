// The artifact grid, its purchase window and the inventory's crystal counters.
#include "scene/artifacts_screen.h"

#include "engine/content_dir.h"
#include "items/artifact_controller.h"
#include "items/artifact_popup.h"
#include "items/artifact_template.h"
#include "items/crystal_manager.h"
#include "items/crystal_parent.h"
#include "items/inventory_manager.h"
#include "items/main_stats_and_items.h"
#include "kit/widgets.h"
#include "progression/explorer_skill_manager.h"
#include "state/crystals.h"
#include "ui/button_manager.h"
#include "ui/canvas_manager.h"

namespace ArtifactsScreen {
namespace {

using engine::FontRole;
using engine::Layout;
using engine::Node;
using engine::TextAlign;

// Builds the artifact part of the interface: crystal counters in the inventory header and a card
// with the artifact grid on the hero panel. Build creates the card, loads the artifact data into
// the controller and hands it functions that make a tile, the purchase window and a bonus line on
// demand. Those functions create nodes and wire them to the components, whose own methods answer
// the button clicks. A data fault is returned as text, after the wiring is done.
constexpr int kGridColumns = 5;
constexpr float kTileHeight = 78;
constexpr float kWindowWidth = 440;

std::string CrystalPicture(const char* name) {
    return std::string("Crystals/") + name;
}

// Makes one grid cell. The button and the ArtifactTemplate sit on the same node, and the listener
// holds a raw pointer to the template, so neither should be removed alone. The icon starts without
// a picture.
ArtifactTemplate* Tile(Node& grid, const std::string& name) {
    auto* tile = kit::Box(grid, name, Layout::Kind::Vertical, "slot");
    tile->layout.height = kTileHeight;
    tile->layout.align = Layout::Align::Center;
    tile->layout.justify = Layout::Align::Center;
    auto* entry = tile->Add<ArtifactTemplate>();
    tile->Add<engine::Button>()->AddListener([entry] { entry->showInfo(); });
    entry->currentImage = kit::Icon(*tile, "Icon", {}, 52);
    return entry;
}

// Builds the window as a popup layer that centres a card, and fills the ArtifactPopup's pointers
// as the widgets are made. The picture and the name are left empty here and have to be set for the
// artifact shown.
ArtifactPopup* Window(Node& parent) {
    auto* layer = kit::Box(parent, "ArtifactPopup", Layout::Kind::Vertical);
    layer->layout.popup = true;
    layer->layout.align = Layout::Align::Center;
    layer->layout.justify = Layout::Align::Center;
    kit::AddGroup(*layer, true);
    auto* popup = layer->Add<ArtifactPopup>();
    auto* card = kit::Box(*layer, "Card", Layout::Kind::Vertical, "popup");
    card->layout.width = kWindowWidth;
    card->layout.padding = 20;
    card->layout.spacing = 10;
    card->layout.align = Layout::Align::Center;
    popup->icon = kit::Icon(*card, "Icon", {}, 110);
    popup->icon->node()->layout.style = "portrait";
    popup->artifactNameLabel =
        kit::Term(*card, "Name", {}, FontRole::Title, kit::colors::Gold, TextAlign::Center);
    popup->lockLabel =
        kit::Term(*card, "Lock", "ARTIFACT_LOCKED", FontRole::Body, kit::colors::Bad, TextAlign::Center);
    popup->lockLabel->node()->Hide();
    kit::Term(*card, "BonusTitle", "ARTIFACT_GRANTS", FontRole::Small, kit::colors::Muted, TextAlign::Center);
    auto* bonuses = kit::Box(*card, "Bonuses", Layout::Kind::Vertical);
    bonuses->layout.spacing = 4;
    bonuses->layout.align = Layout::Align::Center;
    popup->labelParent = bonuses;
    kit::Term(*card, "CostTitle", "ARTIFACT_COST", FontRole::Small, kit::colors::Muted, TextAlign::Center);
    auto* costs = kit::Box(*card, "Costs", Layout::Kind::Horizontal);
    costs->layout.spacing = 8;
    costs->layout.justify = Layout::Align::Center;
    // Both arrays run parallel to Crystals::Names: entry i must belong to name i, so the names
    // have to come in the order green, red, blue, gold. A fifth name would need a fifth entry in
    // each array, or the loop would read past their ends.
    Node** groups[] = {&popup->Green, &popup->Red, &popup->Blue, &popup->Gold};
    engine::Label** labels[] = {&popup->GreenLabel, &popup->RedLabel, &popup->BlueLabel, &popup->GoldLabel};
    for (std::size_t i = 0; i < Crystals::Names.size(); ++i) {
        auto* chip = kit::Box(*costs, Crystals::Names[i], Layout::Kind::Horizontal, "chip");
        chip->layout.spacing = 4;
        chip->layout.padding = 6;
        kit::Icon(*chip, "Icon", CrystalPicture(Crystals::Names[i]), 22);
        *labels[i] = kit::Text(*chip, "Value", "0", FontRole::Number, kit::colors::Text);
        // Only the crystals an artifact costs are shown.
        chip->Hide();
        *groups[i] = chip;
    }
    auto* buttons = kit::Box(*card, "Buttons", Layout::Kind::Horizontal);
    buttons->layout.spacing = 10;
    // The card's inner width, 440 - 2 * 20 = 400, for the two growing buttons and the spacing of
    // 10 between them.
    buttons->layout.width = kWindowWidth - 2 * card->layout.padding;
    popup->buyButton = kit::TermButton(*buttons, "Buy", "ARTIFACT_BUY", {}, "primary");
    popup->buyButton->node()->layout.grow = 1;
    popup->buyButton->node()->layout.height = 52;
    popup->buyButton->AddListener([popup] { popup->buy(); });
    auto* close = kit::TermButton(*buttons, "Close", "ARTIFACT_CLOSE", {}, "secondary");
    close->node()->layout.grow = 1;
    close->node()->layout.height = 52;
    close->AddListener([popup] { popup->close(); });
    return popup;
}

void BuildCrystalCounters(Node& header, InventoryManager& inventory) {
    auto* row = kit::Box(header, "Crystals", Layout::Kind::Horizontal);
    row->layout.spacing = 6;
    row->layout.align = Layout::Align::Center;
    for (const char* name : Crystals::Names) {
        auto* chip = kit::Box(*row, name, Layout::Kind::Horizontal, "chip");
        chip->layout.spacing = 4;
        chip->layout.padding = 6;
        kit::Icon(*chip, "Icon", CrystalPicture(name), 20);
        auto* counter = chip->Add<CrystalParent>();
        // Ties the counter to one crystal; its text reads 0 until a real amount is set.
        counter->NameKey = name;
        counter->label = kit::Term(*chip, "Value", "CRYSTAL_COUNT", FontRole::Number, kit::colors::Text);
        counter->label->SetParameter("VALUE", "0");
    }
    // An empty box that takes the free width and so pushes the Collections button to the end of
    // the row.
    kit::Box(*row, "Spacer")->layout.grow = 1;
    auto* collections =
        kit::TermButton(*row, "Collections", "INVENTORY_COLLECTIONS", "UI/Tabs/Collections", "secondary");
    collections->node()->layout.height = 44;
    collections->node()->Add<ButtonManager>(CanvasManager::SubPanels::Collections);
    // Added last, when the counters below the header already exist.
    inventory.crystals = header.Add<CrystalManager>();
}

}  // namespace

std::string Build(Node& root, CanvasManager& canvas) {
    std::string fault;
    auto* inventory = root.FindInChildren<InventoryManager>();
    // Without the inventory, its group or its header only the counters are skipped; the artifact
    // card can still be built.
    if (inventory && canvas.InventoryGroup)
        if (Node* header = canvas.InventoryGroup->node()->Child("Header"))
            BuildCrystalCounters(*header, *inventory);
    // A scene without the hero panel gets no artifact card, and the empty result means this does
    // not count as a fault.
    if (!canvas.HeroStats) return fault;

    auto* card = kit::Box(*canvas.HeroStats, "Artifacts", Layout::Kind::Vertical, "card");
    card->layout.padding = 12;
    card->layout.spacing = 8;
    auto* head = kit::Box(*card, "Title", Layout::Kind::Horizontal);
    head->layout.spacing = 8;
    head->layout.align = Layout::Align::Center;
    kit::Icon(*head, "Icon", "UI/Artifacts/Title", 26);
    kit::Term(*head, "Text", "ARTIFACTS_TITLE", FontRole::Title, kit::colors::Gold);
    kit::Term(*card, "Hint", "ARTIFACTS_HINT", FontRole::Small, kit::colors::Muted);
    auto* grid = kit::Box(*card, "Grid", Layout::Kind::Grid);
    grid->layout.columns = kGridColumns;
    grid->layout.spacing = 8;

    auto* controller = card->Add<ArtifactController>();
    std::vector<std::string> keys(ExplorerSkillManager::SkillKeys.begin(),
                                  ExplorerSkillManager::SkillKeys.end());
    // The fault is kept and not returned at once, so the controller gets its parent and its
    // functions even when the file is refused.
    fault = controller->database.Load(engine::ContentDir::File("artifacts.json").string(), keys);
    controller->parent = grid;
    // The database is read when a tile is made, not now. The access is unchecked, so index must be
    // a valid position in Artifacts at that moment.
    controller->entryTemplate = [controller](Node& parent, int index) {
        return Tile(parent, controller->database.Artifacts[static_cast<std::size_t>(index)].nameKey);
    };
    controller->popup = [](Node& parent) { return Window(parent); };
    controller->bonusLabel = [](Node& parent) {
        return kit::Term(parent, "Bonus", "ARTIFACT_BONUS_LINE", FontRole::Body, kit::colors::Good,
                         TextAlign::Center);
    };
    controller->mainParent = root.Child("Popups");
    if (auto* stats = root.FindInChildren<MainStatsAndItems>()) stats->artifact = controller;
    return fault;
}

}  // namespace ArtifactsScreen
