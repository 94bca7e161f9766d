// Welcome-back and options windows.
#include "scene/away_screens.h"

#include "engine/platform.h"
#include "engine/text_input.h"
#include "engine/toggle.h"
#include "kit/widgets.h"
#include "online/backend_address.h"
#include "online/play_fab_log_in.h"
#include "scene/game_settings.h"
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

// The game service address: checked, kept in the settings and used at once.
void BackendRow(Node& w) {
    auto* row = kit::Box(w, "Backend", Layout::Kind::Vertical, "card");
    row->layout.padding = 12;
    row->layout.spacing = 8;
    auto* top = kit::Box(*row, "Top", Layout::Kind::Horizontal);
    top->layout.spacing = 10;
    top->layout.align = Layout::Align::Center;
    kit::Icon(*top, "Icon", "UI/Online/Server", 32);
    kit::Term(*top, "Label", "OPTIONS_BACKEND", FontRole::Body, kit::colors::Text)->node()->layout.grow = 1;
    auto* edit = kit::Box(*row, "Edit", Layout::Kind::Horizontal);
    edit->layout.spacing = 8;
    auto* field = edit->AddChild("Address");
    field->layout.grow = 1;
    field->layout.height = 40;
    auto* input = field->Add<engine::TextInput>();
    input->placeholderTerm = "OPTIONS_BACKEND";
    input->characterLimit = 200;
    const auto folder = engine::Platform::Instance().dataFolder->Path();
    const std::string current = PlayFabLogIn::Running() ? PlayFabLogIn::Running()->backendAddress
                                                        : GameSettings::Load(folder).backendAddress;
    input->SetText(current, false);
    auto* save = kit::TermButton(*edit, "Save", "OPTIONS_BACKEND_SAVE", {}, "primary");
    save->node()->layout.width = 110;
    auto* message = kit::Term(*row, "Message", "OPTIONS_BACKEND_SAVED", FontRole::Small, kit::colors::Muted);
    message->node()->Hide();
    save->AddListener([input, message, folder] {
        const std::string address = input->text();
        static constexpr const char* kFaultTerms[] = {"",
                                                      "OPTIONS_BACKEND_BAD_SCHEME",
                                                      "OPTIONS_BACKEND_BAD_EXTRA",
                                                      "OPTIONS_BACKEND_BAD_PORT",
                                                      "OPTIONS_BACKEND_BAD_HOST",
                                                      "OPTIONS_BACKEND_BAD_HOST"};
        const auto fault =
            address.empty() ? online::AddressFault::None : online::CheckBackendAddress(address);
        message->node()->Show();
        if (fault != online::AddressFault::None) {
            message->SetTerm(kFaultTerms[static_cast<int>(fault)]);
            message->color = kit::colors::Bad;
            return;
        }
        GameSettings settings = GameSettings::Load(folder);
        settings.backendAddress = address;
        settings.Save(folder);
        if (auto* login = PlayFabLogIn::Running()) login->Reconnect(address);
        message->SetTerm(address.empty() ? "OPTIONS_BACKEND_CLEARED" : "OPTIONS_BACKEND_SAVED");
        message->color = kit::colors::Good;
    });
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
    wb->dailyRewardContent = kit::Box(*w, "Reward", Layout::Kind::Horizontal, "card");
    wb->dailyRewardContent->layout.padding = 12;
    wb->dailyRewardContent->layout.spacing = 8;
    wb->dailyRewardContent->layout.justify = Layout::Align::Center;
    kit::Icon(*wb->dailyRewardContent, "Icon", "UI/Currency/Experience", 40);
    wb->RewardText =
        kit::Text(*wb->dailyRewardContent, "Value", "0", FontRole::Large, kit::colors::Experience);
    wb->fightNumerPara =
        kit::Term(*w, "Fights", "WELCOME_BACK_FIGHTS", FontRole::Body, kit::colors::Text, TextAlign::Center);
    wb->leaderboardRewardContent = kit::Box(*w, "Ranking", Layout::Kind::Vertical, "card");
    wb->leaderboardRewardContent->layout.padding = 12;
    wb->leaderboardRewardContent->layout.spacing = 8;
    kit::Term(*wb->leaderboardRewardContent, "Text", "WELCOME_BACK_RANKING", FontRole::Body,
              kit::colors::Text, TextAlign::Center);
    wb->leaderboardText = kit::Term(*wb->leaderboardRewardContent, "Fame", "WELCOME_BACK_RANKING_FAME",
                                    FontRole::Title, kit::colors::Gold, TextAlign::Center);
    auto* rankingClaim = kit::TermButton(*wb->leaderboardRewardContent, "Claim", "WELCOME_BACK_RANKING_CLAIM",
                                         "UI/Online/Fame", "primary");
    rankingClaim->AddListener([wb] { wb->claimLeadReward(); });
    wb->leaderboardRewardContent->Hide();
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
    BackendRow(*w);
    auto* close = kit::TermButton(*w, "Close", "CLOSE", {}, "secondary");
    close->AddListener([w] { w->Destroy(); });
    return w;
}

}  // namespace AwayScreens
