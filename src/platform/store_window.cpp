// The desktop store's window: widgets and answers.
#include "platform/store_window.h"

#include "kit/widgets.h"
#include "platform/desktop_store.h"

namespace platform {
namespace {

using engine::FontRole;
using engine::Layout;
using engine::TextAlign;

constexpr float kCardWidth = 460;

}  // namespace

// Builds one of two forms. The demo asks a question with Confirm and Close; the other only
// informs, so confirmButton stays null and the one button's answer counts as not confirmed.
StoreWindow* StoreWindow::Show(engine::Node& popups, std::weak_ptr<DesktopStore> store, bool demo,
                               const std::string& product) {
    // A full-screen layer that dims the game and takes all input, with the card in its middle.
    auto* layer = kit::Box(popups, "StoreWindow", Layout::Kind::Vertical);
    layer->layout.popup = true;
    layer->layout.align = Layout::Align::Center;
    layer->layout.justify = Layout::Align::Center;
    kit::AddGroup(*layer, true);
    auto* window = layer->Add<StoreWindow>();
    // A weak reference: an open window does not keep the store alive, and an answer given after
    // the store is gone reaches nobody.
    window->store_ = std::move(store);

    auto* card = kit::Box(*layer, "Card", Layout::Kind::Vertical, "popup");
    card->layout.width = kCardWidth;
    card->layout.padding = 22;
    card->layout.spacing = 14;
    card->layout.align = Layout::Align::Center;
    if (demo) {
        auto* badge = kit::Box(*card, "Badge", Layout::Kind::Horizontal, "badge");
        badge->layout.spacing = 4;
        kit::Term(*badge, "Label", "STORE_DEMO_BADGE", FontRole::Small, kit::colors::Gold);
    }
    kit::Icon(*card, "Icon", demo ? "UI/Store/Demo" : "UI/Store/Unavailable", 96);
    kit::Term(*card, "Title", demo ? "STORE_DEMO_TITLE" : "STORE_UNAVAILABLE_TITLE", FontRole::Title,
              kit::colors::Gold, TextAlign::Center);
    kit::Term(*card, "Product", product, FontRole::Body, kit::colors::Text, TextAlign::Center);
    kit::Term(*card, "Text", demo ? "STORE_DEMO_TEXT" : "STORE_UNAVAILABLE_TEXT", FontRole::Body,
              kit::colors::Muted, TextAlign::Center);
    auto* buttons = kit::Box(*card, "Buttons", Layout::Kind::Horizontal);
    buttons->layout.spacing = 10;
    // The row fills the card between its paddings, 460 - 2 * 22 = 416. It reads the padding back
    // from the card, so that must be set earlier.
    buttons->layout.width = kCardWidth - 2 * card->layout.padding;
    if (demo) {
        window->confirmButton = kit::TermButton(*buttons, "Confirm", "STORE_DEMO_CONFIRM", {}, "primary");
        window->confirmButton->node()->layout.grow = 1;
        window->confirmButton->AddListener([window] { window->Confirm(); });
    }
    window->closeButton = kit::TermButton(
        *buttons, "Close", demo ? "STORE_DEMO_CANCEL" : "STORE_UNAVAILABLE_OK", {}, "secondary");
    window->closeButton->node()->layout.grow = 1;
    window->closeButton->AddListener([window] { window->Close(); });
    return window;
}

void StoreWindow::Confirm() {
    Finish(true);
}

void StoreWindow::Close() {
    Finish(false);
}

// Covers a window that disappears unanswered, for example with its scene: the store hears
// WindowGone instead of a yes or no.
void StoreWindow::OnDestroy() {
    if (finished_) return;
    finished_ = true;
    if (auto store = store_.lock()) store->WindowGone(this);
}

// Both buttons end here, and the flag lets just the first answer through, so a second click cannot
// confirm a purchase twice or reverse the choice.
void StoreWindow::Finish(bool confirmed) {
    if (finished_) return;
    // Raised before Destroy, so the OnDestroy that follows does not also report the window as
    // gone.
    finished_ = true;
    node()->Destroy();
    // Told last: the game's grant may open its own reward window.
    if (auto store = store_.lock()) store->WindowClosed(this, confirmed);
}

}  // namespace platform
