// Popup window template.
#include "scene/popup_window.h"

#include "kit/widgets.h"
#include "ui/dialog.h"
#include "ui/universal_popup.h"

namespace PopupWindow {
namespace {

using engine::FontRole;
using engine::Layout;
using engine::Node;
using engine::TextAlign;

// Makes one content panel of the window, already hidden. The five panels built below share this
// start, so none of them appears until UniversalPopup shows the one it wants; a panel made without
// it would stand next to whichever is open.
Node* Panel(Node& window, const char* name) {
    auto* p = kit::Box(window, name, Layout::Kind::Vertical);
    p->layout.spacing = 12;
    p->layout.align = Layout::Align::Center;
    p->Hide();
    return p;
}

}  // namespace

// One window serves five kinds of content, stacked as sibling panels under a shared close button.
// The UniversalPopup component gets a pointer to each part it changes, and `daily` is kept as a
// pointer too, so the database has to outlive the window.
engine::Node* Build(engine::Node& parent, const DailyRewardsDatabase* daily) {
    auto* window = kit::Box(parent, "UniversalPopup", Layout::Kind::Vertical, "popup");
    window->layout.popup = true;
    window->layout.padding = 20;
    window->layout.spacing = 12;
    window->layout.width = 440;
    kit::AddGroup(*window, true);
    auto* popup = window->Add<UniversalPopup>();
    popup->dailyRewardDatabase = daily;

    // This button sits outside the panels and so stays available whichever one is showing. It has
    // a picture and no term.
    auto* close = kit::TermButton(*window, "Close", {}, "UI/Close", "secondary");
    close->node()->layout.width = 44;
    close->AddListener([popup] { popup->CLose(); });
    // Dialog is given the same button that already carries the listener above, so both components
    // work with one close control.
    window->Add<Dialog>()->closeButton = close;

    auto* text = Panel(*window, "UniversalPanel");
    popup->UniversalPanel = text;
    popup->textLabel = kit::Text(*text, "Text", {}, FontRole::Body, kit::colors::Text, TextAlign::Center);
    // Both fields point to one label: text written through either of them replaces what the other
    // wrote.
    popup->levelToUnlock = popup->textLabel;
    kit::TermButton(*text, "Ok", "OK")->AddListener([popup] { popup->CLose(); });

    auto* reward = Panel(*window, "RewardPanel");
    popup->RewardPanel = reward;
    popup->TitleTextReward =
        kit::Text(*reward, "Title", {}, FontRole::Title, kit::colors::Gold, TextAlign::Center);
    // Created with no picture, as the title and text are created empty; the popup has to fill all
    // three before the panel is shown.
    popup->rewardImage = kit::Icon(*reward, "Icon", {}, 96);
    popup->rewardText = kit::Text(*reward, "Text", {}, FontRole::Body, kit::colors::Text, TextAlign::Center);
    kit::TermButton(*reward, "Ok", "OK")->AddListener([popup] { popup->CLose(); });

    auto* d = Panel(*window, "DailyRewardPanel");
    popup->DailyRewardPanel = d;
    kit::Term(*d, "Title", "DAILY_REWARDS_TITLE", FontRole::Title, kit::colors::Gold, TextAlign::Center);
    popup->DayMainLabel =
        kit::Term(*d, "Day", "DAILY_REWARDS_DAY", FontRole::Body, kit::colors::Text, TextAlign::Center);
    auto* value = kit::Box(*d, "Reward", Layout::Kind::Horizontal, "card");
    value->layout.spacing = 8;
    value->layout.padding = 12;
    value->layout.justify = Layout::Align::Center;
    kit::Icon(*value, "Icon", "UI/Currency/Silver", 48);
    popup->RewardValue = kit::Text(*value, "Value", {}, FontRole::Large, kit::colors::Silver);
    popup->InfoText = kit::Term(*d, "Info", "DAILY_REWARDS_AVAIABLE", FontRole::Body, kit::colors::Muted,
                                TextAlign::Center);
    // The taken mark and the no-internet line are parts of the daily panel with their own
    // visibility. Both start hidden and stay so when the panel itself is shown, until the popup
    // shows them.
    popup->TakenArt = kit::Box(*d, "Taken", Layout::Kind::Horizontal);
    kit::Icon(*popup->TakenArt, "Icon", "UI/Taken", 40);
    popup->TakenArt->Hide();
    popup->NoInternetLabel =
        kit::Term(*d, "NoInternet", "NO_INTERNET", FontRole::Small, kit::colors::Bad, TextAlign::Center)
            ->node();
    popup->NoInternetLabel->Hide();
    auto* timerRow = kit::Box(*d, "TimerRow", Layout::Kind::Horizontal);
    timerRow->layout.spacing = 6;
    timerRow->layout.justify = Layout::Align::Center;
    kit::Term(*timerRow, "Caption", "DAILY_REWARDS_NEXT_IN", FontRole::Small, kit::colors::Muted);
    popup->timerLabel = kit::Text(*timerRow, "Timer", "00:00:00", FontRole::Number, kit::colors::Text);
    auto* buttons = kit::Box(*d, "Buttons", Layout::Kind::Horizontal);
    buttons->layout.spacing = 10;
    popup->ClaimDailyRewardBtn =
        kit::TermButton(*buttons, "Claim", "DAILY_REWARDS_CLAIM", "UI/Currency/Silver", "primary");
    popup->ClaimDailyRewardBtn->node()->layout.grow = 1;
    // Both claim buttons start disabled, so a press does nothing until the popup has decided that
    // a reward is due. Each must be enabled separately.
    popup->ClaimDailyRewardBtn->interactable = false;
    popup->ClaimDailyRewardBtn->AddListener([popup] { popup->ClaimDailyReward(); });
    popup->ClaimDailyRewardBtnADS =
        kit::TermButton(*buttons, "ClaimAds", "DAILY_REWARDS_CLAIM_DOUBLE", "UI/Ad", "secondary");
    popup->ClaimDailyRewardBtnADS->node()->layout.grow = 1;
    popup->ClaimDailyRewardBtnADS->interactable = false;
    // The doubled claim goes through its own method, apart from the plain claim, because it
    // depends on an ad.
    popup->ClaimDailyRewardBtnADS->AddListener([popup] { popup->ClaimDailyForAd(); });

    auto* elixir = Panel(*window, "ElixirPanel");
    // Nothing in this panel changes at run time, so the panel itself is the one pointer kept.
    popup->ElixirPanel = elixir;
    kit::Icon(*elixir, "Icon", "UI/Elixir", 72);
    kit::Term(*elixir, "Text", "COMING_SOON", FontRole::Body, kit::colors::Muted, TextAlign::Center);

    auto* scroll = Panel(*window, "ScrollOfWisdomPanel");
    popup->ScrollOfWisdomPanel = scroll;
    kit::Icon(*scroll, "Icon", "UI/Scroll", 72);
    // Unlike the text of the elixir panel, this label is kept, so its term can be replaced later.
    popup->IncomePara =
        kit::Term(*scroll, "Income", "COMING_SOON", FontRole::Body, kit::colors::Muted, TextAlign::Center);
    return window;
}

}  // namespace PopupWindow
