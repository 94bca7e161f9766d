// A small exploration scene for tests: one hand-made location, the log widgets and templates,
// a fresh game state and a seeded random source.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/button.h"
#include "engine/image.h"
#include "engine/label.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/runtime.h"
#include "engine/slider.h"
#include "exploration/explore_log.h"
#include "exploration/explore_manager.h"
#include "exploration/story_template_parent.h"
#include "scene/explore_screen.h"
#include "state/player.h"

namespace testing_support {

// Builds a level whose ExpForStep grows with n, so level 0 pays 3 and level 2 pays 5, and a test
// can tell from the reward which level is in use. The other numbers are the same for each n.
inline ExplorerLevelData MakeLevel(int n) {
    ExplorerLevelData d;
    d.ExploreLevelName = "LEVEL_" + std::to_string(n);
    d.ExplorerStepChance = 1.f;  // plain exploring unless a test sets the bands
    d.StartExplorationStepTime = 2.f;
    d.ExpForStep = 3 + n;
    d.WisdomForStep = 1;
    d.MaxTrapDamage = 5;
    d.TrapTimeToDamage = 2.f;
    d.EnemyMaxHealth = 4;
    d.EnemyMinDMG = 1;
    d.EnemyMaxDMG = 2;
    d.StepDatapbase = {"STORY_A", "STORY_B", "STORY_TAP_ONLY"};
    // JUNK_NAIL is the one item the junk test expects to find; the last entry is there to show
    // that it is not drawn.
    d.TrashItemsToFind = {{7, "JUNK_NAIL", "InventoryItems/Crap/Nail", 4, Item::Type::Crap},
                          {8, "JUNK_NEVER", "InventoryItems/Crap/Never", 9, Item::Type::Crap}};
    d.Enemy = {{1, "Enemies/Rat", "ENEMY_RAT", 0, 0, 0, 5}};
    return d;
}

// SetUp builds a node tree with one manager, its log and the widgets it writes to, then hands over
// the log templates. Tests drive it by calling the manager directly or by advancing rt, and read
// the results from Player, the widgets and the live children of log.
struct ExploreFixture : ::testing::Test {
    engine::Runtime rt;
    LocationData location;
    ExploreManager* explore = nullptr;
    engine::Node* log = nullptr;
    engine::Node* waiting = nullptr;

    void SetUp() override {
        // Player is static and outlives a test, so it is reset before the values below are set.
        Player::ResetToStart();
        engine::Random::Seed(11);
        engine::Log::Clear();
        // Health starts at the maximum because any other value turns the next step choice into a
        // rest.
        Player::MaxHealth = 10;
        Player::CurrentHealth = 10;
        Player::NumberOfSlotsInInventory = 100;
        // The same name keys the saved record and names the location below; Record() relies on
        // that entry being there.
        Player::CurrentWorldLocationLevel = std::string("Murgia");
        (*Player::locationData)["Murgia"] = std::make_shared<LocationSaveData>();

        location.LocationName = "Murgia";
        location.crystalIcon = "Crystals/Frylite";
        location.ExploreTresuresFoundTexts = {"FOUND_0", "FOUND_1", "FOUND_2", "FOUND_LAST"};
        // The manager's current level is compared by address with elements of this vector, so a
        // test must not add or remove levels while one is in use.
        location.ExloperDevelData = {MakeLevel(0), MakeLevel(1), MakeLevel(2)};

        auto& root = rt.root();
        engine::Node* exploration = root.AddChild("Systems")->AddChild("Exploration");
        explore = exploration->Add<ExploreManager>();
        explore->exploreLog = exploration->Add<ExploreLog>();
        UseLevel(0);  // before the level name label exists, so only the code under test names it
        auto* screen = root.AddChild("Screen");
        explore->LocationNameLabel = screen->AddChild("LevelName")->Add<engine::Label>();
        explore->CurrentTimeLabel = screen->AddChild("Countdown")->Add<engine::Label>();
        // Hidden at the start, so a visible countdown proves that the step routine showed it.
        explore->CurrentTimeLabel->node()->Hide();
        explore->ProgressSlider = screen->AddChild("Progress")->Add<engine::Slider>();
        explore->ProgressSlider->maxValue = 100;
        explore->StoryLog = screen->AddChild("Tint")->Add<engine::Image>();
        explore->MainExploreButton = screen->AddChild("ExploreButton")->Add<engine::Button>();
        waiting = screen->AddChild("Waiting");
        log = screen->AddChild("Log");
        explore->exploreLog->CurrentChestToOpenParent = waiting;
        explore->exploreLog->StoryLogParent = log;
        ExploreScreen::InstallLogTemplates(*explore->exploreLog, explore);
    }

    // Travels to the location on level 0 first and then enters level n. The index is unchecked, so
    // n must be 0 to 2.
    void UseLevel(int n) {
        explore->TravelTo(location, location.ExloperDevelData[0]);
        explore->EnterLevel(location.ExloperDevelData[static_cast<std::size_t>(n)]);
    }
    ExplorerLevelData& Level(int n = 0) { return location.ExloperDevelData[static_cast<std::size_t>(n)]; }
    // Gives a reference to the stored record itself, so a test can overwrite it whole.
    LocationSaveData& Record() { return *(*Player::locationData)["Murgia"]; }

    static void LearnSkill(const std::string& key, int level) {
        auto record = std::make_shared<ExplorerSkillPlayerData>();
        record->level = level;
        (*Player::ExplorerSkillDatabase)[key] = record;
    }

    // Live (not destroyed) children of a node, in order.
    static std::vector<engine::Node*> Live(engine::Node& parent) {
        std::vector<engine::Node*> out;
        for (const auto& c : parent.children())
            if (!c->destroyed()) out.push_back(c.get());
        return out;
    }
    static std::vector<std::string> Names(engine::Node& parent) {
        std::vector<std::string> out;
        for (auto* n : Live(parent)) out.push_back(n->name());
        return out;
    }
    static StoryTemplateParent* Story(engine::Node* entry) {
        return entry ? entry->FindInChildren<StoryTemplateParent>() : nullptr;
    }
    // Tells three cases apart: no label at all, a label without a term (empty string), and a label
    // with its EXP parameter, such as "+3".
    static std::string RewardOf(engine::Node* entry) {
        auto* s = Story(entry);
        if (!s || !s->RewardText) return "<no reward label>";
        return s->RewardText->term().empty() ? "" : s->RewardText->Parameter("EXP");
    }

    // Seeds the random source with the first seed whose next draws satisfy `draws` (which makes
    // the same calls, in the same order, as the code under test), so a test can ask for a find.
    static std::uint64_t SeedWhere(const std::function<bool()>& draws) {
        for (std::uint64_t seed = 1; seed < 200000; ++seed) {
            engine::Random::Seed(seed);
            if (draws()) {
                // The trial used up the values it checked, so the same seed is set again to let
                // the code under test draw them from the start.
                engine::Random::Seed(seed);
                return seed;
            }
        }
        // This does not stop the test; the 0 returned is never one of the seeds tried.
        ADD_FAILURE() << "no seed gives the wanted draws";
        return 0;
    }
};

}  // namespace testing_support
