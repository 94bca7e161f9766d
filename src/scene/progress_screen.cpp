// The location-progress row, the world map screen and the content locks.
#include "scene/progress_screen.h"

#include <memory>
#include <set>

#include "engine/animation.h"
#include "engine/content_dir.h"
#include "engine/content_json.h"
#include "engine/log.h"
#include "engine/platform.h"
#include "engine/runtime.h"
#include "exploration/current_progress_manager.h"
#include "exploration/explore_manager.h"
#include "exploration/explore_tresure_manager.h"
#include "exploration/world_location_prefab.h"
#include "exploration/world_manager.h"
#include "kit/widgets.h"
#include "online/platform_leaderboards.h"
#include "platform/local_game_services.h"
#include "state/player.h"
#include "ui/button_manager.h"
#include "ui/canvas_manager.h"
#include "ui/content_locker.h"
#include "ui/game_hooks.h"
#include "ui/pop_up_manager.h"

namespace ProgressScreen {
namespace {

using engine::FontRole;
using engine::Layout;
using engine::Node;
using engine::TextAlign;

// Build looks this path up in the node tree. If a node on it is renamed, the game still starts,
// but the level row is left out with a warning.
constexpr const char* kExploreScreen = "MainCanvas/Screen/WorldCanvas/ExploreCanvas/ExploreScreen";
constexpr float kArrowSize = 52;
// Lock icons take the size of the navigation icons they replace.
constexpr int kLockIconSize = 28;

// A square button with a picture and no caption.
engine::Button* ArrowButton(Node& parent, const std::string& name, const std::string& picture) {
    auto* b = kit::TermButton(parent, name, {}, picture, "secondary");
    b->node()->layout.width = kArrowSize;
    b->node()->layout.height = kArrowSize;
    return b;
}

// Builds the row from left to right: back arrow, level number, points with their bar, forward
// arrow, map button. The texts start as placeholders and the component fills them in when the
// progress is loaded.
void BuildLevelRow(Node& screen, CurrentProgressManager& progress) {
    auto* row = kit::Box(screen, "LevelProgress", Layout::Kind::Horizontal);
    row->layout.spacing = 8;
    row->layout.align = Layout::Align::Center;

    progress.GoToPrevLoc = ArrowButton(*row, "Prev", "UI/Progress/Prev");
    // The listener holds the component's address, so the component must live as long as the
    // button.
    progress.GoToPrevLoc->AddListener([p = &progress] { p->LoadPrevLocation(); });

    auto* level = kit::Box(*row, "Level", Layout::Kind::Vertical, "chip");
    level->layout.width = 70;
    level->layout.align = Layout::Align::Center;
    kit::Term(*level, "Caption", "PROGRESS_LEVEL", FontRole::Small, kit::colors::Muted, TextAlign::Center);
    progress.CurrentNumberLabel =
        kit::Text(*level, "Number", "0", FontRole::Title, kit::colors::Gold, TextAlign::Center);

    auto* points = kit::Box(*row, "Points", Layout::Kind::Vertical);
    points->layout.grow = 1;
    points->layout.spacing = 4;
    auto* caption = kit::Box(*points, "Caption", Layout::Kind::Horizontal);
    caption->layout.spacing = 6;
    progress.PrevNumberLabel = kit::Text(*caption, "PrevNumber", "", FontRole::Small, kit::colors::Muted);
    // The numbers of the neighbouring levels start empty and hidden; the value between them grows,
    // which pushes them to the two ends of the caption.
    progress.PrevNumberLabel->node()->Hide();
    progress.CurrentLevelProgress = kit::Text(*caption, "Value", "", FontRole::Number, kit::colors::Text);
    progress.CurrentLevelProgress->node()->layout.grow = 1;
    progress.NextNumberLabel = kit::Text(*caption, "NextNumber", "", FontRole::Small, kit::colors::Muted);
    progress.NextNumberLabel->node()->Hide();
    progress.ProgressFill = kit::Bar(*points, "Bar", kit::colors::Gold, 8);
    // Empty until the first load, so the bar does not show progress that was not read yet.
    progress.ProgressFill->SetFill(0);

    progress.GoToNextLoc = ArrowButton(*row, "Next", "UI/Progress/Next");
    progress.GoToNextLoc->interactable = false;  // lit once the points are full
    progress.GoToNextLoc->AddListener([p = &progress] { p->LoadNextLocation(); });
    // The clip is registered here but not started; CurrentProgressManager gets the pointer to play
    // it.
    progress.NextArrowAnimator = progress.GoToNextLoc->node()->Add<engine::Animation>();
    progress.NextArrowAnimator->AddClip("Glow", 1.0);

    auto* map = kit::TermButton(*row, "Map", "PROGRESS_MAP", "UI/Tabs/Map", "secondary");
    // Turns the button's own layout upright, so the icon stands above the caption and fits the
    // narrow width.
    map->node()->layout.kind = Layout::Kind::Vertical;
    map->node()->layout.width = 64;
    map->node()->layout.padding = 4;
    // No listener is added here: the target panel is given to ButtonManager. The component also
    // matters for the locks, because LoadLocks accepts a control only if it has both a Button and
    // a ButtonManager.
    map->node()->Add<ButtonManager>(CanvasManager::MainPanels::WorldLog);
}

// The "you are here" mark of a map card: shown on the land the hero explores, read from the state.
class HereMark : public engine::Component {
  public:
    WorldLocationPrefab* card = nullptr;
    Node* mark = nullptr;
    // Compares names each update, so the mark follows a journey without being told about it. A
    // card that has no location yet counts as elsewhere, and when the state holds no current land
    // an empty string is compared, which no named land matches.
    void Update() override {
        const bool here = card && card->thisLocation && mark &&
                          Player::CurrentWorldLocationLevel.value_or("") == card->thisLocation->LocationName;
        // Acts only when the state differs from what is shown, so Show and Hide are not called on
        // every update.
        if (mark && here != mark->activeSelf()) here ? mark->Show() : mark->Hide();
    }
    std::string kindName() const override { return "HereMark"; }
};

// Builds one blank card for the map list and gives its parts to WorldLocationPrefab, which fills
// them for a land. `canvas` may be null; travelling then still works but leaves the panels as they
// are.
Node* BuildCard(Node& parent, CanvasManager* canvas) {
    auto* card = kit::Box(parent, "Location", Layout::Kind::Horizontal, "card");
    card->layout.padding = 12;
    card->layout.spacing = 12;
    card->layout.align = Layout::Align::Center;
    auto* p = card->Add<WorldLocationPrefab>();

    p->crystalIcon = kit::Icon(*card, "Crystal", {}, 56);
    p->crystalIcon->node()->layout.style = "portrait";

    auto* body = kit::Box(*card, "Body", Layout::Kind::Vertical);
    body->layout.grow = 1;
    body->layout.spacing = 4;
    p->LocationName = kit::Text(*body, "Name", "", FontRole::Title, kit::colors::Gold);
    auto* here = kit::Box(*body, "YouAreHere", Layout::Kind::Horizontal, "badge");
    here->layout.spacing = 4;
    here->layout.padding = 4;
    kit::Icon(*here, "Icon", "UI/World/Travel", 16);
    kit::Term(*here, "Text", "WORLD_YOU_ARE_HERE", FontRole::Small, kit::colors::Text);
    here->Hide();
    // Placed on the card and not on the mark, so hiding the mark does not hide the node that has
    // to show it again.
    auto* mark = card->Add<HereMark>();
    mark->card = p;
    mark->mark = here;
    auto* progress = kit::Box(*body, "Progress", Layout::Kind::Horizontal);
    progress->layout.spacing = 6;
    kit::Icon(*progress, "Icon", "UI/Stats/Level", 18);
    p->progressLabel = kit::Term(*progress, "Value", "WORLD_PROGRESS", FontRole::Body, kit::colors::Text);
    // The lock row is one node holding icon and text, so a single Show or Hide covers both. It
    // starts hidden, which makes a new card look unlocked until it is filled.
    p->lockParent = kit::Box(*body, "Lock", Layout::Kind::Horizontal, "chip");
    p->lockParent->layout.spacing = 6;
    kit::Icon(*p->lockParent, "Icon", "UI/Lock", 18);
    p->unlockLevelParam =
        kit::Term(*p->lockParent, "Text", "WORLD_LOCKED", FontRole::Small, kit::colors::Bad);
    p->lockParent->Hide();

    auto* buttons = kit::Box(*card, "Buttons", Layout::Kind::Vertical);
    buttons->layout.spacing = 6;
    buttons->layout.width = 120;
    p->exploreButton = kit::TermButton(*buttons, "Travel", "WORLD_TRAVEL", "UI/World/Travel", "primary");
    // The move comes before the panel change, so exploration is opened with the new land already
    // chosen.
    p->exploreButton->AddListener([p, canvas] {
        p->GoToLocation();
        // Back to exploring, now in the new place.
        if (canvas) {
            // Changing the panel is followed by an explicit hide, because the map is drawn over
            // exploration and would otherwise keep covering it. The close button of the map does
            // the same two steps.
            canvas->ChangePanel(CanvasManager::MainPanels::World);
            CanvasManager::Hide(canvas->WorldLog);
        }
    });
    auto* board =
        kit::TermButton(*buttons, "Leaderboard", "WORLD_LEADERBOARD", "UI/Tabs/Leaderboard", "secondary");
    board->AddListener([p] { p->showLeaderboard(); });
    return card;
}

// The WorldManager is added before the check for the map panel, because Build fetches it
// afterwards and ties a hook to it. Without that panel it simply has no list and no card factory;
// without an ExploreManager its database is null.
void BuildWorldMap(Node& systems, CanvasManager& canvas, ExploreManager* explore) {
    auto* world = systems.Add<WorldManager>();
    world->canvas = &canvas;
    world->database = explore ? explore->locationDatabase : nullptr;
    if (!canvas.WorldLog) return;
    Node& panel = *canvas.WorldLog->node();
    // The panel may still hold a placeholder, which must go before the real content is added
    // beside it.
    if (auto* soon = panel.Child("ComingSoon")) soon->Destroy();
    // The map covers the exploration it is opened from.
    panel.layout.background = kit::colors::Background;

    auto* header = kit::Box(panel, "Header", Layout::Kind::Horizontal);
    header->layout.spacing = 8;
    header->layout.align = Layout::Align::Center;
    kit::Icon(*header, "Icon", "UI/Tabs/Map", 32);
    auto* title = kit::Term(*header, "Title", "TAB_MAP", FontRole::Large, kit::colors::Gold);
    title->node()->layout.grow = 1;
    auto* close = kit::TermButton(*header, "Close", {}, "UI/Close", "secondary");
    close->node()->layout.width = 44;
    close->node()->layout.height = 44;
    close->AddListener([c = &canvas] {
        c->ChangePanel(CanvasManager::MainPanels::World);
        CanvasManager::Hide(c->WorldLog);
    });
    kit::Term(panel, "Hint", "WORLD_HINT", FontRole::Small, kit::colors::Muted);

    auto* list = kit::Box(panel, "Cards", Layout::Kind::Scroll);
    // The list takes the height left under the header and the hint, and scrolls within it.
    list->layout.grow = 1;
    list->layout.spacing = 10;
    world->parent = list;
    // No cards are made here. The manager gets a function that builds one under a given parent,
    // for use when the map is populated.
    world->WorldLocationPrefab = [c = &canvas](Node& parent) { return BuildCard(parent, c); };
}

// Reads the lock rules and finds their controls; a rule whose control is missing is left out.
std::string LoadLocks(ContentLocker& locker, Node& root) {
    // A rule can end in three ways. A wrong or repeated entry makes the whole load fail, a rule
    // without its navigation button is dropped with a warning, and the rest are collected. The
    // caller gets the fault text, or an empty string when the list was accepted.
    const std::string file = engine::ContentDir::File("content_locks.json").string();
    // Collected apart from the locker, so a fault halfway through the file leaves its current list
    // untouched.
    std::vector<LockItem> rules;
    auto fault = engine::LoadContentFile(file, [&](engine::ContentReader& top) {
        std::set<std::string> screens;
        top.Each("locks", 1, [&](engine::ContentReader& r, std::size_t) {
            r.Fields({"screen", "UnlockLocationLevel", "baseIcon", "baseIconSize", "TextToUnlockKey",
                      "additionalImage", "textToHide"});
            LockItem item;
            const std::string path = r.String("screen");
            item.UnlockLocationLevel = r.IntIn("UnlockLocationLevel", 0, 100000);
            item.baseIcon = r.String("baseIcon");
            item.baseIconSize = r.IntIn("baseIconSize", 0, 100000);
            item.TextToUnlockKey = r.String("TextToUnlockKey");
            // These two fields are optional; when left out they are empty and the lookups below
            // are skipped.
            const std::string additional = r.String("additionalImage", false);
            const std::string hidden = r.String("textToHide", false);
            // Checked before the control is looked up, so a repeated path is a fault even if no
            // such control exists.
            if (!screens.insert(path).second) r.Fail("screen", "repeats \"" + path + "\"");
            Node* control = root.Find(path);
            item.screen = control ? control->Get<engine::Button>() : nullptr;
            // The order of the test matters: a non-null `screen` proves that `control` was found,
            // so the second half can use it.
            if (!item.screen || !control->Get<ButtonManager>()) {
                engine::Log::Warning(r.where() + R"(, field "screen": no navigation button at ")" + path +
                                     "\"; rule left out");
                // Leaves the function for this entry only, and the remaining rules are still read.
                // The optional nodes of a dropped rule are not checked.
                return;
            }
            if (Node* icon = control->Child("Icon")) item.image = icon->Get<engine::Image>();
            if (!additional.empty()) {
                Node* n = root.Find(additional);
                // The code below relies on Fail not returning, since `n` is used right after the
                // null check. Unlike a missing control, a wrong path here rejects the file.
                if (!n) r.Fail("additionalImage", "no node \"" + additional + "\"");
                if (!(item.additionalImage = n->Get<engine::Image>()))
                    r.Fail("additionalImage", "\"" + additional + "\" is no image");
            }
            if (!hidden.empty() && !(item.textToHide = root.Find(hidden)))
                r.Fail("textToHide", "no node \"" + hidden + "\"");
            rules.push_back(std::move(item));
        });
    });
    if (!fault.empty()) return fault;
    // Reached only without a fault, and replaces the earlier rules as a whole instead of adding to
    // them.
    locker.LockList = std::move(rules);
    return {};
}

// A board of the service: its rows, this player's marked.
void ShowLandBoard(const std::vector<online::LeaderboardEntry>& rows, const std::string& own) {
    // Runs as a callback with the rows of a board, so it checks again that a game is running and
    // has a place for popups; if not, the rows are dropped.
    if (!engine::Runtime::HasCurrent()) return;
    Node* popups = engine::Runtime::Current().root().Child("Popups");
    if (!popups) return;
    // At most one board is open: a second request replaces the first instead of stacking on it.
    if (Node* old = popups->Child("LandBoard")) old->Destroy();
    auto* w = kit::Box(*popups, "LandBoard", Layout::Kind::Vertical, "popup");
    w->layout.popup = true;
    w->layout.padding = 20;
    w->layout.spacing = 8;
    w->layout.width = 440;
    kit::AddGroup(*w, true);
    kit::Term(*w, "Title", "LEADERBOARD_LAND_TITLE", FontRole::Title, kit::colors::Gold, TextAlign::Center);
    auto* list = kit::Box(*w, "Rows", Layout::Kind::Vertical);
    list->layout.spacing = 4;
    if (rows.empty())
        kit::Term(*list, "Empty", "LEADERBOARD_LAND_EMPTY", FontRole::Body, kit::colors::Muted,
                  TextAlign::Center);
    // Numbers the row nodes Row0, Row1 and so on, to keep their names distinct. It is separate
    // from the position shown, which comes from the entry.
    int index = 0;
    for (const auto& r : rows) {
        auto* row = kit::Box(*list, "Row" + std::to_string(index++), Layout::Kind::Horizontal, "card");
        row->layout.padding = 8;
        row->layout.spacing = 8;
        const engine::Color color = r.player_id == own ? kit::colors::Gold : kit::colors::Text;
        // A player without a display name gets a term of its own, so the line does not show a gap
        // where the name belongs.
        auto* name = kit::Term(
            *row, "Name", r.display_name.empty() ? "LEADERBOARD_LAND_ROW_UNNAMED" : "LEADERBOARD_LAND_ROW",
            FontRole::Body, color);
        // Positions are counted from 0, so the entry at 0 is shown as 1.
        name->SetParameter("POSITION", std::to_string(r.position + 1));
        name->SetParameter("NAME", r.display_name);
        name->node()->layout.grow = 1;
        // The score is the index of the highest level unlocked; levels are shown counted from 1.
        auto* level =
            kit::Term(*row, "Level", "LEADERBOARD_LAND_LEVEL", FontRole::Number, color, TextAlign::Right);
        // A value of 11 is shown as 12. It is made a whole number first, so the text has no
        // decimals.
        level->SetParameter("LEVEL", std::to_string(static_cast<long long>(r.stat_value) + 1));
    }
    auto* close = kit::TermButton(*w, "Close", "CLOSE", {}, "secondary");
    close->AddListener([w] { w->Destroy(); });
}

// Gives the local services a way to show their best score, then puts the service's boards in their
// place. If the platform runs with any other kind of game services, nothing is changed.
void InstallLeaderboardWindow() {
    // A reference to the platform's own pointer, so the assignment at the end replaces the
    // services for the whole game.
    auto& services = engine::Platform::Instance().gameServices;
    auto local = std::dynamic_pointer_cast<platform::LocalGameServices>(services);
    if (!local) return;
    local->show = [](const std::string&, std::int64_t best) {
        if (!engine::Runtime::HasCurrent()) return;
        auto* popups = engine::Runtime::Current().FindObjectOfType<PopUpManager>();
        if (!popups) return;
        // A negative best stands for no score yet; 0 is a real score and is shown as one.
        if (best < 0)
            popups->ShowUniversalText("LEADERBOARD_LOCAL_EMPTY");
        else
            popups->ShowUniversalPopup("LEADERBOARD_LOCAL_BEST", static_cast<int>(best));
    };
    // On the desktop the platform's boards are the service's; the device's bests stay the fallback.
    auto boards = std::make_shared<PlatformLeaderboards>(local);
    boards->showRows = [](const std::string&, const std::vector<online::LeaderboardEntry>& rows,
                          const std::string& own) { ShowLandBoard(rows, own); };
    services = boards;
}

}  // namespace

// Expects the ExploreManager and the screens to be in the tree already, since it finds them by
// type or path. What is missing is skipped or logged, so the returned fault is empty in each case.
// LoadContentLocks comes after this, because it needs the locker added here.
std::string Build(Node& root, CanvasManager& canvas) {
    Node* systemsRoot = root.Child("Systems");
    // The components go on a new "Progress" node under "Systems", or directly under the root when
    // there is no such node.
    Node& systems = *(systemsRoot ? systemsRoot : &root)->AddChild("Progress");
    auto* explore = root.FindInChildren<ExploreManager>();

    auto* progress = systems.Add<CurrentProgressManager>();
    progress->explore = explore;
    progress->canvas = &canvas;
    // The two managers refer to each other, so the link is set from both sides.
    if (explore) explore->currentProgressManager = progress;
    if (Node* screen = root.Find(kExploreScreen)) {
        // The row is added at the end of the screen, then the named nodes are moved to the end one
        // by one. The result is LevelProgress, WaitingTreasure, Log, ExploreButton; changing the
        // order of the names changes the page.
        BuildLevelRow(*screen, *progress);
        // The row goes under the step bar: what follows it in the screen moves below it.
        for (const char* after : {"WaitingTreasure", "Log", "ExploreButton"})
            if (Node* n = screen->Child(after)) n->SetAsLastSibling();
    } else {
        engine::Log::Warning(std::string("no exploration screen at ") + kExploreScreen +
                             "; level arrows left out");
    }

    BuildWorldMap(systems, canvas, explore);
    // Found even if the map panel was missing, as BuildWorldMap adds it first.
    auto* world = systems.Get<WorldManager>();

    auto* locker = systems.Add<ContentLocker>();
    locker->LockedIconSize = kLockIconSize;
    progress->contentLocker = locker;
    if (auto* n = systems.Find("Treasures")) progress->tresureManager = n->Get<ExploreTresureManager>();

    InstallLeaderboardWindow();
    // Lets other parts of the game trigger these managers without knowing them. The hooks hold
    // plain pointers, so they must be set anew if the components are ever rebuilt.
    auto& hooks = GameHooks::Running();
    hooks.loadCurrentProgress = [progress] { progress->LoadCurrentProgress(); };
    hooks.populateWorldMap = [world] { world->Populate(); };
    hooks.checkContentLocks = [locker] { locker->CheckItems(); };
    hooks.checkTutorial = [progress] { progress->checkTutorial(); };
    return {};
}

// A separate step because the rules name controls across the whole tree: a control built after
// this call would count as missing and lose its lock.
std::string LoadContentLocks(Node& root) {
    auto* locker = root.FindInChildren<ContentLocker>();
    if (!locker) return "the content locks need the progress screen";
    return LoadLocks(*locker, root);
}

}  // namespace ProgressScreen
