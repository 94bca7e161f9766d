// Main-skills and special-skills panels: one card per skill with its price, level, chain lock and upgrade
// track.
#include "scene/skills_screen.h"

#include <map>
#include <vector>

#include "engine/animation.h"
#include "engine/content_dir.h"
#include "kit/widgets.h"
#include "progression/explorer_skill.h"
#include "progression/explorer_skill_manager.h"
#include "progression/explorer_skill_view.h"
#include "progression/hero_level_up.h"
#include "progression/skill_content.h"
#include "progression/special_skill.h"
#include "ui/canvas_manager.h"
#include "ui/game_hooks.h"
#include "ui/player_main_panel.h"

namespace SkillsScreen {
namespace {

using engine::FontRole;
using engine::Layout;
using engine::Node;
using engine::TextAlign;

// Length of the flash a card plays when a level is bought.
constexpr double kLevelUpClipSeconds = 0.4;
constexpr float kSkillIconSize = 48;
const engine::Color kLockShade = engine::Color::Hex(0x0B0A10, 0.78f);

// Returns a recipe, not a node: the view keeps one for each star state, and each call adds a star
// to the parent it is given. The picture name is captured by value, so the recipe still works
// after the argument is gone.
engine::Template Star(const std::string& picture) {
    return [picture](Node& parent) {
        auto* icon = kit::Icon(parent, "Star", picture, 16);
        return icon->node();
    };
}

// A shade over its parent with a lock and a line saying what opens it.
Node* LockOverlay(Node& parent, const std::string& name, const std::string& term) {
    // Returned so that the caller can keep it in the view and show or hide shade, icon and text as
    // one node, as BuildPanel does with SetActive.
    auto* lock = kit::Box(parent, name, Layout::Kind::Horizontal);
    lock->layout.background = kLockShade;
    lock->layout.corner = 10;
    lock->layout.align = Layout::Align::Center;
    lock->layout.justify = Layout::Align::Center;
    lock->layout.spacing = 8;
    kit::Icon(*lock, "Icon", "UI/Skills/Lock", 24);
    kit::Term(*lock, "Text", term, FontRole::Small, kit::colors::Muted, TextAlign::Center);
    return lock;
}

void BuildUpgradeArea(Node& content, ExplorerSkillView& view, ExplorerSkill& skill) {
    // An overlay stacks the row and LockUpgrade in the same place, so the lock covers the track
    // instead of standing beside it. BuildEntry calls this for ordinary skills only; a special
    // skill's view gets none of these pointers here, so code that reads them must allow for that.
    auto* area = kit::Box(content, "Upgrade", Layout::Kind::Overlay);
    view.upgradeMainParent = area;
    auto* row = kit::Box(*area, "Row", Layout::Kind::Horizontal, "chip");
    row->layout.spacing = 8;
    row->layout.padding = 6;
    row->layout.align = Layout::Align::Center;
    view.CurrentUpgradeIcon = kit::Icon(*row, "Icon", {}, 26);
    view.CurrentBoostText =
        kit::Term(*row, "Bonus", "SKILL_UPGRADE_BONUS", FontRole::Number, kit::colors::Good);
    view.CurrentBoostText->node()->layout.width = 64;
    auto* stars = kit::Box(*row, "Stars", Layout::Kind::Horizontal);
    stars->layout.spacing = 2;
    stars->layout.grow = 1;
    stars->layout.align = Layout::Align::Center;
    view.StarsProgressParent = stars;
    view.UpgradeStarLocked = Star("UI/Skills/StarLocked");
    view.UpgradeStarUnlocked = Star("UI/Skills/StarUnlocked");
    // The button's own caption is empty because the price is a separate label, Cost, placed inside
    // it and kept in CurrentBoostCost.
    view.BuyUpgradeButton =
        kit::TermButton(*row, "BuyUpgradeButton", "", "UI/Currency/Experience", "secondary");
    view.BuyUpgradeButton->node()->layout.width = 110;
    view.CurrentBoostCost = kit::Term(*view.BuyUpgradeButton->node(), "Cost", "SKILL_UPGRADE_COST",
                                      FontRole::Number, kit::colors::Experience);
    // The skill is captured by reference. It is a component of the card that also contains this
    // button, so the two share the card's lifetime.
    view.BuyUpgradeButton->AddListener([&skill] { skill.BuyUpgrade(); });
    view.LockUpgrade = LockOverlay(*area, "LockUpgrade", "SKILL_UPGRADE_LOCKED");
}

// Puts the skill, its view and its animation on one card node and joins them with plain pointers.
// The content values go into the skill first, then the widgets are built and handed to the view.
// Links to the next skill, the manager, the top bar and the hero level are left to Build, which
// sets them once the cards exist.
ExplorerSkill* BuildEntry(Node& list, const SkillEntryData& data) {
    auto* entry = kit::Box(list, data.SkillID, Layout::Kind::Overlay, "card");
    entry->layout.corner = 10;
    // The cast to SpecialSkill further down relies on this same flag. If the two choices got out
    // of step, the cast would treat an ExplorerSkill as a SpecialSkill.
    ExplorerSkill* skill = data.isSpecial ? entry->Add<SpecialSkill>() : entry->Add<ExplorerSkill>();
    skill->SkillID = data.SkillID;
    skill->SkillIcon = data.SkillIcon;
    skill->SkillName = data.SkillName;
    skill->Desctiption = data.Desctiption;
    skill->BaseCost = data.BaseCost;
    skill->CostMultiplier = data.CostMultiplier;
    skill->BookLevel = data.BookLevel;
    skill->SkillLevel = data.SkillLevel;
    skill->Upgrades = data.Upgrades;
    // Differs from Upgrades only in its first letter: three listed upgrades give true, an empty
    // list gives false.
    skill->upgrades = !data.Upgrades.empty();

    auto* view = entry->Add<ExplorerSkillView>();
    skill->explorerSkillView = view;
    view->LevelUpAnim = entry->Add<engine::Animation>();
    // Registered under the view's own constant, so code that plays the clip by that constant finds
    // it.
    view->LevelUpAnim->AddClip(ExplorerSkillView::kLevelUpClip, kLevelUpClipSeconds);

    auto* content = kit::Box(*entry, "Content", Layout::Kind::Vertical);
    content->layout.padding = 10;
    content->layout.spacing = 8;
    auto* row = kit::Box(*content, "Row", Layout::Kind::Horizontal);
    row->layout.spacing = 10;
    row->layout.align = Layout::Align::Center;
    view->SkillIcon = kit::Icon(*row, "Icon", data.SkillIcon, kSkillIconSize);
    auto* text = kit::Box(*row, "Text", Layout::Kind::Vertical);
    text->layout.grow = 1;
    text->layout.spacing = 2;
    auto* head = kit::Box(*text, "Head", Layout::Kind::Horizontal);
    head->layout.spacing = 8;
    view->NameLabel = kit::Term(*head, "Name", data.SkillName, FontRole::Title, kit::colors::Text);
    view->NameLabel->node()->layout.grow = 1;
    view->CurrentLevel =
        kit::Term(*head, "Level", "SKILL_LEVEL", FontRole::Number, kit::colors::Gold, TextAlign::Right);
    view->DescriptionLabel =
        kit::Term(*text, "Description", data.Desctiption, FontRole::Small, kit::colors::Muted);

    const bool special = data.isSpecial;
    view->LevelUpButton = kit::TermButton(*row, "LevelUpButton", "",
                                          special ? "UI/Currency/Gold" : "UI/Currency/Experience", "primary");
    view->LevelUpButton->node()->layout.width = 112;
    // Empty until a price is written to it. Cost, Icon and Maxed all sit inside the button and
    // Maxed starts hidden, so the price can give way to the maxed mark in the same spot.
    view->CostLabel = kit::Text(*view->LevelUpButton->node(), "Cost", "", FontRole::Number,
                                special ? kit::colors::Gold : kit::colors::Text);
    // Relies on the button naming its picture node "Icon"; with another name the lookup would give
    // null.
    view->CostIcon = view->LevelUpButton->node()->Child("Icon");
    view->MaxedLabel =
        kit::Term(*view->LevelUpButton->node(), "Maxed", "SKILL_MAXED", FontRole::Number, kit::colors::Gold)
            ->node();
    view->MaxedLabel->Hide();
    // The branch matches the currency drawn on the button: gold goes with LevelUpSpecial,
    // experience with LevelUp and the upgrade track.
    if (special) {
        auto* s = static_cast<SpecialSkill*>(skill);
        view->LevelUpButton->AddListener([s] { s->LevelUpSpecial(); });
    } else {
        view->LevelUpButton->AddListener([skill] { skill->LevelUp(); });
        BuildUpgradeArea(*content, *view, *skill);
    }

    // Added after Content, so the lock lies over the whole card, the level-up button included.
    view->Lock = LockOverlay(*entry, "Lock", "SKILL_LOCKED");
    return skill;
}

// Adds to byKey and all instead of returning a list, so both calls in Build share them and a chain
// can lead from one panel to the other. IDs should be unique across the panels: on a repeat, byKey
// keeps the later card while all holds both.
void BuildPanel(Node& page, const std::vector<SkillEntryData>& entries, const SkillContent& content,
                std::map<std::string, ExplorerSkill*>& byKey, std::vector<ExplorerSkill*>& all) {
    auto* list = kit::Box(page, "List", Layout::Kind::Scroll);
    list->layout.grow = 1;
    list->layout.spacing = 8;
    list->layout.padding = 2;
    for (const auto& data : entries) {
        ExplorerSkill* skill = BuildEntry(*list, data);
        // A skill that a chain leads to starts behind its lock; the chain's previous skill lifts it.
        skill->explorerSkillView->Lock->SetActive(content.isChained(data.SkillID));
        byKey[data.SkillID] = skill;
        all.push_back(skill);
    }
}

}  // namespace

std::string Build(Node& root, CanvasManager& canvas) {
    Node* systems = root.Child("Systems");
    if (!systems) systems = root.AddChild("Systems");
    auto* manager = systems->AddChild("Skills")->Add<ExplorerSkillManager>();
    // Manager and hook are in place before the content is read, so a load fault returns with a
    // live manager behind the hook. The hook holds a raw pointer, so the manager's node must live
    // as long as the hook may be called.
    GameHooks::Running().checkSkillCosts = [manager] { manager->CheckCost(); };

    SkillContent content;
    const std::string error = content.Load(engine::ContentDir::File("skills.json").string());
    if (!error.empty()) return error;

    std::map<std::string, ExplorerSkill*> byKey;
    std::vector<ExplorerSkill*> all;
    // A panel missing from the canvas is skipped without a fault. Its skills get no cards, and a
    // chain that leads to one of them finds nothing in byKey.
    if (canvas.MainSkills) BuildPanel(*canvas.MainSkills->node(), content.MainSkills, content, byKey, all);
    if (canvas.SpecialSkills)
        BuildPanel(*canvas.SpecialSkills->node(), content.SpecialSkills, content, byKey, all);

    // Looked up once, so both components must already be somewhere under root when Build runs.
    auto* topBar = root.FindInChildren<PlayerMainPanel>();
    auto* heroLevel = root.FindInChildren<HeroLevelUP>();
    // A second pass is needed because a skill may unlock one that is built after it. If A unlocks
    // B and B comes later or sits in the other panel, B is not yet in byKey while A's card is
    // being made.
    for (ExplorerSkill* skill : all) {
        const auto* data = content.Find(skill->SkillID);
        if (data && !data->SkillToUnlock.empty()) {
            auto it = byKey.find(data->SkillToUnlock);
            // An unknown ID leaves the link as it was and is not reported.
            if (it != byKey.end()) skill->SkillToUnlock = it->second;
        }
        skill->playerMainPanel = topBar;
        skill->HeroLevelUP = heroLevel;
        skill->skillManager = manager;
    }
    manager->SkillsAvaiable = all;
    return {};
}

}  // namespace SkillsScreen
