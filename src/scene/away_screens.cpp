// Welcome-back window.
#include "scene/away_screens.h"

#include "kit/widgets.h"
#include "session/welcome_back.h"

namespace AwayScreens {
namespace {

using engine::FontRole;
using engine::Layout;
using engine::Node;
using engine::TextAlign;

// Builds the welcome-back popup from kit widgets and hands the parts that change to a WelcomeBack
// component on the window. Window makes the frame and BuildWelcomeBack fills it, adding the parts
// in the order in which the vertical layout stacks them. The buttons do no work themselves: their
// listeners call the component through a captured pointer. The cartography line and the ranking
// card start hidden and the normal claim button starts disabled, so the window is not ready for
// use until the component has been given its state.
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
    // Added before the widgets because the lines below store the labels and buttons in it and the
    // listeners capture it by pointer.
    auto* wb = w->Add<WelcomeBack>();
    wb->Canvas = w;
    kit::Icon(*w, "Icon", "UI/WelcomeBack", 72);
    kit::Term(*w, "Title", "WELCOME_BACK_TITLE", FontRole::Title, kit::colors::Gold, TextAlign::Center);
    wb->timePara =
        kit::Term(*w, "Time", "WELCOME_BACK_TIME", FontRole::Body, kit::colors::Muted, TextAlign::Center);
    wb->capPara =
        kit::Term(*w, "Cap", "WELCOME_BACK_CAP", FontRole::Small, kit::colors::Muted, TextAlign::Center);
    // The component gets the whole card as well as the number inside it, so the reward can be
    // addressed as one block.
    wb->dailyRewardContent = kit::Box(*w, "Reward", Layout::Kind::Horizontal, "card");
    wb->dailyRewardContent->layout.padding = 12;
    wb->dailyRewardContent->layout.spacing = 8;
    wb->dailyRewardContent->layout.justify = Layout::Align::Center;
    kit::Icon(*wb->dailyRewardContent, "Icon", "UI/Currency/Experience", 40);
    wb->RewardText =
        kit::Text(*wb->dailyRewardContent, "Value", "0", FontRole::Large, kit::colors::Experience);
    wb->bonusCartLabel = kit::Term(*w, "Cartography", "WELCOME_BACK_CARTOGRAPHY", FontRole::Body,
                                   kit::colors::Gold, TextAlign::Center);
    // Hides the label's node, which also frees its row in the window; the text itself is already
    // set.
    wb->bonusCartLabel->node()->Hide();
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
    // Hiding the card takes its claim button along, so that button needs no disabled state of its
    // own.
    wb->leaderboardRewardContent->Hide();
    auto* buttons = kit::Box(*w, "Buttons", Layout::Kind::Horizontal);
    buttons->layout.spacing = 10;
    wb->NormalButton =
        kit::TermButton(*buttons, "Claim", "WELCOME_BACK_CLAIM", "UI/Currency/Experience", "primary");
    wb->NormalButton->node()->layout.grow = 1;
    // Blocks a claim until the button is enabled elsewhere; the ad button next to it keeps its
    // default state.
    wb->NormalButton->interactable = false;
    wb->NormalButton->AddListener([wb] { wb->ClaimReward(); });
    wb->AdButton = kit::TermButton(*buttons, "ClaimAds", "WELCOME_BACK_CLAIM_DOUBLE", "UI/Ad", "secondary");
    wb->AdButton->node()->layout.grow = 1;
    wb->AdButton->AddListener([wb] { wb->ClamRewardWithAd(); });
    return w;
}

}  // namespace AwayScreens
