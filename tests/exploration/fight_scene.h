// A small exploration scene for fight and loot tests: one level, two enemies, the log templates.
#pragma once

#include <memory>
#include <string>

#include "engine/button.h"
#include "engine/image.h"
#include "engine/label.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/runtime.h"
#include "engine/slider.h"
#include "exploration/drop_manager.h"
#include "exploration/explore_log.h"
#include "exploration/explore_manager.h"
#include "exploration/fight_manager.h"
#include "exploration/location_data.h"
#include "exploration/story_template_parent.h"
#include "online/kill_submission.h"
#include "state/player.h"

namespace fight_test {

// An entry like the game's: story and reward labels, item and portrait images.
inline engine::Node* Entry(engine::Node& parent, const std::string& kind) {
    auto* n = parent.AddChild(kind);
    // The marker is a child node because children keep their names when the entry itself is
    // renamed.
    n->AddChild("Is" + kind);  // entries are renamed in the log; this tells their kind
    auto* story = n->Add<StoryTemplateParent>();
    story->StoryText = n->AddChild("Story")->Add<engine::Label>();
    story->RewardText = n->AddChild("Reward")->Add<engine::Label>();
    story->ItemPreviewPrefab = n->AddChild("Item")->Add<engine::Image>();
    story->PortraitImage = n->AddChild("Portrait")->Add<engine::Image>();
    // The portrait starts hidden, so an entry shows one only if the code that fills it asks for
    // it.
    story->PortraitImage->node()->Hide();
    return n;
}

inline engine::Template Kind(const std::string& kind) {
    // `kind` is captured by copy, since the template is stored and called long after the argument
    // is gone.
    return [kind](engine::Node& parent) { return Entry(parent, kind); };
}

inline void SetSkill(const std::string& key, int level) {
    // Replaces the whole record instead of changing the old one. Call it after a Scene exists,
    // because the constructor resets the player and sets the listed skills to 0.
    auto record = std::make_shared<ExplorerSkillPlayerData>();
    record->level = level;
    (*Player::ExplorerSkillDatabase)[key] = record;
}

// Owns the runtime and hands out plain pointers to components in its node tree. They are valid
// only while the scene lives, so tests must not keep them longer.
struct Scene {
    std::unique_ptr<engine::Runtime> runtime;
    LocationData location;
    ExploreManager* explore = nullptr;
    FightManager* fight = nullptr;
    DropManager* drop = nullptr;
    engine::Image* exploreButtonIcon = nullptr;

    // Returns the level itself, not a copy, so tests can change its numbers; do so before
    // BeginFight, as the enemy's health is drawn when the fight starts.
    ExplorerLevelData& level() { return location.ExloperDevelData[0]; }
    const EnemyData& enemy(std::size_t i) { return level().Enemy[i]; }

    Scene() {
        // The player's state is static and would carry over from the previous test, so it is reset
        // before anything else reads it.
        Player::ResetToStart();
        engine::Log::Clear();
        // A fixed seed makes the random rolls repeat from run to run, so a failure can be
        // reproduced.
        engine::Random::Seed(20240611);
        runtime = std::make_unique<engine::Runtime>();

        ExplorerLevelData l;
        l.StartExplorationStepTime = 2.f;
        l.ExpForStep = 3;
        l.ExplorerStepChance = 1.f;  // automatic steps after a fight are plain ones
        l.EnemyMaxHealth = 20;
        l.EnemyMinDMG = 4;
        l.EnemyMaxDMG = 6;
        l.MaxSilverFightReward = 10;
        l.MinAttack = 10;
        l.MaxAttack = 20;
        l.MinDefense = 5;
        l.MaxDefense = 8;
        l.MinSpeed = 1;
        l.MaxSpeed = 3;
        l.MinHealth = 20;
        l.MaxHealth = 40;
        l.StepDatapbase = {"STORY_A", "STORY_B"};
        l.Enemy = {EnemyData{7, "Enemies/Wolf", "ENEMY_WOLF", 0, 0, 0, 12},
                   EnemyData{9, "Enemies/Boar", "ENEMY_BOAR", 0, 0, 0, 30}};
        location.LocationName = "Murgia";
        location.ExploreTresuresFoundTexts = {"FOUND_A", "FOUND_B"};
        // The level has to be stored before TravelTo and EnterLevel below, because level() takes
        // element 0 of this list and there is none until now.
        location.ExloperDevelData = {l};

        auto* systems = runtime->root().AddChild("Systems");
        auto* view = runtime->root().AddChild("Explore");
        explore = view->Add<ExploreManager>();
        explore->exploreLog = view->Add<ExploreLog>();
        explore->TravelTo(location, level());
        explore->EnterLevel(level());
        explore->exploreLog->StoryLogParent = view->AddChild("Log");
        explore->StoryLog = view->AddChild("LogBackground")->Add<engine::Image>();
        explore->CurrentTimeLabel = view->AddChild("Countdown")->Add<engine::Label>();
        explore->ProgressSlider = view->AddChild("Progress")->Add<engine::Slider>();
        explore->ProgressSlider->maxValue = 100;
        auto* button = view->AddChild("ExploreButton");
        explore->MainExploreButton = button->Add<engine::Button>();
        // The picture the button shows outside a fight. Tests compare it with the fight manager's
        // two skins to see whether it was switched and put back.
        exploreButtonIcon = button->AddChild("Icon")->Add<engine::Image>("UI/Buttons/Explore");
        // Each template gets its own kind name, which becomes the marker by which a test tells,
        // for example, a "Death" entry from a "Heal" one.
        explore->exploreLog->StepTemplate = Kind("Step");
        explore->exploreLog->StepWithCrapLootTemplate = Kind("Junk");
        explore->exploreLog->HealTemplate = Kind("Heal");
        explore->exploreLog->FightTemplate = Kind("Fight");
        explore->exploreLog->FightDropTemplate = Kind("Drop");
        explore->exploreLog->PlayerDeathTemplate = Kind("Death");
        explore->exploreLog->ItemTresureTemplate = Kind("ItemTreasure");
        explore->exploreLog->HeroLevelUpTemplate = Kind("LevelUp");

        auto* node = systems->AddChild("Fight");
        drop = node->Add<DropManager>();
        fight = node->Add<FightManager>();
        // The three managers refer to each other: the fight needs the drops and the explorer, the
        // drops need the explorer, and the explorer passes taps on to the fight. All links must be
        // in place before the first frame.
        fight->dropManager = drop;
        fight->exploreManager = explore;
        drop->explore = explore;
        explore->fightManager = fight;
        drop->CommonFirstPartOfName = {"P_RUSTY", "P_IRON"};
        drop->CommonAllSwordName = {"W_SABRE", "W_GLADIUS"};
        drop->CommonAllArmorName = {"A_VEST", "A_MAIL"};
        drop->CommonFirstPartOfNameBoots = {"B_FOX", "B_WIND"};
        drop->CommonFirstPartOfNameRing = {"R_OAK", "R_BEAR"};
        drop->CommonSwordImages = {"Sword_A", "Sword_B", "Sword_Unused"};
        drop->CommonArmorImages = {"Armor_A", "Armor_Unused"};
        drop->CommonSpeedImages = {"Boots_A"};
        drop->CommonRingImages = {"Ring_A", "Ring_Unused"};
        drop->RareSwordImages = {"RSword_A", "RSword_Unused"};
        drop->RareArmorImages = {"RArmor_A"};
        drop->RareSpeedImages = {"RBoots_A", "RBoots_Unused"};
        drop->RareRingImages = {"RRing_A"};

        // A hero of 100 health with no speed, so a fight step lasts the level's 2 s.
        Player::MaxHealth = 100;
        Player::CurrentHealth = 100;
        Player::Attack = 8;
        // With no armour a blow goes straight to the health. Tests that want the hero unhurt raise
        // this before BeginFight, which copies it into the fight's own pool.
        Player::Defense = 0;
        Player::Speed = Player::ItemSpeedBonus = Player::FameSpeedBonus = 0;
        Player::ItemAttackBonus = Player::ItemDefenseBonus = Player::ItemHealthBonus = 0;
        Player::PlayerName = std::string("Aria");
        // Far more slots than a test fills, so a full inventory can't get in the way of a drop.
        Player::NumberOfSlotsInInventory = 100000;
        // All these skills start at level 0 and add nothing, so a test has to raise only the ones
        // it is about.
        for (const char* key :
             {"Skill_2_Base", "Swordsmanship", "Fancing", "Blocking", "Guardian", "Heal", "Vitality"})
            SetSkill(key, 0);
        (*Player::locationData)["Murgia"] = std::make_shared<LocationSaveData>();
        // Runs last because the components' Start may read the links and player values set above.
        // The zero length means that no game time passes.
        runtime->Frame(0);  // Start of every component
    }

    // What the Fight step does before the fight starts: a step entry and the chosen enemy.
    void BeginFight(std::size_t enemyIndex = 0) {
        explore->exploreLog->NewText();
        // Stops the explorer's automatic steps so that none falls into the fight. The fight's
        // routine belongs to the fight manager and isn't touched.
        explore->StopAllCoroutines();
        // The enemy must be chosen before StartFight. This points into the level's list, so don't
        // add or remove enemies while the fight runs.
        fight->CurrentEnemyData = &level().Enemy[enemyIndex];
        fight->StartFight();
    }

    // Runs `fn` n times; a frame now and then removes the log entries thinned out meanwhile.
    template <class F>
    void Repeat(int n, F fn) {
        for (int i = 0; i < n; ++i) {
            fn();
            // A frame runs after calls 64, 128 and so on; with fewer than 64 calls none runs. Its
            // zero length keeps timers where they are.
            if (i % 64 == 63) runtime->Frame(0);
        }
    }

    // The newest log entry's story label.
    engine::Label* Story() {
        // An entry without a story part gives null here, so a test that can't be sure of the
        // entry's kind should check before using the label.
        auto* s = ExploreLog::StoryOf(explore->exploreLog->LastEntry());
        return s ? s->StoryText : nullptr;
    }
    // Gives the whole story part, for tests that also need the reward text or the images; like
    // Story, it follows the newest entry and changes as soon as another is logged.
    StoryTemplateParent* Newest() { return ExploreLog::StoryOf(explore->exploreLog->LastEntry()); }
};

}  // namespace fight_test
