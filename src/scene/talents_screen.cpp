// The talent tree page: rows opened by hero levels, one talent chosen per row, the reset.
#include "scene/talents_screen.h"

#include "engine/content_dir.h"
#include "kit/widgets.h"
#include "progression/level_skill.h"
#include "progression/player_skill.h"
#include "progression/player_skill_manager.h"
#include "progression/skill_tree_main.h"
#include "progression/talent_tree_database.h"
#include "ui/canvas_manager.h"
#include "ui/game_hooks.h"

namespace TalentsScreen {
namespace {

using engine::FontRole;
using engine::Layout;
using engine::Node;
using engine::TextAlign;

// Starts at "0", and the returned label is what the manager keeps for writing the real value.
// Equal grow gives the four chips of the header the same share of the width.
engine::Label* StatChip(Node& parent, const std::string& name, const std::string& picture) {
    auto* chip = kit::Box(parent, name, Layout::Kind::Horizontal, "chip");
    chip->layout.grow = 1;
    chip->layout.spacing = 4;
    chip->layout.align = Layout::Align::Center;
    kit::Icon(*chip, "Icon", picture, 20);
    return kit::Text(*chip, "Value", "0", FontRole::Number, kit::colors::Text);
}

// Builds one talent cell and wires its PlayerSkill both ways: the skill points up to its row and
// the manager, and the caller adds it to the row's Skills, so a talent can reach its neighbours
// through its parent. Level and manager are kept as plain pointers; they sit on nodes above this
// cell, so they belong to the same page. The skill's fields and labels are set before the closing
// SetText and SetIcon calls.
PlayerSkill* TalentButton(Node& row, const TalentData& data, LevelSkill& level, PlayerSkillManager& manager) {
    auto* cell = kit::Box(row, "Talent_" + std::to_string(data.id), Layout::Kind::Overlay);
    cell->layout.grow = 1;
    auto* skill = cell->Add<PlayerSkill>();
    skill->id = data.id;
    skill->type = data.type;
    skill->BonusValue = data.BonusValue;
    skill->parent = &level;
    skill->manager = &manager;
    // Made without caption or picture: the button's node serves as a column for the stat icon, the
    // bonus text and the marks added below.
    skill->button = kit::TermButton(*cell, "Button", {}, {}, "secondary");
    Node& b = *skill->button->node();
    b.layout.kind = Layout::Kind::Vertical;
    b.layout.align = Layout::Align::Center;
    b.layout.padding = 8;
    b.layout.spacing = 4;
    skill->IconParent = kit::Icon(b, "Stat", {}, 30);
    // The term depends on the talent's type, so each type can word its bonus differently.
    skill->bonusLabel = kit::Term(b, "Bonus", PlayerSkill::TermOf(data.type), FontRole::Small,
                                  kit::colors::Text, TextAlign::Center);
    skill->button->AddListener([skill] { skill->Unlock(); });
    auto* marks = kit::Box(b, "Marks", Layout::Kind::Horizontal);
    // The fixed height equals the lock icon's 20, so the button keeps its size whether the lock is
    // shown or hidden.
    marks->layout.height = 20;
    marks->layout.justify = Layout::Align::Center;
    skill->LockedIcon = kit::Icon(*marks, "Locked", "UI/Skills/Lock", 20)->node();
    skill->LockedIcon->Hide();
    // The chosen talent's frame lies over its button, outside it: a button that cannot be pressed
    // is drawn faded, and the choice must stand out, not fade.
    auto* chosen = kit::Box(*cell, "Chosen", Layout::Kind::Overlay);
    chosen->layout.border = kit::colors::Gold;
    chosen->layout.corner = 10;
    chosen->layout.padding = 4;
    chosen->layout.align = Layout::Align::End;
    kit::Icon(*chosen, "Mark", "UI/Talents/Chosen", 20)->node()->layout.height = 20;
    skill->ChoosedIcon = chosen;
    chosen->Hide();
    // Text and icon now, so the page reads right before the talents start.
    skill->SetText();
    skill->SetIcon();
    return skill;
}

}  // namespace

// The content is loaded before anything on the page is touched, so a fault is reported even
// without a talents page and leaves the page as it was. After that the order matters: manager
// first, then header and rows that point to it, then the first load of the skills.
std::string Build(Node& /*root*/, CanvasManager& canvas) {
    TalentTreeDatabase database;
    if (auto err = database.Load(engine::ContentDir::File("talents.json").string()); !err.empty()) return err;
    // No page is not a fault: the result is empty, and the loadTalents hook is left as it was.
    if (!canvas.HeroSkills) return {};
    Node& page = *canvas.HeroSkills;
    // The placeholder has to go before the real page is built in the same node.
    if (auto* soon = page.Child("ComingSoon")) soon->Destroy();
    page.layout.spacing = 10;

    auto* manager = page.Add<PlayerSkillManager>();
    auto* treeMain = page.Add<SkillTreeMain>();
    treeMain->ResetSkillTreeCost = database.ResetSkillTreeCost;
    treeMain->manager = manager;

    auto* head = kit::Box(page, "Header", Layout::Kind::Vertical, "card");
    head->layout.padding = 12;
    head->layout.spacing = 8;
    auto* title = kit::Box(*head, "Title", Layout::Kind::Horizontal);
    title->layout.spacing = 8;
    title->layout.align = Layout::Align::Center;
    kit::Icon(*title, "Icon", "UI/Tabs/Talents", 32);
    kit::Term(*title, "Name", "TAB_TALENTS", FontRole::Title, kit::colors::Gold)->node()->layout.grow = 1;
    manager->pointsLabel =
        kit::Term(*title, "Points", "TALENTS_POINTS", FontRole::Number, kit::colors::Good, TextAlign::Right);
    auto* stats = kit::Box(*head, "Stats", Layout::Kind::Horizontal);
    stats->layout.spacing = 6;
    // The pictures are read from the manager's own fields, so it must exist before the chips are
    // made.
    manager->AttackLabel = StatChip(*stats, "Attack", manager->AttackIcon);
    manager->DefenseLabel = StatChip(*stats, "Defense", manager->DefenseIcon);
    manager->SpeedLabel = StatChip(*stats, "Speed", manager->SpeedIcon);
    manager->HealthLabel = StatChip(*stats, "Health", manager->HealthIcon);
    kit::Term(*head, "Hint", "TALENTS_HINT", FontRole::Small, kit::colors::Muted);

    auto* tree = kit::Box(page, "Tree", Layout::Kind::Scroll);
    tree->layout.grow = 1;
    tree->layout.spacing = 8;
    tree->layout.padding = 2;
    manager->Tree = tree;
    int index = 0;
    for (const TalentRowData& rowData : database.Rows) {
        // Rows are named by their position in the content: the first is Row_0, the second Row_1.
        // Reordering the content therefore changes which row a name refers to.
        auto* row = kit::Box(*tree, "Row_" + std::to_string(index++), Layout::Kind::Vertical, "card");
        row->layout.padding = 10;
        row->layout.spacing = 6;
        auto* level = row->Add<LevelSkill>();
        level->PlayerLevelToUnlock = rowData.PlayerLevelToUnlock;
        level->locPar = kit::Term(*row, "Level", "TALENTS_ROW_LEVEL", FontRole::Small, kit::colors::Muted);
        // Called by hand once the required level and the label are assigned, so both are there for
        // it to use. The row's Skills list is still empty at this point.
        level->OnEnable();
        auto* talents = kit::Box(*row, "Talents", Layout::Kind::Horizontal);
        talents->layout.spacing = 6;
        for (const TalentData& t : rowData.Skills)
            level->Skills.push_back(TalentButton(*talents, t, *level, *manager));
    }

    auto* footer = kit::Box(page, "Footer", Layout::Kind::Horizontal);
    footer->layout.spacing = 8;
    auto* reset = kit::TermButton(*footer, "Reset", "TALENTS_RESET", "UI/Currency/Gold", "secondary");
    reset->node()->layout.grow = 1;
    // The listener keeps a raw pointer; treeMain is a component of the page that also holds this
    // button.
    reset->AddListener([treeMain] { treeMain->StartResetTree(); });
    // Relies on the button naming its caption node "Label". If there is none, skilltreeReset is
    // left unset and the rest of the page is still built.
    if (auto* label = reset->node()->Child("Label")) treeMain->skilltreeReset = label->Get<engine::Label>();
    auto* ad = kit::TermButton(*footer, "ResetAd", "TALENTS_RESET_AD", "UI/Ad", "secondary");
    ad->node()->layout.grow = 1;
    ad->AddListener([treeMain] { treeMain->StartResetTreeWithAd(); });

    // Must come after the loop, when the rows and their talents are complete, and ShowCost after
    // the reset label has been handed over.
    manager->LoadSkills();
    treeMain->ShowCost();
    // Repeats the two calls above without rebuilding any nodes. The hook replaces an earlier one
    // and holds raw pointers to components of the page, so it must not be called after the page is
    // destroyed.
    GameHooks::Running().loadTalents = [manager, treeMain] {
        manager->LoadSkills();
        treeMain->ShowCost();
    };
    return {};
}

}  // namespace TalentsScreen
