// Hero main panel and hero statistics view.
#include "scene/hero_screen.h"

#include "kit/widgets.h"
#include "progression/hero_level_up.h"
#include "progression/hero_stats_manager.h"
#include "progression/player_level_up_panel.h"
#include "progression/player_main_reference.h"
#include "scene/stats_page.h"
#include "ui/canvas_manager.h"
#include "ui/game_hooks.h"

namespace HeroScreen {
namespace {

using engine::FontRole;
using engine::Layout;
using engine::Node;
using engine::TextAlign;

// Returns the card with vertical flow and 14/8 padding and spacing as defaults only. The Profile
// and Header cards switch it to horizontal with spacing 14 afterwards, so a new default here
// reaches just the callers that do not override it.
Node* Card(Node& parent, const std::string& name) {
    auto* card = kit::Box(parent, name, Layout::Kind::Vertical, "card");
    card->layout.padding = 14;
    card->layout.spacing = 8;
    return card;
}

// One line of the statistics view: icon, caption and value; returns the value label.
engine::Label* StatRow(Node& parent, const std::string& name, const std::string& picture,
                       const std::string& term, engine::Color valueColor) {
    // The caption takes the free width and the value keeps a fixed 140, right-aligned, so values
    // in rows below each other end on the same edge. The value starts empty; the caller must set
    // it or keep the returned label for later.
    auto* row = kit::Box(parent, name, Layout::Kind::Horizontal);
    row->layout.spacing = 10;
    row->layout.align = Layout::Align::Center;
    kit::Icon(*row, "Icon", picture, 26);
    auto* caption = kit::Term(*row, "Caption", term, FontRole::Body, kit::colors::Muted);
    caption->node()->layout.grow = 1;
    auto* value = kit::Text(*row, "Value", "", FontRole::Number, valueColor, TextAlign::Right);
    value->node()->layout.width = 140;
    return value;
}

// The PlayerLevelUpPanel is added to the page node itself, because Build later fetches it with Get
// on canvas.HeroMain. `reference` may be null: Build passes on whatever its search of the scene
// gave.
void BuildHeroMain(Node& page, HeroLevelUP& levelUp, PlayerMainReference* reference) {
    page.layout.spacing = 10;
    auto* panel = page.Add<PlayerLevelUpPanel>();
    panel->playerMainReference = reference;
    panel->HeroLevelUP = &levelUp;

    auto* profile = Card(page, "Profile");
    profile->layout.kind = Layout::Kind::Horizontal;
    profile->layout.align = Layout::Align::Center;
    profile->layout.spacing = 14;
    // The portrait has no picture yet, and the name and experience labels have no text. This
    // function only hands their pointers to the panel.
    panel->PlayerProfile = kit::Icon(*profile, "Portrait", {}, 96);
    panel->PlayerProfile->node()->layout.style = "portrait";
    auto* who = kit::Box(*profile, "Who", Layout::Kind::Vertical);
    who->layout.grow = 1;
    who->layout.spacing = 4;
    panel->PlayerName = kit::Text(*who, "Name", "", FontRole::Large, kit::colors::Text);
    panel->PlayerLevel = kit::Term(*who, "Level", "HERO_LEVEL", FontRole::Title, kit::colors::Gold);
    panel->CurrentExperiance = kit::Text(*who, "Experience", "", FontRole::Small, kit::colors::Muted);

    auto* block = Card(page, "HeroLevel");
    auto* head = kit::Box(*block, "Head", Layout::Kind::Horizontal);
    head->layout.spacing = 8;
    head->layout.align = Layout::Align::Center;
    kit::Icon(*head, "Icon", "UI/Stats/HeroLevel", 28);
    // These widgets sit on the page, while the component that holds them sits under "Systems".
    // When the canvas has no HeroMain page, this function is not run and the component gets none
    // of them from here.
    levelUp.CurrentLevelLabel = kit::Term(*head, "Level", "HERO_LEVEL", FontRole::Title, kit::colors::Text);
    levelUp.CurrentLevelLabel->node()->layout.grow = 1;
    levelUp.PlayerCurrentExperianceLabel =
        kit::Text(*head, "Experience", "", FontRole::Number, kit::colors::HeroLevel, TextAlign::Right);
    levelUp.CurrentLevelProgress = kit::Bar(*block, "Progress", kit::colors::HeroLevel, 16);
    kit::Term(*block, "Hint", "HERO_LEVEL_HINT", FontRole::Small, kit::colors::Muted);

    auto* rewards = Card(page, "Rewards");
    kit::Term(*rewards, "Title", "HERO_LEVEL_REWARDS", FontRole::Title, kit::colors::Gold);
    // The "+10" values are literal text and their labels are not kept, so they do not follow any
    // value in the game. If the reward changes, this text has to be changed by hand.
    StatRow(*rewards, "Health", "UI/Stats/Health", "HERO_REWARD_HEALTH", kit::colors::Health)->SetText("+10");
    StatRow(*rewards, "Gold", "UI/Currency/Gold", "HERO_REWARD_GOLD", kit::colors::Gold)->SetText("+10");
    kit::Term(*rewards, "Silver", "HERO_REWARD_SILVER", FontRole::Small, kit::colors::Muted);
}

void BuildHeroStats(Node& page) {
    page.layout.spacing = 10;
    // The hero main panel stays shown beneath the other hero pages: this one covers it.
    page.layout.background = kit::colors::Background;
    // Like the main panel, the manager goes on the page node, and the rows below are built only to
    // fill its label pointers.
    auto* stats = page.Add<HeroStatsManager>();

    auto* head = Card(page, "Header");
    head->layout.kind = Layout::Kind::Horizontal;
    head->layout.align = Layout::Align::Center;
    head->layout.spacing = 14;
    stats->Portrait = kit::Icon(*head, "Portrait", {}, 72);
    stats->Portrait->node()->layout.style = "portrait";
    auto* who = kit::Box(*head, "Who", Layout::Kind::Vertical);
    who->layout.grow = 1;
    stats->PlayerNameLabel = kit::Text(*who, "Name", "", FontRole::Large, kit::colors::Text);
    kit::Term(*who, "Caption", "HERO_STATS_TITLE", FontRole::Small, kit::colors::Muted);

    auto* list = Card(page, "Stats");
    list->layout.spacing = 12;
    // StatRow returns the value label, not the row, so the manager can change the number but has
    // no pointer to the icon or caption.
    stats->LevelLabl =
        StatRow(*list, "Level", "UI/Stats/HeroLevel", "HERO_STATS_LEVEL", kit::colors::HeroLevel);
    stats->PlayerHP = StatRow(*list, "Health", "UI/Stats/Health", "HERO_STATS_HEALTH", kit::colors::Health);
    stats->CurrentGold = StatRow(*list, "Gold", "UI/Currency/Gold", "HERO_STATS_GOLD", kit::colors::Gold);
    stats->CurrentSilver =
        StatRow(*list, "Silver", "UI/Currency/Silver", "HERO_STATS_SILVER", kit::colors::Silver);
    // Runs last on the same page, after the Header and Stats cards have been added.
    StatsPageBuilder::Build(page);
}

}  // namespace

// The hero-level component is created before the pages because BuildHeroMain needs it by
// reference. It is created even when both pages are missing; each page is filled only if the
// canvas has it.
void Build(Node& root, CanvasManager& canvas) {
    // Reuses an existing "Systems" node, so components put there by other builders stay under one
    // parent.
    Node* systems = root.Child("Systems");
    if (!systems) systems = root.AddChild("Systems");
    auto* levelUp = systems->AddChild("HeroLevel")->Add<HeroLevelUP>();
    auto* reference = root.FindInChildren<PlayerMainReference>();

    if (canvas.HeroMain) BuildHeroMain(*canvas.HeroMain, *levelUp, reference);
    if (canvas.HeroStats) BuildHeroStats(*canvas.HeroStats);

    // Must come after BuildHeroMain, which adds the component looked up here. Without a HeroMain
    // page the pointer is null and the hook is still installed, but calling it does nothing. The
    // hook keeps a plain pointer, so it may only be called while the page exists.
    auto* panel = canvas.HeroMain ? canvas.HeroMain->Get<PlayerLevelUpPanel>() : nullptr;
    GameHooks::Running().loadHeroMain = [panel] {
        if (panel) panel->LoadPlayerData();
    };
}

}  // namespace HeroScreen
