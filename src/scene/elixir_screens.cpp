// The elixir's countdown chip, the elixir page of the popup window and the scroll of wisdom window.
#include "scene/elixir_screens.h"

#include "engine/animation.h"
#include "engine/content_dir.h"
#include "progression/boost_elixir_manager.h"
#include "progression/elixir_manager.h"
#include "progression/scroll_of_wisdom.h"
#include "scene/widgets_builder.h"
#include "ui/universal_popup.h"

namespace ElixirScreens {
namespace {

using engine::FontRole;
using engine::Layout;
using engine::Node;
using engine::TextAlign;

constexpr double kTapClipSeconds = 0.2;
// Seconds a scroll runs; the scroll's own content value.
constexpr float kScrollSeconds = 30.f;

}  // namespace

BoostElixirManager* BuildBoost(Node& systems, Node* topBarRow) {
    auto* boost = systems.AddChild("Elixir")->Add<BoostElixirManager>();
    if (!topBarRow) return boost;
    auto* chip = ui::Box(*topBarRow, "ElixirTimer", Layout::Kind::Horizontal, "chip");
    chip->layout.spacing = 4;
    chip->layout.align = Layout::Align::Center;
    ui::Icon(*chip, "Icon", "UI/Elixir", 18);
    boost->elixirTimerLabel = ui::Text(*chip, "Timer", "00:00:00", FontRole::Number, ui::colors::Good);
    boost->elixirTimerParent = chip;
    chip->Hide();
    return boost;
}

void FillElixirPanel(UniversalPopup& popup) {
    Node* panel = popup.ElixirPanel;
    if (!panel || panel->Child("Drink")) return;
    // The window's placeholder line gives way to the page.
    if (auto* placeholder = panel->Child("Text")) placeholder->Destroy();
    ui::Term(*panel, "Title", "ELIXIR_TITLE", FontRole::Title, ui::colors::Gold, TextAlign::Center);
    ui::Term(*panel, "Description", "ELIXIR_DESC", FontRole::Body, ui::colors::Text, TextAlign::Center);
    auto* page = panel->Add<ElixirManager>();
    page->elixirTimerLabel =
        ui::Text(*panel, "Timer", "00:00:00", FontRole::Large, ui::colors::Good, TextAlign::Center);
    page->elixirTimerLabel->node()->layout.style = "chip";
    page->DrinkButton = ui::TermButton(*panel, "Drink", "ELIXIR_DRINK", "UI/Ad", "primary");
    page->DrinkButton->AddListener([page] { page->Init(); });
    page->OnEnable();
}

Node* BuildScroll(Node& popups) {
    auto* window = ui::Box(popups, "ScrollOfWisdomePanel", Layout::Kind::Vertical, "popup");
    window->layout.popup = true;
    window->layout.padding = 20;
    window->layout.spacing = 12;
    window->layout.width = 440;
    window->layout.align = Layout::Align::Center;
    ui::AddGroup(*window, true);
    // Enabled only once its widgets are in place, so that it fills them.
    window->Hide();
    auto* scroll = window->Add<ScrollOfWisdom>();
    scroll->time = kScrollSeconds;

    auto* close = ui::TermButton(*window, "Close", {}, "UI/Close", "secondary");
    close->node()->layout.width = 44;
    close->AddListener([scroll] { scroll->Close(); });
    ui::Term(*window, "Title", "SCROLL_TITLE", FontRole::Title, ui::colors::Gold, TextAlign::Center);

    auto* intro = ui::Box(*window, "PopUp", Layout::Kind::Vertical, "card");
    intro->layout.padding = 10;
    ui::Term(*intro, "Text", "SCROLL_INTRO", FontRole::Small, ui::colors::Muted, TextAlign::Center);
    scroll->PopUp = intro;
    scroll->popUpIncomeInfo = ui::Term(*window, "Income", "SCROLL_INCOME_INFO", FontRole::Body,
                                       ui::colors::Text, TextAlign::Center);

    auto* timeRow = ui::Box(*window, "TimeRow", Layout::Kind::Horizontal, "chip");
    timeRow->layout.spacing = 6;
    timeRow->layout.align = Layout::Align::Center;
    ui::Icon(*timeRow, "Icon", "UI/Missions/Clock", 20);
    scroll->timer = ui::Text(*timeRow, "Timer", "30", FontRole::Large, ui::colors::Text);

    scroll->ClickButton = ui::TermButton(*window, "Tap", "SCROLL_TAP", "UI/Scroll", "primary");
    scroll->ClickButton->node()->layout.height = 120;
    scroll->ClickButton->node()->layout.width = 240;
    scroll->ClickButton->interactable = false;
    scroll->ClickButton->AddListener([scroll] { scroll->Click(); });
    scroll->currentIncomeLabel = ui::Term(*window, "CurrentIncome", "SCROLL_CURRENT_INCOME", FontRole::Large,
                                          ui::colors::HeroLevel, TextAlign::Center);
    scroll->currentIncomeAnim = scroll->currentIncomeLabel->node()->Add<engine::Animation>();
    scroll->currentIncomeAnim->AddClip("Tap", kTapClipSeconds);
    scroll->ResultLabel =
        ui::Term(*window, "Result", "SCROLL_RESULT", FontRole::Body, ui::colors::Good, TextAlign::Center);
    scroll->ResultLabel->node()->Hide();
    window->Show();
    return window;
}

}  // namespace ElixirScreens
