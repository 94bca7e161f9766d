// The exploration log: one entry per event, made from the kind's template, thinned to the newest
// nine, with an unopened treasure kept aside and noted in the save until it is opened.
#pragma once

#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/node.h"

class StoryTemplateParent;

class ExploreLog : public engine::Component {
  public:
    // Entries; each becomes the last entry (the game's `template`).
    void NewText();
    void NewTextWithCrapLoot();
    void NewItemTresureText();
    void NewAdTresure();
    void NewTrap();
    void NewHeal();
    void NewFightText();
    void NewFightDropText();
    void NewDeathText();
    void NewHeroLevelUpText();
    void NewFinishMissionText(const std::string& missionName);
    // The hint after a defeat streak: one line pinned above the entries (the newest replaces an
    // older one), so a player who looks later still reads it; the next win takes it away.
    engine::Node* ShowHint(const std::string& term);
    void ClearHint();
    engine::Node* Hint() const { return hint_; }
    void CreateText();
    void DestroyText();

    // Writes "+expValue" into the entry's experience label; an entry without one is left alone.
    // `wisdomValue` is not shown.
    void SetExpForStep(int expValue, int wisdomValue, engine::Node* entry);
    // The story term and the found item's picture of an entry.
    void SetStory(engine::Node* entry, const std::string& term);
    void SetItemImage(engine::Node* entry, const std::string& picture);
    static StoryTemplateParent* StoryOf(engine::Node* entry);

    // Called by an entry that is being destroyed: the log lets go of it.
    void ForgetEntry(const engine::Node* entry);
    // Whether `entry` is still the log's entry of that name (its memory may hold a newer entry).
    bool IsLiveEntry(const engine::Node* entry, const std::string& name) const;

    // Unopened treasures outlive a restart: each found one is noted in Player::Quests (a list
    // nothing else uses, so the save file keeps its members) with Title "Treasure|Ad" or
    // "Treasure|Item" and id its entry's number, until it is opened or replaced at the waiting
    // place. RestoreTreasures, once at start-up, puts the noted ones back into the log.
    static constexpr const char* kTreasureTag = "Treasure";
    void RestoreTreasures();
    // The treasure entry was opened (or is being dropped): it no longer needs keeping.
    void ForgetTreasure(const engine::Node* entry);

    // What the log holds.
    engine::Node* LastEntry() const { return template_; }
    // The entries created and not yet removed, oldest first (a waiting treasure included).
    const std::vector<engine::Node*>& CurrentExplorerSteps() const { return CurrentExplorerSteps_; }
    int StepIndex() const { return StepIndex_; }
    int destroyIndex() const { return destroyIndex_; }
    engine::Node* CurrentChestToOpen() const { return CurrentChestToOpen_; }

    // Scene references.
    engine::Node* StoryLogParent = nullptr;
    engine::Node* CurrentChestToOpenParent = nullptr;  // where an unopened treasure waits
    engine::Node* HintParent = nullptr;                // where the defeat-streak hint is pinned
    engine::Template StepTemplate, StepWithCrapLootTemplate, HealTemplate, FightTemplate, FightDropTemplate,
        PlayerDeathTemplate, FinishMissionTemplate, ItemTresureTemplate, HeroLevelUpTemplate,
        AdTresureTemplate, TrapTemplate, HintTemplate;

    std::string kindName() const override { return "ExploreLog"; }

  private:
    // Entry operations share this: build the kind's template as the newest entry.
    void NewEntry(const engine::Template& kind);
    void NoteTreasure(bool itemTresure);
    // Drops list entries already marked for destruction (a waiting treasure destroys itself when
    // opened), so the count of the log is right within the frame too.
    void PruneEntries();

    engine::Node* template_ = nullptr;
    std::vector<engine::Node*> CurrentExplorerSteps_;
    int StepIndex_ = 0;
    int destroyIndex_ = 0;
    engine::Node* CurrentChestToOpen_ = nullptr;
    engine::Node* hint_ = nullptr;
};
