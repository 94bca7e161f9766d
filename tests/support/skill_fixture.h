// A small skills scene for the skill tests: top bar, hero level, manager and entries with their widgets.
#pragma once

#include <string>
#include <type_traits>
#include <vector>

#include "engine/animation.h"
#include "engine/button.h"
#include "engine/image.h"
#include "engine/label.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "progression/explorer_skill.h"
#include "progression/explorer_skill_manager.h"
#include "progression/explorer_skill_view.h"
#include "progression/hero_level_up.h"
#include "progression/special_skill.h"
#include "session/scene_start_manager.h"
#include "state/player.h"
#include "ui/player_main_panel.h"

namespace testing_support {

// Builds in memory the objects a skill test needs, so that skills can be levelled and upgraded
// through their buttons. The constructor resets the static Player state and adds the top bar, hero
// and manager; Add then hangs a skill with its view and widgets under the list node and registers
// it with the manager. Tests read the outcome from the widgets, from Record and from Stars. As
// Player is shared by the whole process, only one scene should be alive at a time.
class SkillScene {
  public:
    SkillScene() {
        // The reset has to come first: the level, health and experience goal below are set on top
        // of it.
        Player::ResetToStart();
        engine::Log::Clear();
        Player::PlayerLevel = 1;
        Player::MaxHealth = 10;
        Player::CurrentHealth = 10;
        // The goal is looked up for level 1, the level set above, so the two have to be changed
        // together.
        Player::PlayerCurrentLevelEpxToLevelUp = HeroLevelUP::GetCurrentLevelExpToLevelUp(1);

        auto* systems = rt.root().AddChild("Systems");
        start = systems->Add<SceneStartManager>();
        auto* bar = rt.root().AddChild("TopBar");
        panel = bar->Add<PlayerMainPanel>();
        panel->LevelUpIndicator = bar->AddChild("LevelUpIndicator");
        // Starts hidden, so a test that finds the indicator shown knows that something showed it
        // since.
        panel->LevelUpIndicator->Hide();
        start->playerMainPanel = panel;
        hero = systems->AddChild("HeroLevel")->Add<HeroLevelUP>();
        manager = systems->AddChild("Skills")->Add<ExplorerSkillManager>();
        list = rt.root().AddChild("List");
    }
    // Player outlives the scene, so without this reset one test's levels and currency would reach
    // the next.
    ~SkillScene() { Player::ResetToStart(); }

    // An entry wired like the skills panels build it; `track` holds {boost, cost} steps.
    template <class Skill = ExplorerSkill>
    Skill* Add(const std::string& key, float baseCost, float multiplier = 1.5f,
               const std::vector<std::pair<int, int>>& track = {}) {
        auto* n = list->AddChild(key);
        auto* s = n->Add<Skill>();
        s->SkillID = key;
        s->SkillName = key + "_NAME";
        s->Desctiption = key + "_DESC";
        s->SkillIcon = "Skills/" + key;
        s->BaseCost = baseCost;
        s->CostMultiplier = multiplier;
        // Icons are numbered from 1 while the index starts at 0: for key "K" a track of two steps
        // gets "Up/K/1" and "Up/K/2".
        for (std::size_t i = 0; i < track.size(); ++i) {
            ExplorerSkillUpgrade step;
            step.boost = track[i].first;
            step.Cost = track[i].second;
            step.Icon = "Up/" + key + "/" + std::to_string(i + 1);
            s->Upgrades.push_back(step);
        }
        // With the default empty track this is false, yet the upgrade widgets below are built all
        // the same, so the view's pointers are set in either case.
        s->upgrades = !track.empty();
        auto* v = n->Add<ExplorerSkillView>();
        s->explorerSkillView = v;
        v->SkillIcon = n->AddChild("Icon")->Add<engine::Image>();
        v->NameLabel = n->AddChild("Name")->Add<engine::Label>();
        v->DescriptionLabel = n->AddChild("Desc")->Add<engine::Label>();
        v->CostLabel = n->AddChild("Cost")->Add<engine::Label>();
        v->CurrentLevel = n->AddChild("Level")->Add<engine::Label>();
        v->LevelUpButton = n->AddChild("LevelUpButton")->Add<engine::Button>();
        v->LevelUpAnim = n->Add<engine::Animation>();
        v->LevelUpAnim->AddClip(ExplorerSkillView::kLevelUpClip, 0.4);
        v->Lock = n->AddChild("Lock");
        v->Lock->Hide();
        v->upgradeMainParent = n->AddChild("Upgrade");
        v->CurrentUpgradeIcon = v->upgradeMainParent->AddChild("Icon")->Add<engine::Image>();
        v->CurrentBoostText = v->upgradeMainParent->AddChild("Bonus")->Add<engine::Label>();
        v->CurrentBoostCost = v->upgradeMainParent->AddChild("Cost")->Add<engine::Label>();
        v->StarsProgressParent = v->upgradeMainParent->AddChild("Stars");
        v->BuyUpgradeButton = v->upgradeMainParent->AddChild("Buy")->Add<engine::Button>();
        v->LockUpgrade = v->upgradeMainParent->AddChild("LockUpgrade");
        // Stars() tells bought steps from open ones by these node names, so "On" has to stay the
        // same in both places.
        v->UpgradeStarLocked = [](engine::Node& p) { return p.AddChild("Off"); };
        v->UpgradeStarUnlocked = [](engine::Node& p) { return p.AddChild("On"); };
        // Chosen at compile time, so LevelUpSpecial need not exist in other skill types. The match
        // is exact: a class derived from SpecialSkill would get LevelUp.
        if constexpr (std::is_same_v<Skill, SpecialSkill>)
            v->LevelUpButton->AddListener([s] { s->LevelUpSpecial(); });
        else
            v->LevelUpButton->AddListener([s] { s->LevelUp(); });
        v->BuyUpgradeButton->AddListener([s] { s->BuyUpgrade(); });
        s->playerMainPanel = panel;
        s->HeroLevelUP = hero;
        s->skillManager = manager;
        // Registered last, when the view, panel and hero are already set.
        manager->SkillsAvaiable.push_back(s);
        return s;
    }

    // Gives the live record, not a copy, so a test can change it in place. The key must already
    // have a record.
    static ExplorerSkillPlayerData& Record(const std::string& key) {
        return *Player::ExplorerSkillDatabase->at(key);
    }

    // Names of the star marks that are still shown (destroyed ones leave at the end of the frame).
    static std::string Stars(const ExplorerSkill& s) {
        // One character per mark in child order: On, On, Off gives "**.".
        std::string out;
        for (const auto& c : s.explorerSkillView->StarsProgressParent->children())
            if (!c->destroyed()) out += c->name() == "On" ? '*' : '.';
        return out;
    }

    engine::Runtime rt;
    SceneStartManager* start = nullptr;
    PlayerMainPanel* panel = nullptr;
    HeroLevelUP* hero = nullptr;
    ExplorerSkillManager* manager = nullptr;
    engine::Node* list = nullptr;
};

}  // namespace testing_support
