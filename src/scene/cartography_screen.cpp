// The cartography panel: income sources, the ascension and the cartography skills.
#include "scene/cartography_screen.h"

#include <memory>

#include "engine/content_dir.h"
#include "engine/slider.h"
#include "exploration/current_progress_manager.h"
#include "kit/widgets.h"
#include "progression/cart_skill.h"
#include "progression/cart_skill_manager.h"
#include "progression/cartogrphy_manager.h"
#include "progression/cartogrphy_skill.h"
#include "state/currency_converter.h"
#include "state/player.h"
#include "ui/button_manager.h"
#include "ui/canvas_manager.h"
#include "ui/game_hooks.h"

namespace CartographyScreen {
namespace {

using engine::FontRole;
using engine::Layout;
using engine::Node;
using engine::TextAlign;

// Builds the cartography panel, the window that asks before an ascension, and the button and hooks
// that lead to them. Build loads the database once and gives the canvas a function that makes the
// panel on demand; BuildPanel then creates the CartogrphyManager, hands it the data and lets the
// two page builders store their widgets in it. Buttons call back into the manager or into the
// component of their own row. The hooks look for the manager at the time of the call, because the
// panel may not exist yet when they are installed.
constexpr const char* kProgressRow =
    "MainCanvas/Screen/WorldCanvas/ExploreCanvas/ExploreScreen/LevelProgress";

// The common frame of the panel's blocks; callers change the direction or alignment afterwards
// where a row is needed.
Node* Card(Node& parent, const std::string& name, Layout::Kind kind = Layout::Kind::Vertical) {
    auto* card = kit::Box(parent, name, kind, "card");
    card->layout.padding = 12;
    card->layout.spacing = 8;
    return card;
}

// One income source: icon, name, level and income per level, and the buy button with its price.
Node* SourceEntry(Node& parent) {
    auto* card = Card(parent, "Source", Layout::Kind::Horizontal);
    card->layout.align = Layout::Align::Center;
    // The component sits on the card itself, so each row carries its own level, price and
    // listener.
    auto* entry = card->Add<CartogrphySkill>();
    entry->Icon = kit::Icon(*card, "Icon", {}, 48);
    auto* text = kit::Box(*card, "Text", Layout::Kind::Vertical);
    text->layout.grow = 1;
    text->layout.spacing = 2;
    // Created with an empty term, because the row is built before it is known which source it will
    // show.
    entry->TitleKey = kit::Term(*text, "Name", "", FontRole::Title, kit::colors::Text);
    auto* line = kit::Box(*text, "Line", Layout::Kind::Horizontal);
    line->layout.spacing = 10;
    entry->Level = kit::Term(*line, "Level", "CARTOGRAPHY_SOURCE_LEVEL", FontRole::Small, kit::colors::Gold);
    entry->CartIncomPara =
        kit::Term(*line, "Income", "CARTOGRAPHY_SOURCE_INCOME", FontRole::Small, kit::colors::Good);
    entry->buyButton = kit::TermButton(*card, "BuyButton", "", "UI/Currency/Silver", "primary");
    // The same width in each row keeps the buttons lined up whatever the length of the price.
    entry->buyButton->node()->layout.width = 118;
    // The price is a label of its own inside the button, whose caption was left empty for it.
    entry->Cost = kit::Term(*entry->buyButton->node(), "Cost", "CARTOGRAPHY_COST", FontRole::Number,
                            kit::colors::Silver);
    entry->buyButton->AddListener([entry] { entry->LevelUp(); });
    return card;
}

// The question before an ascension: what goes back to zero and what stays and grows.
Node* AscendWindow(Node& popups, CartogrphyManager& manager) {
    auto* w = kit::Box(popups, "AscendWindow", Layout::Kind::Vertical, "popup");
    w->layout.popup = true;
    w->layout.padding = 20;
    w->layout.spacing = 12;
    w->layout.width = 460;
    w->layout.align = Layout::Align::Center;
    kit::AddGroup(*w, true);
    kit::Icon(*w, "Icon", "UI/Cartography/Ascend", 72);
    kit::Term(*w, "Title", "ASCEND_TITLE", FontRole::Title, kit::colors::Gold, TextAlign::Center);
    kit::Term(*w, "Text", "ASCEND_TEXT", FontRole::Body, kit::colors::Muted, TextAlign::Center);

    auto* gains = Card(*w, "Gains");
    // Adds one gain row and returns its label so the caller can fill in the parameters. It
    // captures by reference, which is fine because it is used only while the window is being
    // built.
    auto line = [&](const char* name, const char* picture, const char* term) {
        auto* row = kit::Box(*gains, name, Layout::Kind::Horizontal);
        row->layout.spacing = 8;
        row->layout.align = Layout::Align::Center;
        kit::Icon(*row, "Icon", picture, 24);
        auto* label = kit::Term(*row, "Value", term, FontRole::Body, kit::colors::Good);
        label->node()->layout.grow = 1;
        return label;
    };
    // The figures are worked out once, while the window is built, and do not follow later changes
    // in an open window.
    const float add = CartogrphyManager::AscendPreview(manager.NextAscendBonusMultiplier);
    auto* bonus = line("Bonus", "UI/Cartography/Bonus", "ASCEND_GAIN_BONUS");
    // Adding 0.5 before the cut rounds to the nearest whole number for values from zero up: 12.4
    // becomes 12 and 12.5 becomes 13.
    bonus->SetParameter("BONUS", std::to_string(static_cast<long long>(add + 0.5f)));
    // The sum is rounded, not its parts. A bonus of 10.4 with a gain of 2.4 shows a gain of 2 and
    // a total of 13.
    bonus->SetParameter("TOTAL", std::to_string(static_cast<long long>(Player::CartMapBonus + add + 0.5f)));
    line("Point", "UI/Cartography/Skills", "ASCEND_GAIN_POINT");
    const float max = static_cast<float>(Player::MaxThisAscensionCartographyIncome);
    // The next threshold is the highest income of this ascension plus a share of it: a multiplier
    // of 0.5 and a maximum of 200 give 300.
    line("Threshold", "UI/Cartography/Points", "ASCEND_NEXT_THRESHOLD")
        ->SetParameter("MAX", CurrencyConverter::CurrencyToString(
                                  static_cast<double>(manager.NextAscendMaxMultiplier * max + max)));

    auto* buttons = kit::Box(*w, "Buttons", Layout::Kind::Horizontal);
    buttons->layout.spacing = 10;
    auto* cancel = kit::TermButton(*buttons, "Cancel", "ASCEND_CANCEL", {}, "secondary");
    cancel->node()->layout.grow = 1;
    // Cancelling just removes the window; the manager is not told, and no progress changes.
    cancel->AddListener([w] { w->Destroy(); });
    auto* confirm =
        kit::TermButton(*buttons, "Confirm", "ASCEND_CONFIRM", "UI/Cartography/Ascend", "primary");
    confirm->node()->layout.grow = 1;
    // Ascends first and destroys last, since the window holds the very button whose listener is
    // running. Window and manager are captured as pointers, because the locals are gone by the
    // time of the press.
    confirm->AddListener([w, m = &manager] {
        m->Ascend();
        w->Destroy();
    });
    return w;
}

// Stacks the income card, the ascension card and the list of sources, and stores the changing
// widgets in the manager. The list alone grows, so it takes the height the two cards leave.
void BuildMainPage(Node& page, CartogrphyManager& m) {
    page.layout.spacing = 10;
    auto* income = Card(page, "Income", Layout::Kind::Horizontal);
    income->layout.align = Layout::Align::Center;
    kit::Icon(*income, "Icon", "UI/Cartography/Income", 40);
    auto* text = kit::Box(*income, "Text", Layout::Kind::Vertical);
    text->layout.grow = 1;
    m.currentIncome = kit::Term(*text, "Value", "CARTOGRAPHY_INCOME", FontRole::Title, kit::colors::Good);
    m.CurrentBonus = kit::Term(*text, "Bonus", "CARTOGRAPHY_MAP_BONUS", FontRole::Small, kit::colors::Muted);

    auto* ascend = Card(page, "Ascension");
    auto* head = kit::Box(*ascend, "Head", Layout::Kind::Horizontal);
    head->layout.spacing = 8;
    head->layout.align = Layout::Align::Center;
    kit::Icon(*head, "Icon", "UI/Cartography/Points", 28);
    m.CartographPoints =
        kit::Term(*head, "Points", "CARTOGRAPHY_POINTS", FontRole::Number, kit::colors::Text);
    m.CartographPoints->node()->layout.grow = 1;
    auto* bar = kit::Box(*ascend, "Progress", Layout::Kind::Horizontal);
    // The slider component sits on the same box as the bar; it holds the value, and the bar is a
    // separate widget that has to be filled separately.
    m.CartographPointsSlider = bar->Add<engine::Slider>();
    // The bar below draws the slider's value.
    m.CartographPointsSlider->setEnabled(false);
    m.CartographPointsFill = kit::Bar(*bar, "Bar", kit::colors::Gold, 12);
    m.CartographPointsFill->node()->parent()->layout.grow = 1;
    // Starts empty, so no progress shows before the first real value is set.
    m.CartographPointsFill->SetFill(0);
    auto* row = kit::Box(*ascend, "Row", Layout::Kind::Horizontal);
    row->layout.spacing = 10;
    row->layout.align = Layout::Align::Center;
    m.AscendLabel =
        kit::Term(*row, "Preview", "CARTOGRAPHY_ASCEND_PREVIEW", FontRole::Small, kit::colors::Muted);
    m.AscendLabel->node()->layout.grow = 1;
    m.AscendButton =
        kit::TermButton(*row, "AscendButton", "CARTOGRAPHY_ASCEND", "UI/Cartography/Ascend", "primary");
    m.AscendButton->node()->layout.width = 150;
    // Keeps the button dead until the manager allows an ascension.
    m.AscendButton->interactable = false;
    // Calls AskAscend and not Ascend, so the press leads to the question first; Ascend itself is
    // called from the confirm button of that window.
    m.AscendButton->AddListener([pm = &m] { pm->AskAscend(); });

    auto* list = kit::Box(page, "List", Layout::Kind::Scroll);
    list->layout.grow = 1;
    list->layout.spacing = 8;
    list->layout.padding = 2;
    // No rows are made here. The manager gets the list as parent and, below, a function that
    // builds one empty row, so it can create them itself.
    m.SkillParent = list;
    m.SkillTemplate = [](Node& parent) { return SourceEntry(parent); };
}

// Builds one card per entry of m.Database.CartSkills, so the database must be in the manager
// before this runs; an empty one leaves just the header.
void BuildSkillsPage(Node& page, CartogrphyManager& m) {
    page.layout.spacing = 10;
    auto* skills = page.Add<CartSkillManager>();
    // Links the two managers, so the panel's manager can reach the skills page without searching
    // the tree.
    m.cartSkillManager = skills;
    auto* head = Card(page, "Head", Layout::Kind::Horizontal);
    head->layout.align = Layout::Align::Center;
    kit::Icon(*head, "Icon", "UI/Cartography/Skills", 36);
    auto* text = kit::Box(*head, "Text", Layout::Kind::Vertical);
    text->layout.grow = 1;
    skills->points =
        kit::Term(*text, "Points", "CARTOGRAPHY_SKILL_POINTS", FontRole::Title, kit::colors::Gold);
    kit::Term(*text, "Hint", "CARTOGRAPHY_SKILL_HINT", FontRole::Small, kit::colors::Muted);
    for (const CartSkillInfo& info : m.Database.CartSkills) {
        // The ID names the node as well as the skill, so IDs must be distinct for a card to be
        // found by path.
        auto* card = Card(page, info.ID, Layout::Kind::Horizontal);
        card->layout.align = Layout::Align::Center;
        auto* skill = card->Add<CartSkill>();
        // The component is given nothing but the ID; name, description and picture go straight
        // into the widgets.
        skill->ID = info.ID;
        kit::Icon(*card, "Icon", info.Icon, 44);
        auto* body = kit::Box(*card, "Text", Layout::Kind::Vertical);
        body->layout.grow = 1;
        body->layout.spacing = 2;
        kit::Term(*body, "Name", info.NameKey, FontRole::Title, kit::colors::Text);
        kit::Term(*body, "Description", info.DescriptionKey, FontRole::Small, kit::colors::Muted);
        auto* level = kit::Box(*card, "Level", Layout::Kind::Vertical, "chip");
        level->layout.width = 60;
        level->layout.align = Layout::Align::Center;
        kit::Term(*level, "Caption", "CARTOGRAPHY_SKILL_LEVEL", FontRole::Small, kit::colors::Muted,
                  TextAlign::Center);
        // The zero stands in until the skill's level is written, and the button below stays
        // disabled for the same time.
        skill->Point = kit::Text(*level, "Value", "0", FontRole::Title, kit::colors::Gold, TextAlign::Center);
        skill->button = kit::TermButton(*card, "LevelUpButton", {}, "UI/Cartography/Plus", "primary");
        skill->button->node()->layout.width = 56;
        skill->button->node()->layout.height = 56;
        skill->button->interactable = false;
        skill->button->AddListener([skill] { skill->LevelUp(); });
    }
}

// Sets up the manager first, then the header, the tabs and the pages, because the page builders
// read from the manager and the listeners capture it.
Node* BuildPanel(Node& parent, const CartographySkillDatabase& database, Node* popups) {
    auto* panel = kit::Box(parent, "Cartography", Layout::Kind::Vertical, "panel");
    // A sheet over the world screen, waiting out of view until its button slides it in.
    panel->layout.floating = true;
    panel->layout.offsetX = CanvasManager::kCartographyOutX;
    panel->layout.background = kit::colors::Background;
    panel->layout.padding = 12;
    panel->layout.spacing = 10;
    kit::AddGroup(*panel, true);
    auto* m = panel->Add<CartogrphyManager>();
    m->Database = database;
    // Both multipliers are also kept as fields of the manager, where AscendWindow reads them for
    // its preview.
    m->NextAscendMaxMultiplier = database.NextAscendMaxMultiplier;
    m->NextAscendBonusMultiplier = database.NextAscendBonusMultiplier;
    // Without a Popups node no window function is set. With one, the window is made under Popups
    // and the node passed in is ignored, so the question is not confined to the panel.
    if (popups) m->AscendWindow = [popups, m](Node&) { return AscendWindow(*popups, *m); };

    auto* header = kit::Box(*panel, "Header", Layout::Kind::Horizontal);
    header->layout.spacing = 8;
    header->layout.align = Layout::Align::Center;
    kit::Icon(*header, "Icon", "UI/Cartography", 36);
    auto* title = kit::Term(*header, "Title", "CARTOGRAPHY_TITLE", FontRole::Large, kit::colors::Gold);
    title->node()->layout.grow = 1;
    auto* close = kit::TermButton(*header, "Close", {}, "UI/Close", "secondary");
    close->node()->layout.width = 44;
    close->node()->layout.height = 44;
    // Closes through the manager instead of hiding the node, so the panel's way out stays in one
    // place.
    close->AddListener([m] { m->Close(); });

    auto* tabs = kit::Box(*panel, "Tabs", Layout::Kind::Horizontal, "tabs");
    tabs->layout.spacing = 6;
    auto* maps = kit::TermButton(*tabs, "Maps", "CARTOGRAPHY_TAB_MAPS", "UI/Cartography/Maps", "tab");
    maps->node()->layout.grow = 1;
    maps->AddListener([m] { m->ShowMain(); });
    auto* skills = kit::TermButton(*tabs, "Skills", "CARTOGRAPHY_TAB_SKILLS", "UI/Cartography/Skills", "tab");
    skills->node()->layout.grow = 1;
    skills->AddListener([m] { m->ShowStats(); });

    // The pages lie on top of each other in the same area, and their groups decide which one is
    // visible.
    auto* pages = kit::Box(*panel, "Pages", Layout::Kind::Overlay);
    pages->layout.grow = 1;
    auto* main = kit::Box(*pages, "Main", Layout::Kind::Vertical);
    m->Main = kit::AddGroup(*main, true);
    BuildMainPage(*main, *m);
    auto* stats = kit::Box(*pages, "Skills", Layout::Kind::Vertical);
    // Starts switched off, so the panel opens on the main page; the tabs change this through
    // ShowMain and ShowStats.
    m->Skills = kit::AddGroup(*stats, false);
    BuildSkillsPage(*stats, *m);
    return panel;
}

// Goes through canvas->cart on each call and returns null while there is no canvas or no panel, so
// callers must check the result.
CartogrphyManager* PanelManager(CanvasManager* canvas) {
    return canvas && canvas->cart ? canvas->cart->Get<CartogrphyManager>() : nullptr;
}

}  // namespace

// When the file cannot be loaded it returns at once, and neither the panel function, the button
// nor the hooks are installed.
std::string Build(Node& root, CanvasManager& canvas) {
    // Shared, because the panel function below outlives this call and its copy of the pointer
    // keeps the data alive.
    auto database = std::make_shared<CartographySkillDatabase>();
    if (auto err = database->Load(engine::ContentDir::File("cartography.json").string()); !err.empty())
        return err;
    Node* popups = root.Child("Popups");
    // The Popups node is looked up before this and captured, so it has to be in the tree when
    // Build runs.
    canvas.Cartography = [database, popups](Node& parent) { return BuildPanel(parent, *database, popups); };

    // If the progress row is missing there is no button, but the hooks below are still installed.
    if (Node* row = root.Find(kProgressRow)) {
        auto* button =
            kit::TermButton(*row, "Cartography", "PROGRESS_CARTOGRAPHY", "UI/Cartography", "secondary");
        button->node()->layout.kind = Layout::Kind::Vertical;
        button->node()->layout.width = 64;
        button->node()->layout.padding = 4;
        button->node()->Add<ButtonManager>(CanvasManager::SubPanels::Cartography);
    }

    auto& hooks = GameHooks::Running();
    // The hooks keep this plain pointer, so the canvas has to live as long as they can be called.
    CanvasManager* c = &canvas;
    // Does nothing while the panel has not been built, and so does the income hook after it.
    hooks.openCartography = [c] {
        if (auto* m = PanelManager(c)) m->Open();
    };
    hooks.startCartographyIncome = [c] {
        if (auto* m = PanelManager(c)) m->startCorutineIncome();
    };
    // Searched once, here, unlike the panel's manager: one added to the tree later is not noticed,
    // and the hook then does nothing.
    auto* progress = root.FindInChildren<CurrentProgressManager>();
    hooks.refreshLocationProgress = [progress] {
        if (progress) progress->RefreshCurrentProgress();
    };
    return {};
}

}  // namespace CartographyScreen
