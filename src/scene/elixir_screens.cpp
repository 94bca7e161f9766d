// The elixir's countdown chip, the elixir page of the popup window and the scroll of wisdom window.
#include "scene/elixir_screens.h"

#include "engine/animation.h"
#include "engine/content_dir.h"
#include "kit/widgets.h"
#include "progression/boost_elixir_manager.h"
#include "progression/elixir_manager.h"
#include "progression/scroll_of_wisdom.h"
#include "ui/dialog.h"
#include "ui/universal_popup.h"

namespace ElixirScreens {
namespace {

using engine::FontRole;
using engine::Layout;
using engine::Node;
using engine::TextAlign;

// Length of the "Tap" clip on the scroll's current income label.
constexpr double kTapClipSeconds = 0.2;
// Seconds a scroll runs; the scroll's own content value.
constexpr float kScrollSeconds = 30.f;

}  // namespace

// The manager is created even when there is no top bar row; its timer label and chip are then
// simply not set here. With a row, the chip becomes its last child so far.
BoostElixirManager* BuildBoost(Node& systems, Node* topBarRow) {
    auto* boost = systems.AddChild("Elixir")->Add<BoostElixirManager>();
    if (!topBarRow) return boost;
    auto* chip = kit::Box(*topBarRow, "ElixirTimer", Layout::Kind::Horizontal, "chip");
    chip->layout.spacing = 4;
    chip->layout.align = Layout::Align::Center;
    kit::Icon(*chip, "Icon", "UI/Elixir", 18);
    boost->elixirTimerLabel = kit::Text(*chip, "Timer", "00:00:00", FontRole::Number, kit::colors::Good);
    // The manager gets the whole chip as well as the label, so the icon and background can be
    // shown or hidden together with the time.
    boost->elixirTimerParent = chip;
    chip->Hide();
    return boost;
}

// May be called again on the same popup: the "Drink" child marks a finished page, so a second call
// returns before it adds another ElixirManager. A popup without an elixir panel is left alone.
void FillElixirPanel(UniversalPopup& popup) {
    Node* panel = popup.ElixirPanel;
    if (!panel || panel->Child("Drink")) return;
    // The window's placeholder line gives way to the page.
    if (auto* placeholder = panel->Child("Text")) placeholder->Destroy();
    kit::Term(*panel, "Title", "ELIXIR_TITLE", FontRole::Title, kit::colors::Gold, TextAlign::Center);
    kit::Term(*panel, "Description", "ELIXIR_DESC", FontRole::Body, kit::colors::Text, TextAlign::Center);
    auto* page = panel->Add<ElixirManager>();
    page->elixirTimerLabel =
        kit::Text(*panel, "Timer", "00:00:00", FontRole::Large, kit::colors::Good, TextAlign::Center);
    page->elixirTimerLabel->node()->layout.style = "chip";
    page->DrinkButton = kit::TermButton(*panel, "Drink", "ELIXIR_DRINK", "UI/Ad", "primary");
    page->DrinkButton->AddListener([page] { page->Init(); });
    // Called by hand once the label and the button are in place, since neither was attached yet
    // when Add created the component.
    page->OnEnable();
}

// Each call makes a separate window and returns it already shown. The steps in between depend on
// its being hidden: the component and its widgets are wired first, and Show comes last.
Node* BuildScroll(Node& popups) {
    auto* window = kit::Box(popups, "ScrollOfWisdomePanel", Layout::Kind::Vertical, "popup");
    window->layout.popup = true;
    window->layout.padding = 20;
    window->layout.spacing = 12;
    window->layout.width = 440;
    window->layout.align = Layout::Align::Center;
    kit::AddGroup(*window, true);
    // Enabled only once its widgets are in place, so that it fills them.
    window->Hide();
    auto* scroll = window->Add<ScrollOfWisdom>();
    // Set while the window is still hidden, so the duration is there before the scroll is enabled.
    scroll->time = kScrollSeconds;

    auto* close = kit::TermButton(*window, "Close", {}, "UI/Close", "secondary");
    close->node()->layout.width = 44;
    // One button serves two components: the scroll's own Close runs from this listener, and the
    // Dialog below gets the same button as its closeButton.
    close->AddListener([scroll] { scroll->Close(); });
    window->Add<Dialog>()->closeButton = close;
    kit::Term(*window, "Title", "SCROLL_TITLE", FontRole::Title, kit::colors::Gold, TextAlign::Center);

    auto* intro = kit::Box(*window, "PopUp", Layout::Kind::Vertical, "card");
    intro->layout.padding = 10;
    kit::Term(*intro, "Text", "SCROLL_INTRO", FontRole::Small, kit::colors::Muted, TextAlign::Center);
    // The scroll holds the intro card itself, so hiding it removes the text and its background
    // together.
    scroll->PopUp = intro;
    scroll->popUpIncomeInfo = kit::Term(*window, "Income", "SCROLL_INCOME_INFO", FontRole::Body,
                                        kit::colors::Text, TextAlign::Center);

    auto* timeRow = kit::Box(*window, "TimeRow", Layout::Kind::Horizontal, "chip");
    timeRow->layout.spacing = 6;
    timeRow->layout.align = Layout::Align::Center;
    kit::Icon(*timeRow, "Icon", "UI/Missions/Clock", 20);
    // The starting text repeats kScrollSeconds by hand; if that value changes, this one has to
    // follow.
    scroll->timer = kit::Text(*timeRow, "Timer", "30", FontRole::Large, kit::colors::Text);

    scroll->ClickButton = kit::TermButton(*window, "Tap", "SCROLL_TAP", "UI/Scroll", "primary");
    // Far larger than the other buttons (240 by 120), as it is the target of repeated taps.
    scroll->ClickButton->node()->layout.height = 120;
    scroll->ClickButton->node()->layout.width = 240;
    // Starts locked, so taps do not count until the scroll enables the button through its pointer.
    scroll->ClickButton->interactable = false;
    scroll->ClickButton->AddListener([scroll] { scroll->Click(); });
    scroll->currentIncomeLabel = kit::Term(*window, "CurrentIncome", "SCROLL_CURRENT_INCOME", FontRole::Large,
                                           kit::colors::HeroLevel, TextAlign::Center);
    scroll->currentIncomeAnim = scroll->currentIncomeLabel->node()->Add<engine::Animation>();
    // The clip is registered under the name "Tap"; code that plays it has to use the same name.
    scroll->currentIncomeAnim->AddClip("Tap", kTapClipSeconds);
    scroll->ResultLabel =
        kit::Term(*window, "Result", "SCROLL_RESULT", FontRole::Body, kit::colors::Good, TextAlign::Center);
    // The result keeps its place at the bottom of the window but stays out of sight while no
    // result exists.
    scroll->ResultLabel->node()->Hide();
    // Enables the scroll with its widgets set. A widget wired after this line would be missed by
    // its first enable.
    window->Show();
    return window;
}

}  // namespace ElixirScreens
