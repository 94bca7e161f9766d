// Popup window template.
#include "scene/popup_window.h"

#include "scene/widgets_builder.h"
#include "ui/universal_popup.h"

namespace PopupWindow {
namespace {

using engine::FontRole;
using engine::Layout;
using engine::Node;
using engine::TextAlign;

Node* Panel(Node& window, const char* name) {
    auto* p = ui::Box(window, name, Layout::Kind::Vertical);
    p->layout.spacing = 12;
    p->layout.align = Layout::Align::Center;
    p->Hide();
    return p;
}

}  // namespace

engine::Node* Build(engine::Node& parent, const DailyRewardsDatabase* daily) {
    auto* window = ui::Box(parent, "UniversalPopup", Layout::Kind::Vertical, "popup");
    window->layout.popup = true;
    window->layout.padding = 20;
    window->layout.spacing = 12;
    window->layout.width = 440;
    ui::AddGroup(*window, true);
    auto* popup = window->Add<UniversalPopup>();
    popup->dailyRewardDatabase = daily;

    auto* close = ui::TermButton(*window, "Close", {}, "UI/Close", "secondary");
    close->node()->layout.width = 44;
    close->AddListener([popup] { popup->CLose(); });

    auto* text = Panel(*window, "UniversalPanel");
    popup->UniversalPanel = text;
    popup->textLabel = ui::Text(*text, "Text", {}, FontRole::Body, ui::colors::Text, TextAlign::Center);
    popup->levelToUnlock = popup->textLabel;
    ui::TermButton(*text, "Ok", "OK")->AddListener([popup] { popup->CLose(); });

    auto* reward = Panel(*window, "RewardPanel");
    popup->RewardPanel = reward;
    popup->TitleTextReward =
        ui::Text(*reward, "Title", {}, FontRole::Title, ui::colors::Gold, TextAlign::Center);
    popup->rewardImage = ui::Icon(*reward, "Icon", {}, 96);
    popup->rewardText = ui::Text(*reward, "Text", {}, FontRole::Body, ui::colors::Text, TextAlign::Center);
    ui::TermButton(*reward, "Ok", "OK")->AddListener([popup] { popup->CLose(); });

    auto* d = Panel(*window, "DailyRewardPanel");
    popup->DailyRewardPanel = d;
    ui::Term(*d, "Title", "DAILY_REWARDS_TITLE", FontRole::Title, ui::colors::Gold, TextAlign::Center);
    popup->DayMainLabel =
        ui::Term(*d, "Day", "DAILY_REWARDS_DAY", FontRole::Body, ui::colors::Text, TextAlign::Center);
    auto* value = ui::Box(*d, "Reward", Layout::Kind::Horizontal, "card");
    value->layout.spacing = 8;
    value->layout.padding = 12;
    value->layout.justify = Layout::Align::Center;
    ui::Icon(*value, "Icon", "UI/Currency/Silver", 48);
    popup->RewardValue = ui::Text(*value, "Value", {}, FontRole::Large, ui::colors::Silver);
    popup->InfoText =
        ui::Term(*d, "Info", "DAILY_REWARDS_AVAIABLE", FontRole::Body, ui::colors::Muted, TextAlign::Center);
    popup->TakenArt = ui::Box(*d, "Taken", Layout::Kind::Horizontal);
    ui::Icon(*popup->TakenArt, "Icon", "UI/Taken", 40);
    popup->TakenArt->Hide();
    popup->NoInternetLabel =
        ui::Term(*d, "NoInternet", "NO_INTERNET", FontRole::Small, ui::colors::Bad, TextAlign::Center)
            ->node();
    popup->NoInternetLabel->Hide();
    auto* timerRow = ui::Box(*d, "TimerRow", Layout::Kind::Horizontal);
    timerRow->layout.spacing = 6;
    timerRow->layout.justify = Layout::Align::Center;
    ui::Term(*timerRow, "Caption", "DAILY_REWARDS_NEXT_IN", FontRole::Small, ui::colors::Muted);
    popup->timerLabel = ui::Text(*timerRow, "Timer", "00:00:00", FontRole::Number, ui::colors::Text);
    auto* buttons = ui::Box(*d, "Buttons", Layout::Kind::Horizontal);
    buttons->layout.spacing = 10;
    popup->ClaimDailyRewardBtn =
        ui::TermButton(*buttons, "Claim", "DAILY_REWARDS_CLAIM", "UI/Currency/Silver", "primary");
    popup->ClaimDailyRewardBtn->node()->layout.grow = 1;
    popup->ClaimDailyRewardBtn->interactable = false;
    popup->ClaimDailyRewardBtn->AddListener([popup] { popup->ClaimDailyReward(); });
    popup->ClaimDailyRewardBtnADS =
        ui::TermButton(*buttons, "ClaimAds", "DAILY_REWARDS_CLAIM_DOUBLE", "UI/Ad", "secondary");
    popup->ClaimDailyRewardBtnADS->node()->layout.grow = 1;
    popup->ClaimDailyRewardBtnADS->interactable = false;
    popup->ClaimDailyRewardBtnADS->AddListener([popup] { popup->ClaimDailyForAd(); });

    auto* elixir = Panel(*window, "ElixirPanel");
    popup->ElixirPanel = elixir;
    ui::Icon(*elixir, "Icon", "UI/Elixir", 72);
    ui::Term(*elixir, "Text", "COMING_SOON", FontRole::Body, ui::colors::Muted, TextAlign::Center);

    auto* scroll = Panel(*window, "ScrollOfWisdomPanel");
    popup->ScrollOfWisdomPanel = scroll;
    ui::Icon(*scroll, "Icon", "UI/Scroll", 72);
    popup->IncomePara =
        ui::Term(*scroll, "Income", "COMING_SOON", FontRole::Body, ui::colors::Muted, TextAlign::Center);
    return window;
}

}  // namespace PopupWindow
