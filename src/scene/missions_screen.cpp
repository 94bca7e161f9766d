// The missions screen: header, mission cards with rewards, timer and buttons, locked previews.
#include "scene/missions_screen.h"

#include "engine/content_dir.h"
#include "engine/content_faults.h"
#include "engine/log.h"
#include "missions/mission_manager.h"
#include "missions/mission_prefab.h"
#include "scene/widgets_builder.h"
#include "state/player.h"

namespace MissionsScreen {
namespace {

using engine::FontRole;
using engine::Layout;
using engine::Node;
using engine::TextAlign;

constexpr float kPictureSize = 64;
constexpr float kChipIcon = 18;

// A reward chip: icon and "x" amount; returns the amount label.
engine::Label* RewardChip(Node& parent, const std::string& name, const std::string& picture,
                          engine::Color color) {
    auto* chip = ui::Box(parent, name, Layout::Kind::Horizontal, "chip");
    chip->layout.spacing = 4;
    chip->layout.align = Layout::Align::Center;
    ui::Icon(*chip, "Icon", picture, kChipIcon);
    return ui::Text(*chip, "Value", "", FontRole::Number, color);
}

// One mission card; returned inactive so that it resumes its record only once its id is set.
Node* BuildEntry(Node& parent) {
    auto* card = ui::Box(parent, "Mission", Layout::Kind::Horizontal, "card");
    card->Hide();
    card->layout.padding = 12;
    card->layout.spacing = 12;
    card->layout.align = Layout::Align::Start;
    auto* p = card->Add<MissionPrefab>();

    p->Picture = ui::Icon(*card, "Picture", {}, kPictureSize);
    p->Picture->node()->layout.style = "portrait";

    auto* body = ui::Box(*card, "Body", Layout::Kind::Vertical);
    body->layout.grow = 1;
    body->layout.spacing = 6;
    p->Title = ui::Term(*body, "Title", {}, FontRole::Title, ui::colors::Gold);
    p->Description = ui::Term(*body, "Description", {}, FontRole::Small, ui::colors::Muted);

    auto* rewards = ui::Box(*body, "Rewards", Layout::Kind::Horizontal);
    rewards->layout.spacing = 6;
    p->GoldReward = RewardChip(*rewards, "Gold", "UI/Currency/Gold", ui::colors::Gold);
    p->GoldParent = p->GoldReward->node()->parent();
    p->SilverReward = RewardChip(*rewards, "Silver", "UI/Currency/Silver", ui::colors::Silver);
    p->SilverParent = p->SilverReward->node()->parent();
    p->ExpReward = RewardChip(*rewards, "Exp", "UI/Currency/Experience", ui::colors::Experience);
    p->ExpParent = p->ExpReward->node()->parent();

    auto* time = ui::Box(*body, "Time", Layout::Kind::Horizontal);
    time->layout.spacing = 6;
    time->layout.align = Layout::Align::Center;
    ui::Icon(*time, "Icon", "UI/Missions/Clock", kChipIcon);
    p->Timer = ui::Text(*time, "Timer", "", FontRole::Number, ui::colors::Text);
    p->Timer->node()->layout.width = 70;
    p->ProgressBar = ui::Bar(*time, "Progress", ui::colors::Experience, 10);
    p->ProgressBar->node()->parent()->layout.grow = 1;
    p->TimerParent = time;

    auto* buttons = ui::Box(*body, "Buttons", Layout::Kind::Horizontal);
    buttons->layout.spacing = 8;
    p->StartButton = ui::TermButton(*buttons, "Start", "MISSION_START", "UI/Missions/Start", "primary");
    p->StartButton->node()->layout.grow = 1;
    p->SkipForGoldButton =
        ui::TermButton(*buttons, "SkipForGold", "MISSION_SKIP_GOLD", "UI/Currency/Gold", "secondary");
    p->SkipForGoldButton->node()->layout.grow = 1;
    p->SkipForGoldText = p->SkipForGoldButton->node()->Child("Label")->Get<engine::Label>();
    p->AdButton = ui::TermButton(*buttons, "Ad", "MISSION_AD", "UI/Missions/Ad", "secondary");
    p->AdButton->node()->layout.grow = 1;
    p->TakeRewardButton =
        ui::TermButton(*buttons, "TakeReward", "MISSION_TAKE_REWARD", "UI/Missions/Reward", "primary");
    p->TakeRewardButton->node()->layout.grow = 1;

    p->StartButton->AddListener([p] { p->StartMission(); });
    p->SkipForGoldButton->AddListener([p] { p->SkipForGold(); });
    p->AdButton->AddListener([p] { p->FinishFaster(); });
    p->TakeRewardButton->AddListener([p] { p->AddReward(); });

    // Before the start only the start button shows.
    p->ProgressBar->SetFill(0);
    p->ProgressBar->node()->parent()->Hide();
    p->SkipForGoldButton->node()->Hide();
    p->AdButton->node()->Hide();
    p->TakeRewardButton->node()->Hide();
    return card;
}

// A dimmed card of a mission still locked, with the levels it needs.
Node* BuildLockedCard(Node& parent, const Mission& m, const std::string& picture, int heroLevel,
                      int murgiaLevel) {
    auto* card = ui::Box(parent, "Locked_" + std::to_string(m.id), Layout::Kind::Horizontal, "card");
    card->layout.padding = 10;
    card->layout.spacing = 12;
    card->layout.align = Layout::Align::Center;
    auto* pic = ui::Icon(*card, "Picture", picture, 44);
    pic->color = engine::Color{1, 1, 1, 0.35f};
    auto* body = ui::Box(*card, "Body", Layout::Kind::Vertical);
    body->layout.grow = 1;
    body->layout.spacing = 4;
    ui::Term(*body, "Title", m.TitleKey.value_or(""), FontRole::Body, ui::colors::Muted);
    auto* needs = ui::Box(*body, "Needs", Layout::Kind::Horizontal);
    needs->layout.spacing = 6;
    if (heroLevel < m.LevelToUnlock) {
        auto* l = ui::Term(*needs, "HeroLevel", "MISSION_LOCKED_HERO", FontRole::Small, ui::colors::Bad);
        l->SetParameter("LEVEL", std::to_string(m.LevelToUnlock));
    }
    if (murgiaLevel < m.LocationLevelToUnlock) {
        // Location levels are indices; the player counts them from 1.
        auto* l =
            ui::Term(*needs, "LocationLevel", "MISSION_LOCKED_LOCATION", FontRole::Small, ui::colors::Bad);
        l->SetParameter("LEVEL", std::to_string(m.LocationLevelToUnlock + 1));
    }
    ui::Icon(*card, "Lock", "UI/Missions/Lock", 28);
    return card;
}

}  // namespace

MissionManager* Build(Node& canvas, Node& navButton) {
    auto* manager = canvas.Add<MissionManager>();
    if (auto err = manager->Database.Load(engine::ContentDir::File("missions.json").string()); !err.empty())
        engine::ContentFaults::Report(err);

    auto* header = ui::Box(canvas, "Header", Layout::Kind::Horizontal, "card");
    header->layout.padding = 12;
    header->layout.spacing = 12;
    header->layout.align = Layout::Align::Center;
    ui::Icon(*header, "Icon", "UI/Tabs/Missions", 48);
    auto* words = ui::Box(*header, "Words", Layout::Kind::Vertical);
    words->layout.grow = 1;
    words->layout.spacing = 4;
    ui::Term(*words, "Title", "MISSIONS_TITLE", FontRole::Large, ui::colors::Gold);
    ui::Term(*words, "Subtitle", "MISSIONS_SUBTITLE", FontRole::Small, ui::colors::Muted);

    auto* list = ui::Box(canvas, "List", Layout::Kind::Scroll);
    list->layout.grow = 1;
    list->layout.spacing = 10;
    auto* available = ui::Box(*list, "Available", Layout::Kind::Vertical);
    available->layout.spacing = 10;
    manager->MissionParent = available;
    manager->MissionPrefab = [](Node& parent) { return BuildEntry(parent); };

    manager->EmptyText =
        ui::Term(*list, "Empty", "MISSIONS_EMPTY", FontRole::Body, ui::colors::Muted, TextAlign::Center)
            ->node();
    manager->EmptyText->Hide();
    manager->LockedHeader =
        ui::Term(*list, "LockedHeader", "MISSIONS_LOCKED_HEADER", FontRole::Body, ui::colors::Muted)->node();
    manager->LockedHeader->Hide();
    auto* locked = ui::Box(*list, "Locked", Layout::Kind::Vertical);
    locked->layout.spacing = 8;
    manager->LockedParent = locked;
    manager->LockedMissionCard = [manager](Node& parent, const Mission& m) {
        return BuildLockedCard(parent, m, manager->Database.PictureOf(m.id), Player::PlayerLevel,
                               MissionManager::MurgiaLevel());
    };

    // The new-content mark sits on the missions button.
    auto* mark = ui::Box(navButton, "NewContent", Layout::Kind::Horizontal, "badge");
    ui::Icon(*mark, "Icon", "UI/Missions/New", 16);
    mark->Hide();
    manager->NewContentSymbol = mark;
    if (auto* button = navButton.Get<engine::Button>())
        button->AddListener([manager] { manager->actionButton(); });
    return manager;
}

}  // namespace MissionsScreen
