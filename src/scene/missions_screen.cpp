// The missions screen: header, mission cards with rewards, timer and buttons, locked previews.
#include "scene/missions_screen.h"

#include "engine/content_dir.h"
#include "engine/content_faults.h"
#include "engine/log.h"
#include "kit/widgets.h"
#include "missions/mission_manager.h"
#include "missions/mission_prefab.h"
#include "state/currency_converter.h"
#include "state/player.h"

namespace MissionsScreen {
namespace {

using engine::FontRole;
using engine::Layout;
using engine::Node;
using engine::TextAlign;

// The size for a mission that can be played; a locked card uses a smaller picture of 44.
constexpr float kPictureSize = 64;
// Shared by the reward chips and the clock, so the small icons on a card match.
constexpr float kChipIcon = 18;

// A reward chip: icon and "x" amount; returns the amount label.
engine::Label* RewardChip(Node& parent, const std::string& name, const std::string& picture,
                          engine::Color color) {
    // The label is a direct child of the chip, and BuildEntry relies on that: it takes the label's
    // parent as the chip to show or hide. Wrapping the label in another box would make it hide the
    // wrong node.
    auto* chip = kit::Box(parent, name, Layout::Kind::Horizontal, "chip");
    chip->layout.spacing = 4;
    chip->layout.align = Layout::Align::Center;
    kit::Icon(*chip, "Icon", picture, kChipIcon);
    return kit::Text(*chip, "Value", "", FontRole::Number, color);
}

// One mission card; returned inactive so that it resumes its record only once its id is set.
Node* BuildEntry(Node& parent) {
    // Builds the card and gives its MissionPrefab a pointer to each widget it drives. The card is
    // hidden before that component is added, so the component is never on an active card while its
    // fields are still being set.
    auto* card = kit::Box(parent, "Mission", Layout::Kind::Horizontal, "card");
    card->Hide();
    card->layout.padding = 12;
    card->layout.spacing = 12;
    card->layout.align = Layout::Align::Start;
    auto* p = card->Add<MissionPrefab>();

    p->Picture = kit::Icon(*card, "Picture", {}, kPictureSize);
    p->Picture->node()->layout.style = "portrait";

    auto* body = kit::Box(*card, "Body", Layout::Kind::Vertical);
    body->layout.grow = 1;
    body->layout.spacing = 6;
    p->Title = kit::Term(*body, "Title", {}, FontRole::Title, kit::colors::Gold);
    p->Description = kit::Term(*body, "Description", {}, FontRole::Small, kit::colors::Muted);

    auto* rewards = kit::Box(*body, "Rewards", Layout::Kind::Horizontal);
    rewards->layout.spacing = 6;
    p->GoldReward = RewardChip(*rewards, "Gold", "UI/Currency/Gold", kit::colors::Gold);
    // Keeps the whole chip, so that a reward the mission does not give can vanish with its icon
    // and leave no bare picture behind.
    p->GoldParent = p->GoldReward->node()->parent();
    p->SilverReward = RewardChip(*rewards, "Silver", "UI/Currency/Silver", kit::colors::Silver);
    p->SilverParent = p->SilverReward->node()->parent();
    p->ExpReward = RewardChip(*rewards, "Exp", "UI/Currency/Experience", kit::colors::Experience);
    p->ExpParent = p->ExpReward->node()->parent();

    auto* time = kit::Box(*body, "Time", Layout::Kind::Horizontal);
    time->layout.spacing = 6;
    time->layout.align = Layout::Align::Center;
    kit::Icon(*time, "Icon", "UI/Missions/Clock", kChipIcon);
    p->Timer = kit::Text(*time, "Timer", "", FontRole::Number, kit::colors::Text);
    // A fixed width keeps the progress bar beside it from changing length as the digits of the
    // timer change.
    p->Timer->node()->layout.width = 70;
    p->ProgressBar = kit::Bar(*time, "Progress", kit::colors::Experience, 10);
    p->ProgressBar->node()->parent()->layout.grow = 1;
    p->TimerParent = time;

    auto* buttons = kit::Box(*body, "Buttons", Layout::Kind::Horizontal);
    buttons->layout.spacing = 8;
    p->StartButton = kit::TermButton(*buttons, "Start", "MISSION_START", "UI/Missions/Start", "primary");
    p->StartButton->node()->layout.grow = 1;
    p->SkipForGoldButton =
        kit::TermButton(*buttons, "SkipForGold", "MISSION_SKIP_GOLD", "UI/Currency/Gold", "secondary");
    p->SkipForGoldButton->node()->layout.grow = 1;
    // The lookup relies on TermButton naming its text node "Label". The result is dereferenced at
    // once, so a button without that child would fail here.
    p->SkipForGoldText = p->SkipForGoldButton->node()->Child("Label")->Get<engine::Label>();
    p->AdButton = kit::TermButton(*buttons, "Ad", "MISSION_AD", "UI/Missions/Ad", "secondary");
    p->AdButton->node()->layout.grow = 1;
    p->TakeRewardButton =
        kit::TermButton(*buttons, "TakeReward", "MISSION_TAKE_REWARD", "UI/Missions/Reward", "primary");
    p->TakeRewardButton->node()->layout.grow = 1;

    // The listeners hold a raw pointer to the component. That works because the buttons sit inside
    // the card that carries it, so both go away together. Note the names: the ad button calls
    // FinishFaster, and the reward button calls AddReward.
    p->StartButton->AddListener([p] { p->StartMission(); });
    p->SkipForGoldButton->AddListener([p] { p->SkipForGold(); });
    p->AdButton->AddListener([p] { p->FinishFaster(); });
    p->TakeRewardButton->AddListener([p] { p->AddReward(); });

    // Before the start only the start button shows.
    p->ProgressBar->SetFill(0);
    // Hides the outer node of the bar, so the empty track disappears too while the clock and the
    // timer text in the same row stay.
    p->ProgressBar->node()->parent()->Hide();
    p->SkipForGoldButton->node()->Hide();
    p->AdButton->node()->Hide();
    p->TakeRewardButton->node()->Hide();
    return card;
}

// A dimmed card of a mission still locked, with the levels it needs.
Node* BuildLockedCard(Node& parent, const Mission& m, const std::string& picture, int heroLevel,
                      int murgiaLevel) {
    // The id makes the node name distinct: mission 7 becomes "Locked_7". The card carries no
    // MissionPrefab and no buttons, so it is a picture of the state at the time it was built.
    auto* card = kit::Box(parent, "Locked_" + std::to_string(m.id), Layout::Kind::Horizontal, "card");
    card->layout.padding = 10;
    card->layout.spacing = 12;
    card->layout.align = Layout::Align::Center;
    auto* pic = kit::Icon(*card, "Picture", picture, 44);
    pic->color = engine::Color{1, 1, 1, 0.35f};
    auto* body = kit::Box(*card, "Body", Layout::Kind::Vertical);
    body->layout.grow = 1;
    body->layout.spacing = 4;
    kit::Term(*body, "Title", m.TitleKey.value_or(""), FontRole::Body, kit::colors::Muted);
    auto* needs = kit::Box(*body, "Needs", Layout::Kind::Horizontal);
    needs->layout.spacing = 6;
    // Strictly less, so reaching the level is enough. With LevelToUnlock 15, a hero of level 12
    // sees the label with 15 and a hero of level 15 does not. This test and the next are
    // independent, so a card can name both needs.
    if (heroLevel < m.LevelToUnlock) {
        auto* l = kit::Term(*needs, "HeroLevel", "MISSION_LOCKED_HERO", FontRole::Small, kit::colors::Bad);
        l->SetParameter("LEVEL", CurrencyConverter::CurrencyToString(m.LevelToUnlock));
    }
    // Compares index with index; the 1 is added for display alone. With LocationLevelToUnlock 4
    // and a current index of 3, the label appears and says 5, while at index 4 it is gone.
    if (murgiaLevel < m.LocationLevelToUnlock) {
        // Location levels are indices; the player counts them from 1.
        auto* l =
            kit::Term(*needs, "LocationLevel", "MISSION_LOCKED_LOCATION", FontRole::Small, kit::colors::Bad);
        l->SetParameter("LEVEL", CurrencyConverter::CurrencyToString(m.LocationLevelToUnlock + 1));
    }
    kit::Icon(*card, "Lock", "UI/Missions/Lock", 28);
    return card;
}

}  // namespace

// The manager lives on the canvas node and is given its database, parents and templates here. If
// the database does not load, the fault is reported and the screen is still built around what it
// holds.
MissionManager* Build(Node& canvas, Node& navButton) {
    auto* manager = canvas.Add<MissionManager>();
    if (auto err = manager->Database.Load(engine::ContentDir::File("missions.json").string()); !err.empty())
        engine::ContentFaults::Report(err);

    auto* header = kit::Box(canvas, "Header", Layout::Kind::Horizontal, "card");
    header->layout.padding = 12;
    header->layout.spacing = 12;
    header->layout.align = Layout::Align::Center;
    kit::Icon(*header, "Icon", "UI/Tabs/Missions", 48);
    auto* words = kit::Box(*header, "Words", Layout::Kind::Vertical);
    words->layout.grow = 1;
    words->layout.spacing = 4;
    kit::Term(*words, "Title", "MISSIONS_TITLE", FontRole::Large, kit::colors::Gold);
    kit::Term(*words, "Subtitle", "MISSIONS_SUBTITLE", FontRole::Small, kit::colors::Muted);

    auto* list = kit::Box(canvas, "List", Layout::Kind::Scroll);
    list->layout.grow = 1;
    list->layout.spacing = 10;
    // Available and locked cards get separate boxes, so each set can be filled without disturbing
    // the order: playable missions, the empty notice, the locked header, then the locked cards.
    auto* available = kit::Box(*list, "Available", Layout::Kind::Vertical);
    available->layout.spacing = 10;
    manager->MissionParent = available;
    manager->MissionPrefab = [](Node& parent) { return BuildEntry(parent); };

    manager->EmptyText =
        kit::Term(*list, "Empty", "MISSIONS_EMPTY", FontRole::Body, kit::colors::Muted, TextAlign::Center)
            ->node();
    // The notice and the locked header start hidden and are kept as nodes, so the manager can show
    // each one when its list calls for it.
    manager->EmptyText->Hide();
    manager->LockedHeader =
        kit::Term(*list, "LockedHeader", "MISSIONS_LOCKED_HEADER", FontRole::Body, kit::colors::Muted)
            ->node();
    manager->LockedHeader->Hide();
    auto* locked = kit::Box(*list, "Locked", Layout::Kind::Vertical);
    locked->layout.spacing = 8;
    manager->LockedParent = locked;
    // The hero and location levels are read on each call, not when the callback is stored, so a
    // card is right when it is built. It does not follow later level changes by itself; the locked
    // list has to be rebuilt for that.
    manager->LockedMissionCard = [manager](Node& parent, const Mission& m) {
        return BuildLockedCard(parent, m, manager->Database.PictureOf(m.id), Player::PlayerLevel,
                               MissionManager::MurgiaLevel());
    };

    // The new-content mark sits on the missions button.
    auto* mark = kit::Box(navButton, "NewContent", Layout::Kind::Horizontal, "badge");
    kit::Icon(*mark, "Icon", "UI/Missions/New", 16);
    mark->Hide();
    manager->NewContentSymbol = mark;
    // The same button already has a ButtonManager that opens the screen; this listener comes on
    // top of it. If the node has no Button, the screen and the mark still exist but nothing is
    // hooked to the click.
    if (auto* button = navButton.Get<engine::Button>())
        button->AddListener([manager] { manager->actionButton(); });
    return manager;
}

}  // namespace MissionsScreen
