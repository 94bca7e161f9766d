// Welcome-back and options windows.
#include "scene/away_screens.h"

#include "engine/toggle.h"
#include "kit/widgets.h"
#include "session/welcome_back.h"
#include "ui/notification_options.h"

namespace AwayScreens {
namespace {

using engine::FontRole;
using engine::Layout;
using engine::Node;
using engine::TextAlign;

Node* Window(Node& popups, const char* name) {
    auto* w = kit::Box(popups, name, Layout::Kind::Vertical, "popup");
    w->layout.popup = true;
    w->layout.padding = 20;
    w->layout.spacing = 12;
    w->layout.width = 440;
    w->layout.align = Layout::Align::Center;
    kit::AddGroup(*w, true);
    return w;
}

}  // namespace

engine::Node* BuildWelcomeBack(engine::Node& popups) {
    auto* w = Window(popups, "WelcomeBack");
    auto* wb = w->Add<WelcomeBack>();
    wb->Canvas = w;
    kit::Icon(*w, "Icon", "UI/WelcomeBack", 72);
    kit::Term(*w, "Title", "WELCOME_BACK_TITLE", FontRole::Title, kit::colors::Gold, TextAlign::Center);
    wb->timePara =
        kit::Term(*w, "Time", "WELCOME_BACK_TIME", FontRole::Body, kit::colors::Muted, TextAlign::Center);
    wb->capPara =
        kit::Term(*w, "Cap", "WELCOME_BACK_CAP", FontRole::Small, kit::colors::Muted, TextAlign::Center);
    auto* reward = kit::Box(*w, "Reward", Layout::Kind::Horizontal, "card");
    reward->layout.padding = 12;
    reward->layout.spacing = 8;
    reward->layout.justify = Layout::Align::Center;
    kit::Icon(*reward, "Icon", "UI/Currency/Experience", 40);
    wb->RewardText = kit::Text(*reward, "Value", "0", FontRole::Large, kit::colors::Experience);
    wb->fightNumerPara =
        kit::Term(*w, "Fights", "WELCOME_BACK_FIGHTS", FontRole::Body, kit::colors::Text, TextAlign::Center);
    auto* buttons = kit::Box(*w, "Buttons", Layout::Kind::Horizontal);
    buttons->layout.spacing = 10;
    wb->NormalButton =
        kit::TermButton(*buttons, "Claim", "WELCOME_BACK_CLAIM", "UI/Currency/Experience", "primary");
    wb->NormalButton->node()->layout.grow = 1;
    wb->NormalButton->interactable = false;
    wb->NormalButton->AddListener([wb] { wb->ClaimReward(); });
    wb->AdButton = kit::TermButton(*buttons, "ClaimAds", "WELCOME_BACK_CLAIM_DOUBLE", "UI/Ad", "secondary");
    wb->AdButton->node()->layout.grow = 1;
    wb->AdButton->AddListener([wb] { wb->ClamRewardWithAd(); });
    return w;
}

engine::Node* BuildOptions(engine::Node& popups) {
    auto* w = Window(popups, "Options");
    kit::Term(*w, "Title", "OPTIONS_TITLE", FontRole::Title, kit::colors::Gold, TextAlign::Center);
    auto* row = kit::Box(*w, "Notifications", Layout::Kind::Horizontal, "card");
    row->layout.padding = 12;
    row->layout.spacing = 10;
    row->layout.align = Layout::Align::Center;
    kit::Icon(*row, "Icon", "UI/Bell", 32);
    auto* label = kit::Term(*row, "Label", "OPTIONS_NOTIFICATIONS", FontRole::Body, kit::colors::Text);
    label->node()->layout.grow = 1;
    auto* toggleNode = row->AddChild("Toggle");
    toggleNode->layout.width = 56;
    toggleNode->layout.height = 32;
    auto* toggle = toggleNode->Add<engine::Toggle>();
    auto* options = w->Add<NotificationOptions>();
    options->Checkbox = toggle;
    options->OnEnable();  // the window is built active, so fill the box now
    toggle->AddListener([options](bool) { options->ChangeNotification(); });
    auto* close = kit::TermButton(*w, "Close", "CLOSE", {}, "secondary");
    close->AddListener([w] { w->Destroy(); });
    return w;
}

}  // namespace AwayScreens
