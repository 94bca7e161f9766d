// The main scene: top bar, screens, navigation bar, popups and the loading screen.
#include "scene/main_scene.h"

#include "diagnostics/crashlitics.h"
#include "engine/animation.h"
#include "engine/content_dir.h"
#include "engine/content_faults.h"
#include "engine/log.h"
#include "kit/widgets.h"
#include "progression/player_main_reference.h"
#include "scene/ads_builder.h"
#include "scene/artifacts_screen.h"
#include "scene/away_screens.h"
#include "scene/badges.h"
#include "scene/books_screen.h"
#include "scene/cartography_screen.h"
#include "scene/collections_screen.h"
#include "scene/explore_screen.h"
#include "scene/fame_screen.h"
#include "scene/fight_systems.h"
#include "scene/hero_screen.h"
#include "scene/items_screen.h"
#include "scene/missions_screen.h"
#include "scene/online_screens.h"
#include "scene/options_window.h"
#include "scene/popup_window.h"
#include "scene/profile_screen.h"
#include "scene/progress_screen.h"
#include "scene/shop_screen.h"
#include "scene/skills_screen.h"
#include "scene/startup_notice.h"
#include "scene/talents_screen.h"
#include "scene/treasure_screens.h"
#include "scene/tutorial_screen.h"
#include "session/data_loader.h"
#include "session/date.h"
#include "session/quit_game_manager.h"
#include "session/save_load_data.h"
#include "session/scene_start_manager.h"
#include "ui/button_manager.h"
#include "ui/canvas_manager.h"
#include "ui/daily_rewards.h"
#include "ui/game_hooks.h"
#include "ui/player_main_panel.h"
#include "ui/pop_up_manager.h"

namespace MainScene {
namespace {

using engine::FontRole;
using engine::Layout;
using engine::Node;
using engine::TextAlign;

// The reference layout is a 540 x 960 portrait phone screen.
constexpr float kTopBarHeight = 150;
// The two bars have fixed heights inside the vertical MainCanvas, and the Screen box between them
// grows into what is left. On the 960 reference height that is at most 960 - 150 - 84 = 726 units,
// so raising either height takes the same amount away from the screens.
constexpr float kNavBarHeight = 84;

// A screen group inside the screen area, hidden or shown.
engine::Group* ScreenGroup(Node& screen, const std::string& name, bool visible) {
    // The start state is given to the group and not set with Hide on the box, so later code should
    // switch the screen through the returned group. Callers reach the box itself again through the
    // group's node().
    auto* n = kit::Box(screen, name, Layout::Kind::Vertical, "panel");
    n->layout.padding = 12;
    n->layout.spacing = 10;
    return kit::AddGroup(*n, visible);
}

// A card that names a screen still to come: its picture, title and a "coming soon" line.
Node* ComingSoon(Node& parent, const std::string& titleTerm, const std::string& picture) {
    // The fixed name "ComingSoon" is a lookup key: the online screens search their canvases for a
    // child of this name and destroy it before they add their own content. Renamed here alone, the
    // card would stay above the finished screen.
    auto* card = kit::Box(parent, "ComingSoon", Layout::Kind::Vertical, "card");
    card->layout.padding = 18;
    card->layout.spacing = 10;
    card->layout.align = Layout::Align::Center;
    kit::Icon(*card, "Icon", picture, 72);
    kit::Term(*card, "Title", titleTerm, FontRole::Title, kit::colors::Gold, TextAlign::Center);
    kit::Term(*card, "Text", "COMING_SOON", FontRole::Body, kit::colors::Muted, TextAlign::Center);
    return card;
}

// Builds the bar's widgets and stores their pointers in the PlayerMainPanel on the bar's own node.
// Most value texts start empty and are reached later through those pointers. The panel goes out
// through panelOut because Build needs it twice: its node for the CanvasManager and the component
// for the start manager.
void BuildTopBar(Node& canvas, PlayerMainPanel*& panelOut) {
    auto* bar = kit::Box(canvas, "TopBar", Layout::Kind::Vertical, "topbar");
    bar->layout.height = kTopBarHeight;
    bar->layout.padding = 10;
    bar->layout.spacing = 6;
    auto* panel = bar->Add<PlayerMainPanel>();
    panelOut = panel;

    auto* row = kit::Box(*bar, "Row", Layout::Kind::Horizontal);
    row->layout.spacing = 10;
    row->layout.align = Layout::Align::Center;
    // The portrait starts without a picture name. Its frame comes from the "portrait" style, set
    // on the icon's node, so it does not depend on which picture is put in later.
    panel->Portrait = kit::Icon(*row, "Portrait", {}, 60);
    panel->Portrait->node()->layout.style = "portrait";

    auto* who = kit::Box(*row, "Who", Layout::Kind::Vertical);
    who->layout.grow = 1;
    panel->PlayerNameLabel = kit::Text(*who, "Name", "", FontRole::Title, kit::colors::Text);
    auto* lvl = kit::Box(*who, "Level", Layout::Kind::Horizontal);
    lvl->layout.spacing = 4;
    kit::Icon(*lvl, "Icon", "UI/Stats/Level", 18);
    kit::Term(*lvl, "Caption", "LEVEL_SHORT", FontRole::Small, kit::colors::Muted);
    panel->PlayerLevelLabel = kit::Text(*lvl, "Value", "", FontRole::Number, kit::colors::Text);
    // The box is kept in the panel, not just its icon, so that badge and arrow appear and vanish
    // together. It starts hidden and has to be shown through this pointer.
    panel->LevelUpIndicator = kit::Box(*lvl, "LevelUpIndicator", Layout::Kind::Horizontal, "badge");
    kit::Icon(*panel->LevelUpIndicator, "Icon", "UI/LevelUp", 18);
    panel->LevelUpIndicator->Hide();

    // An empty term gives a button with an icon and no caption, which is why a fixed 48 x 48 is
    // enough. No listener is added here: the click is left to the ButtonManager. It accepts values
    // of two enums, a SubPanels value for this button and a MainPanels value for the options
    // button below.
    auto* gift = kit::TermButton(*row, "DailyReward", {}, "UI/Daily", "secondary");
    gift->node()->layout.width = 48;
    gift->node()->layout.height = 48;
    gift->node()->Add<ButtonManager>(CanvasManager::SubPanels::DailyRewards);

    auto* gear = kit::TermButton(*row, "Options", {}, "UI/Options", "secondary");
    gear->node()->layout.width = 48;
    gear->node()->layout.height = 48;
    gear->node()->Add<ButtonManager>(CanvasManager::MainPanels::Options);

    auto* money = kit::Box(*row, "Money", Layout::Kind::Vertical);
    money->layout.spacing = 4;
    // A fixed width keeps the money column from changing size with the amounts. The "Who" column
    // has grow 1 and takes what remains of the row, so a wider column here would narrow the player
    // name.
    money->layout.width = 130;
    auto* gold = kit::Box(*money, "Gold", Layout::Kind::Horizontal, "chip");
    gold->layout.spacing = 6;
    kit::Icon(*gold, "Icon", "UI/Currency/Gold", 22);
    panel->PlayerGoldLabel = kit::Text(*gold, "Value", "", FontRole::Number, kit::colors::Gold);
    auto* silver = kit::Box(*money, "Silver", Layout::Kind::Horizontal, "chip");
    silver->layout.spacing = 6;
    kit::Icon(*silver, "Icon", "UI/Currency/Silver", 22);
    panel->PlayerSilverLabel = kit::Text(*silver, "Value", "", FontRole::Number, kit::colors::Silver);

    // Health bar with its label on top.
    auto* health = kit::Box(*bar, "Health", Layout::Kind::Horizontal);
    health->layout.spacing = 6;
    health->layout.align = Layout::Align::Center;
    kit::Icon(*health, "Icon", "UI/Stats/Health", 20);
    panel->PlayerHealthBar = kit::Bar(*health, "Bar", kit::colors::Health, 16);
    // The growth is set on the parent of the returned bar's node, because that outer node is what
    // the row sizes. The mission cards treat their progress bar the same way when they hide it.
    panel->PlayerHealthBar->node()->parent()->layout.grow = 1;
    panel->PlayerHealthLabel = kit::Text(*health, "Value", "", FontRole::Small, kit::colors::Text);
    // As wide as the hero-level label below, so both bars end at the same place; a late-game
    // "1.196k / 1.229k" shrinks a little instead of breaking onto a second line.
    panel->PlayerHealthLabel->node()->layout.width = 110;
    panel->PlayerHealthLabel->wrap = false;

    auto* exp = kit::Box(*bar, "Exp", Layout::Kind::Horizontal);
    exp->layout.spacing = 6;
    kit::Icon(*exp, "Icon", "UI/Currency/Experience", 20);
    panel->PlayerExperienceLabel =
        kit::Term(*exp, "Value", "EXP_LABEL", FontRole::Number, kit::colors::Experience);

    auto* hero = kit::Box(*bar, "HeroLevel", Layout::Kind::Horizontal);
    hero->layout.spacing = 6;
    hero->layout.align = Layout::Align::Center;
    kit::Icon(*hero, "Icon", "UI/Stats/HeroLevel", 20);
    panel->PlayerCurrentLevelExperianceBar = kit::Bar(*hero, "Bar", kit::colors::HeroLevel, 12);
    panel->PlayerCurrentLevelExperianceBar->node()->parent()->layout.grow = 1;
    panel->PlayerCurrentLevelExperienceLabel =
        kit::Text(*hero, "Value", "", FontRole::Small, kit::colors::Muted);
    // Keep this equal to the width of the health label. Both rows have a 20 unit icon and a
    // spacing of 6, so equal label widths leave both bars the same room.
    panel->PlayerCurrentLevelExperienceLabel->node()->layout.width = 110;
}

// The one screen group that starts visible, so the game opens on it. The exploration part grows
// while the skills drawer below keeps a fixed height of 270. ExploreCanvas is stored as a plain
// node and stays empty here; ExploreScreen::Build receives it later and needs it to exist by then.
void BuildWorldCanvas(Node& screen, CanvasManager& canvas) {
    canvas.WorldCanvas = ScreenGroup(screen, "WorldCanvas", true);
    Node& world = *canvas.WorldCanvas->node();

    auto* explore = kit::Box(world, "ExploreCanvas", Layout::Kind::Vertical);
    explore->layout.grow = 1;
    explore->layout.spacing = 8;
    canvas.ExploreCanvas = explore;

    // The skills drawer below the exploration: four tabs over four groups.
    auto* drawer = kit::Box(world, "SkillDrawer", Layout::Kind::Vertical, "card");
    drawer->layout.height = 270;
    drawer->layout.padding = 8;
    drawer->layout.spacing = 8;
    auto* tabs = kit::Box(*drawer, "Tabs", Layout::Kind::Horizontal, "tabs");
    tabs->layout.spacing = 6;
    // The overlay puts the four pages in the same place, so the tabs work only as long as one page
    // at a time is visible.
    auto* pages = kit::Box(*drawer, "Pages", Layout::Kind::Overlay);
    pages->layout.grow = 1;
    // One row describes a whole tab: the name shared by button and page, the caption, the icon,
    // the value for the ButtonManager and the CanvasManager member that receives the page's group.
    // For example, the "Books" row makes Tabs/Books and Pages/Books and stores the hidden page
    // group in canvas.Books. A new tab needs a row here and a member to point to.
    const struct {
        const char* name;
        const char* term;
        const char* picture;
        CanvasManager::SubPanels sub;
        engine::Group* CanvasManager::*slot;
    } pagesList[] = {
        {"MainSkills", "TAB_SKILLS", "UI/Tabs/Skills", CanvasManager::SubPanels::MainSkills,
         &CanvasManager::MainSkills},
        {"SpecialSkills", "TAB_SPECIAL", "UI/Tabs/Special", CanvasManager::SubPanels::SpecialSkills,
         &CanvasManager::SpecialSkills},
        {"Books", "TAB_BOOKS", "UI/Tabs/Books", CanvasManager::SubPanels::Books, &CanvasManager::Books},
        {"Fame", "TAB_FAME", "UI/Tabs/Fame", CanvasManager::SubPanels::Fame, &CanvasManager::Fame},
    };
    // True for the first row alone, so the page that starts visible is chosen by the order of the
    // table. Moving another row to the top would open the drawer on that page.
    bool first = true;
    for (const auto& p : pagesList) {
        auto* b = kit::TermButton(*tabs, p.name, p.term, p.picture, "tab");
        b->node()->layout.grow = 1;
        b->node()->Add<ButtonManager>(p.sub);
        auto* page = kit::Box(*pages, p.name, Layout::Kind::Vertical);
        // The slot is a pointer to member, so this line assigns a different CanvasManager field on
        // each pass.
        canvas.*(p.slot) = kit::AddGroup(*page, first);
        // Only Books and Fame get the placeholder card. The two skill pages are left empty here,
        // so that their content does not have to share the page with one.
        if (p.sub != CanvasManager::SubPanels::MainSkills && p.sub != CanvasManager::SubPanels::SpecialSkills)
            ComingSoon(*page, p.term, p.picture);
        first = false;
    }
}

// Builds five tabs over pages that share one place, plus two further pages without a tab. Most of
// the pages are stored as plain nodes that are shown and hidden, while Orb is stored as a group,
// so the two kinds must be switched in different ways.
void BuildHeroCanvas(Node& screen, CanvasManager& canvas) {
    canvas.HeroCanvas = ScreenGroup(screen, "HeroCanvas", false);
    Node& hero = *canvas.HeroCanvas->node();
    auto* tabs = kit::Box(hero, "Tabs", Layout::Kind::Horizontal, "tabs");
    tabs->layout.spacing = 6;
    // The names become node names under Tabs and Pages and are looked up again after the loop.
    // They do not always match the enum value beside them: "HeroEquipment" goes with
    // SubPanels::Equipment and "HeroSkills" with SubPanels::Skills.
    const struct {
        const char* name;
        const char* term;
        const char* picture;
        CanvasManager::SubPanels sub;
    } tabList[] = {
        {"HeroMain", "TAB_HERO", "UI/Tabs/Hero", CanvasManager::SubPanels::HeroMain},
        {"HeroStats", "TAB_STATS", "UI/Tabs/Stats", CanvasManager::SubPanels::HeroStats},
        {"HeroEquipment", "TAB_EQUIPMENT", "UI/Tabs/Equipment", CanvasManager::SubPanels::Equipment},
        {"HeroSkills", "TAB_TALENTS", "UI/Tabs/Talents", CanvasManager::SubPanels::Skills},
        {"Orb", "TAB_ORB", "UI/Tabs/Orb", CanvasManager::SubPanels::Orb},
    };
    // Created after the tabs box so that it stands below it in the vertical canvas, and before the
    // loop because each pass adds a button to one box and a page to the other.
    auto* pages = kit::Box(hero, "Pages", Layout::Kind::Overlay);
    pages->layout.grow = 1;
    for (const auto& t : tabList) {
        auto* b = kit::TermButton(*tabs, t.name, t.term, t.picture, "tab");
        b->node()->layout.grow = 1;
        // Five captions side by side: the icon goes above its caption, so Polish words fit whole.
        b->node()->layout.kind = Layout::Kind::Vertical;
        b->node()->layout.spacing = 2;
        b->node()->layout.padding = 6;
        b->node()->Add<ButtonManager>(t.sub);
        auto* page = kit::Box(*pages, t.name, Layout::Kind::Vertical);
        // The hero main page stays shown under the statistics page, so the others cover it whole.
        if (t.sub != CanvasManager::SubPanels::HeroMain) page->layout.background = kit::colors::Background;
        // HeroSkills and Orb are the two pages that pass this test and receive the placeholder.
        if (t.sub != CanvasManager::SubPanels::HeroMain && t.sub != CanvasManager::SubPanels::HeroStats &&
            t.sub != CanvasManager::SubPanels::Equipment)
            ComingSoon(*page, t.term, t.picture);
        // Each page starts hidden, HeroMain too, so opening the hero screen has to show one. Orb
        // is turned back on after the loop.
        page->Hide();
    }
    // These lookups depend on the names in the table above. A changed name would leave a null
    // pointer here, and for Orb it would be dereferenced at once.
    canvas.HeroMain = pages->Child("HeroMain");
    canvas.HeroStats = pages->Child("HeroStats");
    canvas.HeroEquipment = pages->Child("HeroEquipment");
    canvas.HeroSkills = pages->Child("HeroSkills");
    // Orb is switched through its group, which starts invisible, so its node has to stay active.
    // The loop has just hidden that node, hence the Show that follows; without it, making the
    // group visible would not bring the page back.
    canvas.Orb = kit::AddGroup(*pages->Child("Orb"), false);
    pages->Child("Orb")->Show();
    // Inventory and collections inside the hero screen are reached through the inventory tab.
    canvas.HeroInventory = kit::Box(*pages, "HeroInventory");
    canvas.HeroInventory->Hide();
    canvas.HeroCollections = kit::Box(*pages, "HeroCollections");
    canvas.HeroCollections->Hide();
}

void BuildOtherCanvases(Node& screen, CanvasManager& canvas) {
    // The group stays empty here. Build hands its node to MissionsScreen::Build, so it has to be
    // stored before that call.
    canvas.MissionsCanvas = ScreenGroup(screen, "MissionsCanvas", false);

    canvas.Inventory = ScreenGroup(screen, "Inventory", false);
    // The inventory and the collections take turns in the same place.
    canvas.Inventory->node()->layout.kind = Layout::Kind::Overlay;
    // Two groups share the overlay and both grow to fill it. The items start visible and the
    // collections hidden inside an Inventory group that is itself hidden, so opening the inventory
    // shows the items first. Code that shows one of the two must hide the other.
    auto* inv = kit::Box(*canvas.Inventory->node(), "InventoryGroup");
    inv->layout.grow = 1;
    canvas.InventoryGroup = kit::AddGroup(*inv, true);
    auto* col = kit::Box(*canvas.Inventory->node(), "Collections");
    col->layout.grow = 1;
    canvas.Collections = kit::AddGroup(*col, false);

    canvas.Shop = ScreenGroup(screen, "Shop", false);

    // This canvas and the next two get a placeholder so that they are not blank before their own
    // content exists. The online screens remove the cards from LogCanvas and FameCanvas when they
    // build the ranking and the guild there.
    canvas.LogCanvas = ScreenGroup(screen, "LogCanvas", false);
    ComingSoon(*canvas.LogCanvas->node(), "TAB_LEADERBOARD", "UI/Tabs/Leaderboard");
    canvas.FameCanvas = ScreenGroup(screen, "FameCanvas", false);
    ComingSoon(*canvas.FameCanvas->node(), "TAB_FAMOUS", "UI/Tabs/Fame");
    canvas.WorldLog = ScreenGroup(screen, "WorldLog", false);
    ComingSoon(*canvas.WorldLog->node(), "TAB_MAP", "UI/Tabs/Map");
}

// Must run after the Screen box has been added, because MainCanvas stacks its children in order
// and this bar belongs at the bottom.
void BuildNavBar(Node& canvas) {
    auto* nav = kit::Box(canvas, "NavBar", Layout::Kind::Horizontal, "navbar");
    nav->layout.height = kNavBarHeight;
    nav->layout.padding = 6;
    nav->layout.spacing = 4;
    // The names are part of the node paths: Build looks up "NavBar/Missions" to hook the missions
    // screen to its button. LogCanvas, FameCanvas and WorldLog have no button in this bar; the
    // first two are reached from buttons on the map's header.
    const struct {
        const char* name;
        const char* term;
        const char* picture;
        CanvasManager::MainPanels panel;
    } items[] = {
        {"Explore", "NAV_EXPLORE", "UI/Tabs/Explore", CanvasManager::MainPanels::World},
        {"Hero", "NAV_HERO", "UI/Tabs/Hero", CanvasManager::MainPanels::Hero},
        {"Inventory", "NAV_INVENTORY", "UI/Tabs/Inventory", CanvasManager::MainPanels::Inventory},
        {"Missions", "NAV_MISSIONS", "UI/Tabs/Missions", CanvasManager::MainPanels::Mission},
        {"Shop", "NAV_SHOP", "UI/Tabs/Shop", CanvasManager::MainPanels::Shop},
    };
    // Each button grows by the same weight, so the five share the width of the bar. The icon
    // stands above the caption, which leaves the whole button width to the words.
    for (const auto& it : items) {
        auto* b = kit::TermButton(*nav, it.name, it.term, it.picture, "navbutton");
        b->node()->layout.kind = Layout::Kind::Vertical;
        b->node()->layout.grow = 1;
        b->node()->Add<ButtonManager>(it.panel);
    }
}

// Does not run during Build. It is handed to SaveLoadData as a callback, and the caller of that
// callback picks the parent. The opaque background hides the scene behind it while loading goes
// on.
Node* BuildLoadingScreen(Node& parent) {
    auto* screen = kit::Box(parent, "LoadingScreen", Layout::Kind::Vertical, "loading");
    screen->layout.popup = true;
    screen->layout.align = Layout::Align::Center;
    screen->layout.justify = Layout::Align::Center;
    screen->layout.spacing = 16;
    screen->layout.background = kit::colors::Background;
    kit::AddGroup(*screen, true);
    auto* anim = screen->Add<engine::Animation>();
    // The clip is only registered under its name here. Whoever ends the loading has to play
    // "FadeOut" by exactly this name.
    anim->AddClip("FadeOut", 1.0);
    kit::Icon(*screen, "Logo", "UI/Logo", 120);
    kit::Term(*screen, "Title", "GAME_TITLE", FontRole::Large, kit::colors::Gold, TextAlign::Center);
    kit::Term(*screen, "Loading", "LOADING", FontRole::Body, kit::colors::Muted, TextAlign::Center);
    // Added last, when the group, the animation with its clip and the widgets are already in
    // place, so the loader never sits on a half-built screen.
    screen->Add<DataLoader>();
    return screen;
}

}  // namespace

// Works in stages: the system components, the empty canvases, the builders that fill them, the
// popups, and finally the references of the start manager. The order matters because later steps
// dereference pointers that earlier ones stored in the CanvasManager.
void Build(Node& root) {
    auto* systems = root.AddChild("Systems");
    // The save and start components are kept in locals because several components further down
    // receive pointers to them.
    auto* save = systems->Add<SaveLoadData>();
    auto* start = systems->Add<SceneStartManager>();
    AdsBuilder::Build(*systems);
    auto* canvas = systems->Add<CanvasManager>();
    auto* reference = systems->Add<PlayerMainReference>();
    // Load returns an error text, and an empty one means success. A fault is reported and the
    // build goes on, so one bad content file does not stop the whole scene. The other checks of
    // err below follow the same rule.
    if (auto err = reference->portraitDatabase.Load(engine::ContentDir::File("portraits.json").string());
        !err.empty())
        engine::ContentFaults::Report(err);

    auto* main = kit::Box(root, "MainCanvas", Layout::Kind::Vertical, "background");
    main->layout.background = kit::colors::Background;
    PlayerMainPanel* panel = nullptr;
    // The pointer is null until BuildTopBar sets it, so the next line may dereference it only
    // after this call.
    BuildTopBar(*main, panel);
    canvas->PlayerMainPanel = panel->node();

    // An overlay, so that the main screens share the area between the two bars.
    auto* screen = kit::Box(*main, "Screen", Layout::Kind::Overlay);
    screen->layout.grow = 1;
    // These three calls create the canvases that the screen builders below fill. MissionsCanvas
    // and ExploreCanvas are dereferenced there without a null check, so none of the three may move
    // further down.
    BuildWorldCanvas(*screen, *canvas);
    BuildHeroCanvas(*screen, *canvas);
    BuildOtherCanvases(*screen, *canvas);
    BuildNavBar(*main);
    if (auto err = FightSystems::Build(root); !err.empty()) engine::ContentFaults::Report(err);
    // Find needs the finished navigation bar, and its result is dereferenced directly. The button
    // gets a second duty there besides opening the screen.
    MissionsScreen::Build(*canvas->MissionsCanvas->node(), *main->Find("NavBar/Missions"));
    ExploreScreen::Build(*canvas->ExploreCanvas, *systems);
    HeroScreen::Build(root, *canvas);
    if (auto err = SkillsScreen::Build(root, *canvas); !err.empty()) engine::ContentFaults::Report(err);
    if (auto err = BooksScreen::Build(root, *canvas); !err.empty()) engine::ContentFaults::Report(err);

    // A sibling of MainCanvas under the root and not a child of it, so popups are not squeezed
    // into its vertical layout and can lie over both bars.
    auto* popups = kit::Box(root, "Popups", Layout::Kind::Overlay);
    // Windows take the size of their content, in the middle of the screen.
    popups->layout.align = Layout::Align::Center;
    popups->layout.justify = Layout::Align::Center;
    ItemsScreen::Build(root, *canvas);
    TreasureScreens::Build(root);
    auto* popUpManager = systems->Add<PopUpManager>();
    popUpManager->parent = popups;
    // The component owns the reward database. The popup template below holds a pointer into it, so
    // this component must live as long as popups can open.
    auto* daily = systems->Add<DailyRewards>();
    if (auto err = daily->database.Load(engine::ContentDir::File("daily_rewards.json").string());
        !err.empty())
        engine::ContentFaults::Report(err);
    // Runs each time a popup is wanted, not now. It passes the address of the database, so a popup
    // reads what the database holds at that moment.
    popUpManager->UniversalPopupTemplate = [daily](Node& parent) {
        return PopupWindow::Build(parent, &daily->database);
    };
    // Lets code that knows only GameHooks open the daily reward. The captured pointer stays valid
    // as long as the Systems node keeps its PopUpManager.
    GameHooks::Running().showDailyReward = [popUpManager] { popUpManager->ShowDailyReward(); };
    auto* quit = systems->Add<QuitGameManager>();
    quit->saveLoadData = save;
    quit->sceneStartManager = start;
    systems->Add<Date>();
    // The callback ignores the parent it is offered and builds under Popups, so the welcome-back
    // window is centred like the other windows.
    start->WelcomeBackCanvas = [popups](Node&) { return AwayScreens::BuildWelcomeBack(*popups); };
    OptionsWindow::Install(root, *systems, *popups, *canvas);
    systems->Add<CrashliticsInit>();
    // The notice needs both the save and the popup manager, so it can be wired only after the
    // latter exists.
    auto* notice = systems->Add<StartupNotice>();
    notice->saveLoadData = save;
    notice->popUpManager = popUpManager;

    if (auto err = ProgressScreen::Build(root, *canvas); !err.empty()) engine::ContentFaults::Report(err);
    if (auto err = CollectionsScreen::Build(root, *canvas); !err.empty()) engine::ContentFaults::Report(err);
    if (auto err = ArtifactsScreen::Build(root, *canvas); !err.empty()) engine::ContentFaults::Report(err);
    if (auto err = ShopScreen::Build(root, *canvas); !err.empty()) engine::ContentFaults::Report(err);
    // This builder looks up Systems by name, takes the portraits from the PlayerMainReference
    // added above, and stops with an error text if LogCanvas or FameCanvas is missing.
    if (auto err = OnlineScreens::Build(root, *canvas); !err.empty()) engine::ContentFaults::Report(err);
    if (auto err = CartographyScreen::Build(root, *canvas); !err.empty()) engine::ContentFaults::Report(err);
    if (auto err = TalentsScreen::Build(root, *canvas); !err.empty()) engine::ContentFaults::Report(err);
    if (auto err = FameScreen::Build(root, *canvas); !err.empty()) engine::ContentFaults::Report(err);
    // Works on the root alone, so it comes after the screens under that root have been built.
    if (auto err = ProgressScreen::LoadContentLocks(root); !err.empty()) engine::ContentFaults::Report(err);
    Badges::Install(root, *systems);

    save->LoadingScreen = [](Node& parent) { return BuildLoadingScreen(parent); };
    TutorialScreen::Build(root);
    // Uses the database inside the reference component, the same one that the ranking rows read,
    // so a portrait index means the same picture in both places.
    start->CreatePlayerCanvas = [reference](Node& parent) {
        return ProfileScreen::Build(parent, reference->portraitDatabase);
    };
    // The start manager's wiring ends here, after its two canvas callbacks were set above. It must
    // not begin its sequence before these pointers are in place.
    start->saveLoadData = save;
    start->playerMainPanel = panel;
    start->playerMainReference = reference;
}

}  // namespace MainScene
