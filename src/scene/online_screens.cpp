// The online screens and the sign-in component.
#include "scene/online_screens.h"

#include "engine/content_dir.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/text_input.h"
#include "kit/widgets.h"
#include "online/guild_controller.h"
#include "online/guild_parent.h"
#include "online/leaderboard_reward.h"
#include "online/leaderbord_reward.h"
#include "online/play_fab_log_in.h"
#include "online/player_score_prefab.h"
#include "online/playfab_leaderboard_manager.h"
#include "online/world_explore_manager.h"
#include "progression/player_main_reference.h"
#include "ui/button_manager.h"
#include "ui/canvas_manager.h"
#include "ui/game_hooks.h"

namespace OnlineScreens {
namespace {

using engine::FontRole;
using engine::Layout;
using engine::Node;
using engine::TextAlign;

// "Row_N", N counting the rows that stay (rows cleared this frame are still children until its end).
std::string RowName(Node& parent) {
    // With five children of which three are already destroyed, the count is 2 and the new row
    // becomes "Row_2". The name is worked out before the new box is added, so the first row is
    // "Row_0". Counting the destroyed ones too would make the names jump after each refill.
    int n = 0;
    for (const auto& c : parent.children())
        if (!c->destroyed()) ++n;
    return "Row_" + std::to_string(n);
}

// A header: icon, title and a close button that goes back to the map.
Node* Header(Node& parent, const char* icon, const char* term, CanvasManager& canvas) {
    // Returned so that callers can add buttons of their own. They find the close button again by
    // the name "Close", so that name must stay.
    auto* header = kit::Box(parent, "Header", Layout::Kind::Horizontal);
    header->layout.spacing = 8;
    header->layout.align = Layout::Align::Center;
    kit::Icon(*header, "Icon", icon, 32);
    auto* title = kit::Term(*header, "Title", term, FontRole::Large, kit::colors::Gold);
    title->node()->layout.grow = 1;
    auto* close = kit::TermButton(*header, "Close", {}, "UI/Close", "secondary");
    close->node()->layout.width = 44;
    close->node()->layout.height = 44;
    // Captures the address of the CanvasManager, which therefore has to outlive the header.
    close->AddListener([c = &canvas] { c->ChangePanel(CanvasManager::MainPanels::WorldLog); });
    return header;
}

// Returns the box and its label together: the box to show or hide the line, the label to change
// its text. The ranking, the guild and the fame board each own one. It starts hidden, so a screen
// has to switch it on when there is something to report.
OnlineStatusLine StatusLine(Node& parent) {
    auto* box = kit::Box(parent, "Status", Layout::Kind::Horizontal, "card");
    box->layout.padding = 10;
    box->layout.spacing = 8;
    box->layout.align = Layout::Align::Center;
    kit::Icon(*box, "Icon", "UI/Online/Offline", 24);
    auto* label = kit::Term(*box, "Text", "ONLINE_OFF", FontRole::Small, kit::colors::Muted);
    label->node()->layout.grow = 1;
    box->Hide();
    OnlineStatusLine line;
    line.line = box;
    line.label = label;
    return line;
}

// A board row: place, portrait, name, score and fame.
Node* ScoreRow(Node& parent, const PortraitDatabase* portraits, bool withReward) {
    // One template for two boards: the ranking asks for the reward column and the fame board does
    // not. The row carries a PlayerScorePrefab that holds pointers to the labels, which start
    // empty.
    auto* row = kit::Box(parent, RowName(parent), Layout::Kind::Horizontal, "card");
    row->layout.padding = 8;
    row->layout.spacing = 8;
    row->layout.align = Layout::Align::Center;
    auto* p = row->Add<PlayerScorePrefab>();
    p->PlayerPlace = kit::Text(*row, "Place", "", FontRole::Number, kit::colors::Gold, TextAlign::Center);
    p->PlayerPlace->node()->layout.width = 36;
    p->PlayerProfileImage = kit::Icon(*row, "Portrait", {}, 40);
    p->PlayerProfileImage->node()->layout.style = "portrait";
    p->PlayerName = kit::Text(*row, "Name", "", FontRole::Body, kit::colors::Text);
    p->PlayerName->node()->layout.grow = 1;
    p->PlayerScore = kit::Text(*row, "Score", "", FontRole::Number, kit::colors::Text, TextAlign::Right);
    p->PlayerScore->node()->layout.width = 60;
    p->PlayerReward = kit::Term(*row, "Reward", "LEADERBOARD_ROW_FAME", FontRole::Small,
                                kit::colors::Experience, TextAlign::Right);
    p->PlayerReward->node()->layout.width = 90;
    p->isWithReward = withReward;
    // A row shows once its player's data has filled it; one that never fills stays out of sight.
    row->Hide();
    // Separate from the Hide above: this settles whether the reward column is part of the row once
    // the row shows. The label is built either way, so PlayerReward is never null.
    p->PlayerReward->node()->SetActive(withReward);
    // Without a database the callback stays unset, so code that uses portraitOf has to allow for
    // that.
    if (portraits)
        p->portraitOf = [portraits](int i) {
            // The sign is tested before the cast, since -1 turned into size_t would be a huge
            // number. With 10 avatars, 0 to 9 give a picture name, while -1 and 10 give an empty
            // string.
            return i >= 0 && static_cast<std::size_t>(i) < portraits->Avatars.size() ? portraits->PictureOf(i)
                                                                                     : std::string{};
        };
    return row;
}

// Builds the info card and the list, and stores each changing label in the board component, which
// sits on the screen node and not on this page.
void BuildDailyPage(Node& page, PlayfabLeaderboardManager& board, const PortraitDatabase* portraits) {
    page.layout.spacing = 8;
    auto* info = kit::Box(page, "Info", Layout::Kind::Vertical, "card");
    info->layout.padding = 12;
    info->layout.spacing = 6;
    board.LeaderboardTitle = kit::Term(*info, "Title", "LEADERBOARD_MONSTER_KILLER_DAILY_TITLE",
                                       FontRole::Title, kit::colors::Gold);
    board.leaderboardDesc =
        kit::Term(*info, "Desc", "LEADERBOARD_NEXT_REWARD", FontRole::Body, kit::colors::Text);
    board.todayReward =
        kit::Term(*info, "Today", "LEADERBOARD_TODAY_REWARD", FontRole::Body, kit::colors::Experience);
    auto* timer = kit::Box(*info, "Timer", Layout::Kind::Horizontal);
    timer->layout.spacing = 6;
    kit::Icon(*timer, "Icon", "UI/Online/Timer", 20);
    board.timerLabel = kit::Term(*timer, "Value", "LEADERBOARD_TIMER", FontRole::Small, kit::colors::Muted);
    auto* rows = kit::Box(page, "Rows", Layout::Kind::Scroll);
    rows->layout.grow = 1;
    rows->layout.spacing = 6;
    // The rows go straight into the scroll box. The board creates them through the callback below,
    // with the reward column switched on.
    board.Parent = rows;
    board.SimplePlayerScorePrefab = [portraits](Node& parent) { return ScoreRow(parent, portraits, true); };
}

// Turns one milestone from the content into a card with its own LeaderboardReward. The milestone
// id is both the node name and the component's id, so two milestones must not share one.
Node* MilestoneCard(Node& list, const MilestoneData& m, LeaderboardRewardManager& manager) {
    auto* card = kit::Box(list, m.id, Layout::Kind::Horizontal, "card");
    card->layout.padding = 10;
    card->layout.spacing = 10;
    card->layout.align = Layout::Align::Center;
    auto* r = card->Add<LeaderboardReward>();
    r->id = m.id;
    r->MonsterKillToUnlock = m.MonsterKillToUnlock;
    // Hands over the rewards one by one in content order, so a milestone can carry several.
    for (const auto& reward : m.rewards) r->setReward(reward);
    r->chest = kit::Icon(*card, "Chest", "UI/Online/Chest", 44);
    // This is a picture name, while chest above is the icon itself; the open picture is kept for
    // when the milestone has been unlocked.
    r->unlockedChest = "UI/Online/ChestOpen";
    auto* text = kit::Box(*card, "Text", Layout::Kind::Vertical);
    text->layout.grow = 1;
    text->layout.spacing = 2;
    r->reqLabel = kit::Term(*text, "Req", "MILESTONES_REQ", FontRole::Body, kit::colors::Text);
    auto* gold = kit::Box(*text, "Gold", Layout::Kind::Horizontal);
    gold->layout.spacing = 4;
    kit::Icon(*gold, "Icon", "UI/Currency/Gold", 18);
    r->rewardLabel = kit::Term(*gold, "Value", "MILESTONES_GOLD", FontRole::Small, kit::colors::Gold);
    // Gold already has its label above, so it falls through to nullptr and adds nothing. A
    // milestone with gold and silver thus shows the gold label and one more named
    // "More_MILESTONE_REWARD_SILVER". These extra labels name the kind of reward and are given no
    // amount here.
    for (const auto& reward : m.rewards) {
        const char* more = reward.typ == LeaderReward::type::silver      ? "MILESTONE_REWARD_SILVER"
                           : reward.typ == LeaderReward::type::item      ? "MILESTONE_REWARD_ITEM"
                           : reward.typ == LeaderReward::type::parameter ? "MILESTONE_REWARD_STATS"
                                                                         : nullptr;
        if (more) kit::Term(*gold, std::string("More_") + more, more, FontRole::Small, kit::colors::Muted);
    }
    r->claimButton = kit::TermButton(*card, "Claim", "MILESTONES_CLAIM", {}, "primary");
    r->claimButton->node()->layout.width = 110;
    r->claimButton->AddListener([r] { r->unlock(); });
    // The manager reaches the cards through this list, so a card left out of it would not be
    // updated with the others. The pointers do not own anything; the card nodes do.
    manager.rewards.push_back(r);
    return card;
}

// The manager is given its counter label first and then one registered card for each milestone, in
// content order. With no milestones loaded, the page is just the header and an empty list.
void BuildMilestonesPage(Node& page, LeaderboardRewardManager& manager, const LeaderboardContent& content) {
    page.layout.spacing = 8;
    auto* head = kit::Box(page, "Head", Layout::Kind::Horizontal, "card");
    head->layout.padding = 12;
    head->layout.spacing = 8;
    head->layout.align = Layout::Align::Center;
    kit::Icon(*head, "Icon", "UI/Online/Skull", 28);
    manager.currentCounter =
        kit::Term(*head, "Counter", "MILESTONES_COUNTER", FontRole::Title, kit::colors::Text);
    auto* list = kit::Box(page, "List", Layout::Kind::Scroll);
    list->layout.grow = 1;
    list->layout.spacing = 8;
    for (const auto& m : content.Milestones) MilestoneCard(*list, m, manager);
}

// Replaces the placeholder in LogCanvas with a header, a status line and two tabbed pages. The
// board component goes on the screen node, while the reward component comes from Systems and is
// only pointed to.
void BuildRanking(Node& root, CanvasManager& canvas, const LeaderboardContent& content,
                  const PortraitDatabase* portraits, LeaderbordReward& reward) {
    Node& screen = *canvas.LogCanvas->node();
    // Removed before the new widgets are added. The check lets the builder run on a canvas that
    // has no placeholder.
    if (auto* soon = screen.Child("ComingSoon")) soon->Destroy();
    screen.layout.background = kit::colors::Background;
    auto* board = screen.Add<PlayfabLeaderboardManager>();
    board->LeaderboardCanvas = canvas.LogCanvas;
    board->leaderboardReward = &reward;
    board->canvas = &canvas;
    board->PlayerBots = content.PlayerBots;
    Header(screen, "UI/Online/Ranking", "LEADERBOARD_TITLE", canvas);
    board->status = StatusLine(screen);

    auto* tabs = kit::Box(screen, "Tabs", Layout::Kind::Horizontal, "tabs");
    tabs->layout.spacing = 6;
    auto* pages = kit::Box(screen, "Pages", Layout::Kind::Overlay);
    pages->layout.grow = 1;
    auto* daily = kit::Box(*pages, "Daily", Layout::Kind::Vertical);
    auto* milestones = kit::Box(*pages, "Milestones", Layout::Kind::Vertical);
    // Daily is the page that starts open. Both lie in one overlay, so each path that shows one of
    // them also hides the other.
    milestones->Hide();
    BuildDailyPage(*daily, *board, portraits);
    // Unlike the board, this manager sits on its own page, which is already hidden when it is
    // added.
    auto* manager = milestones->Add<LeaderboardRewardManager>();
    BuildMilestonesPage(*milestones, *manager, content);

    auto* dailyTab = kit::TermButton(*tabs, "Daily", "LEADERBOARD_TAB_DAILY", "UI/Tabs/Leaderboard", "tab");
    dailyTab->node()->layout.grow = 1;
    // These tabs have no ButtonManager, so the listeners switch the pages themselves. The page is
    // shown before ShowCanvas runs, so the board refreshes a list that is already visible.
    dailyTab->AddListener([daily, milestones, board] {
        milestones->Hide();
        daily->Show();
        board->ShowCanvas();
    });
    auto* milestoneTab =
        kit::TermButton(*tabs, "Milestones", "LEADERBOARD_TAB_MILESTONES", "UI/Online/Chest", "tab");
    milestoneTab->node()->layout.grow = 1;
    // The mirror of the daily tab, but it calls the manager's OnShow, which brings the milestone
    // cards up to date each time the tab is pressed.
    milestoneTab->AddListener([daily, milestones, manager] {
        daily->Hide();
        milestones->Show();
        manager->OnShow();
    });
    // Repeats the steps of the daily tab, so opening the ranking from outside lands on the daily
    // page even if the milestones were left open.
    GameHooks::Running().showLeaderboard = [board, daily, milestones] {
        milestones->Hide();
        daily->Show();
        board->ShowCanvas();
    };
    (void)root;
}

// A guild list row: name, detail and one action.
Node* GuildRow(Node& parent) {
    // A bare template: the text and the action start with stand-by terms and no listener. The code
    // that asks for a row has to find "Text/Name", "Text/Detail" and "Action" by name and fill
    // them in, so these names must not change.
    auto* row = kit::Box(parent, RowName(parent), Layout::Kind::Horizontal, "card");
    row->layout.padding = 8;
    row->layout.spacing = 8;
    row->layout.align = Layout::Align::Center;
    kit::Icon(*row, "Icon", "UI/Online/Member", 28);
    auto* text = kit::Box(*row, "Text", Layout::Kind::Vertical);
    text->layout.grow = 1;
    kit::Text(*text, "Name", "", FontRole::Body, kit::colors::Text);
    kit::Term(*text, "Detail", "GUILD_ROLE_MEMBER", FontRole::Small, kit::colors::Muted);
    auto* action = kit::TermButton(*row, "Action", "GUILD_ACCEPT", {}, "secondary");
    action->node()->layout.width = 150;
    return row;
}

engine::Label* Heading(Node& parent, const char* name, const char* term) {
    return kit::Term(parent, name, term, FontRole::Title, kit::colors::Gold);
}

// Splits the guild in two: the GuildController lives under Systems, and the GuildParent on the
// screen holds the widgets and points to it. The rest of this method gives GuildParent those
// widget pointers.
void BuildGuild(Node& systems, CanvasManager& canvas) {
    Node& screen = *canvas.FameCanvas->node();
    if (auto* soon = screen.Child("ComingSoon")) soon->Destroy();
    screen.layout.background = kit::colors::Background;
    auto* controller = systems.Add<GuildController>();
    auto* guild = screen.Add<GuildParent>();
    guild->controller = controller;
    guild->canvas = &canvas;
    guild->panel = canvas.FameCanvas;
    guild->rowTemplate = [](Node& parent) { return GuildRow(parent); };
    auto* header = Header(screen, "UI/Online/Guild", "GUILD_TITLE", canvas);
    // Added to a finished header, so it lands behind the close button. The reordering below moves
    // Close back to the end of the row.
    auto* refresh = kit::TermButton(*header, "Refresh", "GUILD_REFRESH", {}, "secondary");
    refresh->node()->layout.height = 44;
    refresh->AddListener([guild] { guild->OnShow(); });
    header->Child("Close")->SetAsLastSibling();
    guild->status = StatusLine(screen);
    guild->messageLabel = kit::Term(screen, "Message", "GUILD_MSG_WORKING", FontRole::Body,
                                    kit::colors::Experience, TextAlign::Center);
    // Hidden until there is a message; the term it was built with is only a start value.
    guild->messageLabel->node()->Hide();

    auto* body = kit::Box(screen, "Body", Layout::Kind::Scroll);
    body->layout.grow = 1;
    body->layout.spacing = 10;

    // The body holds two alternatives, this card and the "Join" box. This one is hidden at the end
    // of its setup and the other is left shown, so the screen starts in the state of a player
    // without a guild.
    auto* mine = kit::Box(*body, "MyGuild", Layout::Kind::Vertical, "card");
    mine->layout.padding = 12;
    mine->layout.spacing = 8;
    auto* top = kit::Box(*mine, "Top", Layout::Kind::Horizontal);
    top->layout.spacing = 8;
    top->layout.align = Layout::Align::Center;
    kit::Icon(*top, "Icon", "UI/Online/Guild", 40);
    auto* names = kit::Box(*top, "Names", Layout::Kind::Vertical);
    names->layout.grow = 1;
    kit::Term(*names, "Caption", "GUILD_MY", FontRole::Small, kit::colors::Muted);
    guild->guildName = kit::Text(*names, "Name", "", FontRole::Large, kit::colors::Gold);
    guild->roleLabel = kit::Term(*names, "Role", "GUILD_ROLE_MEMBER", FontRole::Small, kit::colors::Text);
    Heading(*mine, "MembersTitle", "GUILD_MEMBERS");
    guild->membersParent = kit::Box(*mine, "Members", Layout::Kind::Vertical);
    guild->membersParent->layout.spacing = 6;
    // The outer box holds the heading and the inner "List" holds the rows. The two pointers let
    // the section be hidden as a whole, and let the rows be cleared without losing the heading.
    guild->applicantsBox = kit::Box(*mine, "Applicants", Layout::Kind::Vertical);
    guild->applicantsBox->layout.spacing = 6;
    Heading(*guild->applicantsBox, "Title", "GUILD_APPLICANTS");
    guild->applicantsParent = kit::Box(*guild->applicantsBox, "List", Layout::Kind::Vertical);
    guild->applicantsParent->layout.spacing = 6;
    guild->leaveButton = kit::TermButton(*mine, "Leave", "GUILD_LEAVE", {}, "secondary");
    guild->leaveButton->AddListener([guild] { guild->Leave(); });
    mine->Hide();
    guild->myGuild = mine;

    auto* join = kit::Box(*body, "Join", Layout::Kind::Vertical);
    join->layout.spacing = 10;
    guild->joinBox = join;
    auto* create = kit::Box(*join, "Create", Layout::Kind::Vertical, "card");
    create->layout.padding = 12;
    create->layout.spacing = 8;
    Heading(*create, "Title", "GUILD_CREATE_TITLE");
    // A plain child that gets a TextInput component and a height of its own. The character limit
    // of 40 below has nothing to do with that height, though the numbers are equal.
    auto* nameNode = create->AddChild("Name");
    nameNode->layout.height = 40;
    guild->nameInput = nameNode->Add<engine::TextInput>();
    guild->nameInput->placeholderTerm = "GUILD_NAME_HINT";
    guild->nameInput->characterLimit = 40;
    guild->createButton = kit::TermButton(*create, "Found", "GUILD_CREATE", "UI/Online/Crown", "primary");
    guild->createButton->AddListener([guild] { guild->Create(); });
    auto* directory = kit::Box(*join, "Directory", Layout::Kind::Vertical, "card");
    directory->layout.padding = 12;
    directory->layout.spacing = 8;
    Heading(*directory, "Title", "GUILD_JOIN_TITLE");
    // Left visible, as the list below starts without rows. It stands outside "List", so clearing
    // the rows does not remove it.
    guild->directoryEmpty =
        kit::Term(*directory, "Empty", "GUILD_NONE_KNOWN", FontRole::Small, kit::colors::Muted);
    guild->directoryParent = kit::Box(*directory, "List", Layout::Kind::Vertical);
    guild->directoryParent->layout.spacing = 6;

    // This hook refreshes the guild data and does not open the panel by itself. A caller has to
    // switch to the screen first, as the guild button on the map does.
    GameHooks::Running().showGuild = [guild] { guild->OnShow(); };
}

// Adds the ways into the ranking and the guild to the map, and the fame board below it. Build does
// not demand WorldLog as it does the other two canvases, so without a map this part is simply left
// out.
void BuildMapParts(CanvasManager& canvas, const PortraitDatabase* portraits) {
    if (!canvas.WorldLog) return;
    Node& map = *canvas.WorldLog->node();
    // The header is optional: without one the two buttons are skipped and the fame board is still
    // built.
    if (auto* header = map.Child("Header")) {
        auto add = [header](const char* name, const char* term, const char* icon) {
            auto* b = kit::TermButton(*header, name, term, icon, "secondary");
            b->node()->layout.height = 44;
            return b;
        };
        auto* ranking = add("Ranking", "NAV_HUNTERS", "UI/Online/Ranking");
        // Two steps are needed: the first brings up the canvas that holds the ranking, the second
        // selects the leaderboard inside it.
        ranking->AddListener([c = &canvas] {
            c->ChangePanel(CanvasManager::MainPanels::Log);
            c->ChangeSubPanel(CanvasManager::SubPanels::leaderboard);
        });
        auto* guild = add("Guild", "NAV_GUILD", "UI/Online/Guild");
        // The canvas is shown explicitly after the panel change and before the hook runs, so the
        // refresh meets a visible screen. The hook is looked up at the click, not now.
        guild->AddListener([c = &canvas] {
            c->ChangePanel(CanvasManager::MainPanels::FamousHero);
            CanvasManager::Show(c->FameCanvas);
            GameHooks::Call(&GameHooks::showGuild);
        });
        // The new buttons were added behind it, and the close button belongs at the end of the
        // row.
        if (auto* close = header->Child("Close")) close->SetAsLastSibling();
    }

    auto* board = kit::Box(map, "FameBoard", Layout::Kind::Vertical, "card");
    // The start height has to agree with the hidden body and the hidden close button below:
    // together they make up the closed state from which Move starts.
    board->layout.height = WorldExploreManager::kClosedHeight;
    board->layout.padding = 8;
    board->layout.spacing = 6;
    auto* world = board->Add<WorldExploreManager>();
    world->PanelParent = board;
    auto* head = kit::Box(*board, "Header", Layout::Kind::Horizontal);
    head->layout.spacing = 8;
    head->layout.align = Layout::Align::Center;
    auto* toggle = kit::TermButton(*head, "Toggle", "LEADERBOARD_FAME_BOARD", "UI/Online/Fame", "tab");
    toggle->node()->layout.grow = 1;
    // Names no sub panel to open, since the value is Empty; isMove marks the button as one that
    // moves the board instead. The moving itself is done by the hook set at the end of this
    // method.
    toggle->node()->Add<ButtonManager>(CanvasManager::SubPanels::Empty)->isMove = true;
    world->MainClose = kit::TermButton(*head, "Close", {}, "UI/Close", "secondary");
    world->MainClose->node()->layout.width = 40;
    world->MainClose->node()->layout.height = 40;
    world->MainClose->AddListener([world] { world->HideButton(); });
    // Hidden while the board is closed, when there is nothing to close.
    world->MainClose->node()->Hide();
    // Closed, the panel shows its header alone.
    auto* body = kit::Box(*board, "Body", Layout::Kind::Vertical);
    body->layout.grow = 1;
    body->layout.spacing = 6;
    body->Hide();
    world->PanelBody = body;
    world->status = StatusLine(*body);
    kit::Term(*body, "Hint", "LEADERBOARD_FAME_HINT", FontRole::Small, kit::colors::Muted);
    auto* rows = kit::Box(*body, "Rows", Layout::Kind::Scroll);
    rows->layout.grow = 1;
    rows->layout.spacing = 6;
    world->fameHeroParent = rows;
    // The same row as in the ranking, but with the reward column switched off.
    world->FamePlayerPrefab = [portraits](Node& parent) { return ScoreRow(parent, portraits, false); };
    // Links the toggle with the board without either knowing the other's type. The captured
    // component must live as long as the hook can be called.
    GameHooks::Running().moveWorldExplore = [world] { world->Move(); };
}

}  // namespace

std::string Build(Node& root, CanvasManager& canvas) {
    // A local that ends with this call, so nothing built below may keep a reference or pointer
    // into it.
    LeaderboardContent content;
    // The error is kept and returned at the end, not acted on here. A bad content file therefore
    // still leaves working screens, with whatever lists were loaded.
    const std::string fault = content.Load(engine::ContentDir::File("leaderboards.json").string());
    Node* systems = root.Child("Systems");
    // Checked before the first component is added, so a refusal leaves the scene untouched.
    // BuildRanking and BuildGuild dereference these canvases without testing them again.
    if (!systems || !canvas.LogCanvas || !canvas.FameCanvas) return "the online screens need the main scene";
    auto* login = systems->Add<PlayFabLogIn>();
    (void)login;
    // Mind the spelling: LeaderbordReward is this single component under Systems with the fame
    // reward list, whereas LeaderboardReward is the one on each milestone card.
    auto* reward = systems->Add<LeaderbordReward>();
    reward->FameRewardList = content.FameRewardList;
    // Needs the PlayerMainReference to have been added to Systems earlier. If it is absent, the
    // pointer is null and the rows are built without portraits. The rows keep this pointer, so the
    // component has to outlive them.
    auto* reference = systems->Get<PlayerMainReference>();
    const PortraitDatabase* portraits = reference ? &reference->portraitDatabase : nullptr;
    BuildRanking(root, canvas, content, portraits, *reward);
    BuildGuild(*systems, canvas);
    BuildMapParts(canvas, portraits);
    // The daily kill count after every won fight.
    auto& hooks = GameHooks::Running();
    // Reads the static flag on each call, so callers see the present login state and not the one
    // at build time.
    hooks.isLoggedIn = [] { return PlayFabLogIn::isPlayFabLoggedIn; };
    // A new profile's name and portrait (the profile screen).
    hooks.publishProfile = [](const std::string& name, int portrait) {
        // The name and the portrait go out as two separate updates. The portrait is sent as the
        // text of its index, so 3 becomes "3".
        PlayFabLogIn::UpdateDisplayName(name);
        PlayFabLogIn::UpdatePlayerData(std::to_string(portrait));
    };
    // Captures nothing and passes both values on unchanged, so the caller must name the board
    // exactly.
    hooks.submitScore = [](int score, const std::string& board) {
        PlayfabLeaderboardManager::SubmitScore(score, board);
    };
    // Empty when the content loaded, otherwise the load error for the caller to report.
    return fault;
}

}  // namespace OnlineScreens
