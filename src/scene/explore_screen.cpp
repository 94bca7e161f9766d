// The exploration screen and its log entry templates.
#include "scene/explore_screen.h"

#include <memory>

#include "engine/content_dir.h"
#include "engine/content_faults.h"
#include "engine/log.h"
#include "engine/slider.h"
#include "exploration/ad_tresure_template.h"
#include "exploration/explore_log.h"
#include "exploration/explore_manager.h"
#include "exploration/story_template_parent.h"
#include "exploration/trap_template_parent.h"
#include "kit/widgets.h"
#include "ui/game_hooks.h"

namespace ExploreScreen {
namespace {

using engine::FontRole;
using engine::Layout;
using engine::Node;
using engine::TextAlign;

// Shared by the three entry builders, so that the text of neighbouring log entries starts at the
// same offset.
constexpr float kEntryIcon = 34;

// What one entry kind shows besides its story.
struct EntryLook {
    // The looks below are filled by position, so the order of these fields matters.
    // {"UI/Explore/Drop", nullptr, true, true} means an item picture and a reward line, with
    // search and portrait left at false.
    const char* icon;       // picture of the kind (the striker's portrait in fights)
    const char* story;      // fixed story term, or null when the code sets it
    bool item = false;      // a found item's picture
    bool reward = true;     // an experience label
    bool search = false;    // a search mark
    bool portrait = false;  // the icon is the fight portrait
};

// The entry is built hidden and shown once wired, so its components see their widgets when
// they are enabled.
Node* EntryRow(Node& parent) {
    // Comes back hidden, and a builder that uses it has to call Show on the row itself; one that
    // forgets leaves an invisible entry in the log.
    auto* row = kit::Box(parent, "Entry", Layout::Kind::Horizontal, "log-entry");
    row->Hide();
    row->layout.padding = 7;
    row->layout.spacing = 8;
    row->layout.align = Layout::Align::Center;
    return row;
}

// Builds the kinds that differ only in their look. StoryText and ItemPreviewPrefab are set for
// every look, while PortraitImage, RewardText, SearchIcon and SearchButton are set only when their
// flag asks for them, so code that handles a StoryTemplateParent must expect those to be unset.
Node* StoryEntry(Node& parent, ExploreLog* log, const EntryLook& look) {
    Node* row = EntryRow(parent);
    auto* st = row->Add<StoryTemplateParent>();
    st->log = log;
    auto* icon = kit::Icon(*row, "Icon", look.icon, kEntryIcon);
    if (look.portrait) {
        icon->node()->layout.style = "portrait";
        st->PortraitImage = icon;
    }
    st->ItemPreviewPrefab = kit::Icon(*row, "Item", {}, 30);
    st->ItemPreviewPrefab->node()->layout.style = "slot";
    // The picture is created for every kind and merely hidden where the look has no item, so the
    // pointer stays usable.
    if (!look.item) st->ItemPreviewPrefab->node()->Hide();

    auto* body = kit::Box(*row, "Body", Layout::Kind::Vertical);
    body->layout.grow = 1;
    body->layout.spacing = 2;
    st->StoryText = kit::Text(*body, "Story", "", FontRole::Body, kit::colors::Text);
    // With a fixed term the line is complete here. Without one it stays blank until other code
    // writes the story into StoryText.
    if (look.story) st->StoryText->SetTerm(look.story);
    if (look.reward)
        st->RewardText = kit::Text(*body, "Reward", "", FontRole::Small, kit::colors::Experience);

    if (look.search) {
        st->SearchIcon = kit::Icon(*row, "Search", "UI/Explore/Search", 24);
        // The button is added to the icon's own node, so the magnifier picture itself is the click
        // target.
        st->SearchButton = st->SearchIcon->node()->Add<engine::Button>();
        st->SearchButton->AddListener([st] { st->TakeAction(); });
    }
    row->Show();
    return row;
}

// itemTreasure picks the title term and the method behind the open button together. The icon is a
// separate argument, so the caller has to pass one that matches the flag.
Node* TreasureEntry(Node& parent, ExploreLog* log, ExploreManager* explore, const char* icon,
                    bool itemTreasure) {
    Node* row = EntryRow(parent);
    kit::Icon(*row, "Icon", icon, kEntryIcon);
    auto* body = kit::Box(*row, "Body", Layout::Kind::Vertical);
    body->layout.grow = 1;
    body->layout.spacing = 2;
    auto* title =
        kit::Term(*body, "Title", itemTreasure ? "EXPLORE_ITEM_TREASURE_TITLE" : "EXPLORE_AD_TREASURE_TITLE",
                  FontRole::Small, kit::colors::Gold);
    // Starts blank; the text is supplied later through chest->Desc.
    auto* desc = kit::Text(*body, "Desc", "", FontRole::Body, kit::colors::Text);
    auto* open = kit::TermButton(*row, "Open", "EXPLORE_OPEN", {}, "secondary");
    open->node()->layout.width = 92;
    // Added while the row is hidden, so the labels, the button and both managers are assigned
    // before Show enables the component.
    auto* chest = row->Add<AdTresureTemplate>();
    chest->lblTitle = title;
    chest->Desc = desc;
    chest->btnOpen = open;
    chest->manager = explore;
    chest->log = log;
    if (itemTreasure)
        open->AddListener([chest] { chest->OpenItemTresure(); });
    else
        open->AddListener([chest] { chest->OpenTresure(); });
    row->Show();
    return row;
}

// A trap has its own component instead of a StoryTemplateParent: a progress bar under a fixed
// text, and a number at the right. Code that searches an entry for story parts finds none here.
Node* TrapEntry(Node& parent, ExploreLog* log) {
    Node* row = EntryRow(parent);
    kit::Icon(*row, "Icon", "UI/Explore/Trap", kEntryIcon);
    auto* body = kit::Box(*row, "Body", Layout::Kind::Vertical);
    body->layout.grow = 1;
    body->layout.spacing = 4;
    auto* trap = row->Add<TrapTemplateParent>();
    trap->log = log;
    kit::Term(*body, "Text", "EXPLORE_TRAP", FontRole::Body, kit::colors::Text);
    trap->ProgressBar = kit::Bar(*body, "Bar", kit::colors::Bad, 8);
    trap->Reward = kit::Text(*row, "Reward", "", FontRole::Number, kit::colors::Bad, TextAlign::Right);
    // The fixed width reserves the column while the number is still blank, so the body does not
    // shrink when it appears.
    trap->Reward->node()->layout.width = 64;
    row->Show();
    return row;
}

// Wraps a look into a template that builds a new entry on each call. The look is captured by value
// because the callers pass temporaries; its char pointers stay valid because they point at string
// literals.
engine::Template Story(ExploreLog* log, EntryLook look) {
    return [log, look](Node& parent) { return StoryEntry(parent, log, look); };
}

}  // namespace

// Sets how each kind of entry is built; nothing is created until a template is called. The
// closures keep plain pointers to the log and the explore manager, so both have to outlive the
// templates.
void InstallLogTemplates(ExploreLog& log, ExploreManager* explore) {
    ExploreLog* l = &log;
    log.StepTemplate = Story(l, {"UI/Explore/Step", nullptr, false, true, true});
    log.StepWithCrapLootTemplate = Story(l, {"UI/Explore/Find", nullptr, true, true, true});
    log.HealTemplate = Story(l, {"UI/Explore/Rest", "EXPLORE_REST", false, true});
    // The fifth value is the search mark and the sixth the portrait, hence the explicit false
    // before the last true: the icon of a fight is handed over as PortraitImage and can be
    // replaced.
    log.FightTemplate = Story(l, {"UI/Explore/Fight", nullptr, false, true, false, true});
    log.FightDropTemplate = Story(l, {"UI/Explore/Drop", nullptr, true, true});
    // The second false drops the reward line, which a look would otherwise have by default; the
    // next two kinds do the same.
    log.PlayerDeathTemplate = Story(l, {"UI/Explore/Death", "EXPLORE_DEATH", false, false});
    log.FinishMissionTemplate = Story(l, {"UI/Tabs/Missions", "EXPLORE_MISSION_FINISHED", false, false});
    log.HeroLevelUpTemplate = Story(l, {"UI/LevelUp", "EXPLORE_HERO_LEVEL_UP", false, false});
    log.ItemTresureTemplate = [l, explore](Node& parent) {
        return TreasureEntry(parent, l, explore, "UI/Explore/ItemTresure", true);
    };
    log.AdTresureTemplate = [l, explore](Node& parent) {
        return TreasureEntry(parent, l, explore, "UI/Explore/AdTresure", false);
    };
    log.TrapTemplate = [l](Node& parent) { return TrapEntry(parent, l); };
    log.HintTemplate = [l](Node& parent) {
        // StoryEntry returns the row and not the component, so the story is looked up again to
        // recolour it. The gold is applied after the row is shown, and sets hints apart from
        // ordinary story lines.
        Node* row = StoryEntry(parent, l, {"UI/Explore/Hint", nullptr, false, false});
        if (auto* story = row->FindInChildren<StoryTemplateParent>(); story && story->StoryText)
            story->StoryText->color = kit::colors::Gold;
        return row;
    };
}

// Order matters here: the content is loaded and the first location chosen before the header is
// built, because the header reads its name from CurrentData. The hooks come last, when the widgets
// they depend on exist.
ExploreManager* Build(Node& canvas, Node& systems) {
    Node* exploration = systems.AddChild("Exploration");
    auto* explore = exploration->Add<ExploreManager>();
    auto* storyLog = exploration->Add<ExploreLog>();
    explore->exploreLog = storyLog;

    auto database = std::make_shared<LocationDatabase>();
    // A fault is reported and the build goes on, so the screen exists even with no locations
    // loaded.
    if (auto err = database->Load(engine::ContentDir::File("locations.json").string()); !err.empty())
        engine::ContentFaults::Report(err);
    // content shares ownership and keeps the database alive after this function returns;
    // locationDatabase is a plain pointer to the same object. Replacing one without the other
    // would leave them out of step.
    explore->content = database;
    explore->locationDatabase = database.get();
    // Both lists are checked because front() on an empty vector is undefined. With no mission, or
    // a first mission without levels, no travel takes place.
    if (!database->Missions.empty() && !database->Missions.front().ExloperDevelData.empty()) {
        const LocationData& first = database->Missions.front();
        explore->TravelTo(first, first.ExloperDevelData.front());
    }

    auto* screen = kit::Box(canvas, "ExploreScreen", Layout::Kind::Vertical, "card");
    screen->layout.grow = 1;
    screen->layout.padding = 10;
    screen->layout.spacing = 8;

    auto* header = kit::Box(*screen, "Header", Layout::Kind::Horizontal);
    header->layout.spacing = 8;
    header->layout.align = Layout::Align::Center;
    kit::Icon(*header, "Icon", "UI/Explore/Location", 28);
    // CurrentData may be null when no location was chosen above; the label is then created without
    // a term.
    explore->LocationNameLabel = kit::Term(
        *header, "LevelName", explore->CurrentData() ? explore->CurrentData()->ExploreLevelName : "",
        FontRole::Title, kit::colors::Gold);
    explore->LocationNameLabel->node()->layout.grow = 1;
    auto* clock = kit::Box(*header, "Countdown", Layout::Kind::Horizontal, "chip");
    clock->layout.spacing = 4;
    clock->layout.width = 86;
    kit::Icon(*clock, "Icon", "UI/Explore/Clock", 18);
    explore->CurrentTimeLabel =
        kit::Text(*clock, "Value", "", FontRole::Number, kit::colors::Text, TextAlign::Right);
    // The countdown shows once automatic exploring runs steps of a second or more.
    explore->CurrentTimeLabel->node()->Hide();

    auto* progress = screen->AddChild("Progress");
    progress->layout.height = 14;
    progress->layout.style = "bar";
    explore->ProgressSlider = progress->Add<engine::Slider>();
    // The bar runs from 0 to 100, so its value is a percentage.
    explore->ProgressSlider->minValue = 0;
    explore->ProgressSlider->maxValue = 100;

    // An unopened treasure that left the log waits here.
    auto* waiting = kit::Box(*screen, "WaitingTreasure", Layout::Kind::Vertical);
    storyLog->CurrentChestToOpenParent = waiting;

    // The defeat-streak hint stays here, above the entries, until the next win.
    auto* hint = kit::Box(*screen, "Hint", Layout::Kind::Vertical);
    storyLog->HintParent = hint;

    // An overlay: the tint and the scrolling entries take up the same area, so the colour of the
    // whole log can change without touching an entry.
    auto* log = kit::Box(*screen, "Log", Layout::Kind::Overlay);
    log->layout.grow = 1;
    auto* tint = log->AddChild("Tint");
    tint->layout.corner = 10;
    explore->StoryLog = tint->Add<engine::Image>();
    // The alphas stay low (0.04, 0.18 and 0.22) to keep the text readable. The manager holds the
    // three colours, and the image starts with the normal one.
    explore->NormalLogColor = engine::Color{1.f, 1.f, 1.f, 0.04f};
    explore->RestLogColor = engine::Color{0.32f, 0.82f, 0.42f, 0.18f};
    explore->TrapLogColor = engine::Color{0.90f, 0.52f, 0.20f, 0.22f};
    explore->StoryLog->color = explore->NormalLogColor;
    auto* entries = kit::Box(*log, "Entries", Layout::Kind::Scroll);
    entries->layout.padding = 6;
    entries->layout.spacing = 6;
    // New entries go into the scroll node and not into the overlay around it, which also holds the
    // tint.
    storyLog->StoryLogParent = entries;
    InstallLogTemplates(*storyLog, explore);

    auto* button =
        kit::TermButton(*screen, "ExploreButton", "EXPLORE_BUTTON", "UI/Buttons/Explore", "primary");
    button->node()->layout.height = 62;
    button->AddListener([explore] { explore->ExploreButtonAction(); });
    explore->MainExploreButton = button;
    // The caption is optional: without a "Label" child the button still works and
    // MainExploreButtonLabel is not set here.
    if (auto* label = button->node()->Child("Label")) {
        explore->MainExploreButtonLabel = label->Get<engine::Label>();
        explore->MainExploreButtonLabel->font = FontRole::Title;
    }

    // Both hooks keep plain pointers to components of the Exploration node, so they may be called
    // only while that node exists.
    GameHooks::Running().selectCurrentLocation = [explore] { explore->SelectCurrentLocation(); };
    GameHooks::Running().startExplore = [explore, storyLog] {
        // Runs before StartExplore, so that exploring begins with the treasures already back in
        // place.
        storyLog->RestoreTreasures();
        explore->StartExplore();
    };
    return explore;
}

}  // namespace ExploreScreen
