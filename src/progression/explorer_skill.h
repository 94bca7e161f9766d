// One explorer skill entry: its record, price, purchase with experience and upgrade track.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/node.h"
#include "state/records.h"

class ExplorerSkillView;
class ExplorerSkillManager;
class HeroLevelUP;
class PlayerMainPanel;
class ProgressionExploration;

class ExplorerSkill : public engine::Component {
  public:
    // Set-up on the first start: creates the record when missing and applies it. The skills
    // manager runs it too, so that every record exists before anything reads it.
    void Start() override { SetUp(); }
    void SetUp();
    bool isSetUp() const { return setUp_; }

    void LevelUp();
    void BuyUpgrade();
    void CreateNewData();
    void SetNewCostAndBookLevel(bool isFirstLoad);
    // Takes the price out of the experience bank; false when the bank holds less.
    bool RemoveExpFromBank(std::int64_t Cost);
    void AddToCurrentLevel(std::int64_t Cost);
    void CheckPlayerLevelUp();
    void checkUnlockedUpgrade();
    void SetCurrentUpgrade();
    void SetStarsUI();
    void checkUpgrades();

    // The record of SkillID, or null before the set-up created it.
    ExplorerSkillPlayerData* Record() const;
    // The entry's lock overlay is shown: a skill of the chain before it has no level yet.
    bool isLocked() const;
    // A further level would change nothing: the step this skill shortens already lasts the
    // shortest time on the explored level (Pathfinding for exploring, Medicine for resting).
    // Such a level is not sold; a longer level's steps make it worth buying again.
    bool isMaxed();
    // Shows the maxed mark in place of the price, or the price again.
    void ShowMaxed(bool maxed);

    std::string SkillID;
    std::string SkillIcon;    // picture path
    std::string SkillName;    // term
    std::string Desctiption;  // term
    ExplorerSkill* SkillToUnlock = nullptr;
    ExplorerSkillView* explorerSkillView = nullptr;
    float BaseCost = 0;
    std::int64_t CurrentCost = 0;
    float CostMultiplier = 1;
    int BookLevel = 0;
    int SkillLevel = 0;
    std::vector<ExplorerSkillUpgrade> Upgrades;  // the track as designed
    std::vector<engine::Node*> Stars;
    ::HeroLevelUP* HeroLevelUP = nullptr;
    bool upgrades = false;
    bool isSpecial = false;

    // The top bar, for its level-up indicator.
    PlayerMainPanel* playerMainPanel = nullptr;
    ExplorerSkillManager* skillManager = nullptr;

    std::string kindName() const override { return "ExplorerSkill"; }

  protected:
    // BaseCost as the first price: truncated toward zero to 32 bits.
    std::int64_t BasePrice() const;
    ExplorerSkillPlayerData& EnsureRecord();

  private:
    // The first purchase of "Skill_2_Base" sets the exploration loop going.
    void StartExploreAfterFirstPurchase();
    bool setUp_ = false;
    bool maxedShown_ = false;
    std::string buyStyle_;  // the level-up button's look while a level is for sale
    bool explorationLookedUp_ = false;
    ProgressionExploration* exploration_ = nullptr;
};
