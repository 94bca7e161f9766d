// Fights: enemy-first turns, the armour pool, experience per blow, victory and defeat.
#pragma once

#include <string>

#include "engine/component.h"
#include "exploration/location_data.h"

class DropManager;
class ExploreManager;
class PlayerMainReference;
class StoryTemplateParent;

class FightManager : public engine::Component {
  public:
    enum class Turn { PlayerTurn = 0, EnemyTurn = 1 };

    void StartFight();
    engine::Routine Fight();
    void EnemyTurn();
    void PlayerTurn();
    engine::Routine FinishFight();
    void ButtonFinish();
    void GetReward();

    Turn turn = Turn::EnemyTurn;
    const EnemyData* CurrentEnemyData = nullptr;
    std::string EnemyName;
    int CurrentHP = 0;
    int MinDmg = 0, MaxDmg = 0;
    int ExpAfterKill = 0;
    int PlayerMinDmg = 1, PlayerMaxDmg = 1;
    int CurrentArmor = 0;
    float stepTime = 0;
    std::string ExploreButtonSkin = "UI/Buttons/Explore";
    std::string FightButtonSkin = "UI/Buttons/Fight";
    PlayerMainReference* playerMainReference = nullptr;
    DropManager* dropManager = nullptr;
    ExploreManager* exploreManager = nullptr;

    // A story parameter that is itself a term (an enemy's name) keeps the key in a parameter of
    // the same name with this suffix ("ENEMYNAME_TERM"), so it is translated again when the
    // language changes.
    static constexpr const char* kTermParameterSuffix = "_TERM";
    // Stands for the hero's name while the profile has none.
    static constexpr const char* kNamelessHeroTerm = "FIGHT_NAMELESS_HERO";
    // Defeats in a row on one level after which the log tells the player what to do, once.
    static constexpr int kDefeatsBeforeHint = 5;
    // The hint's sentences: go back to a level of this land, to the land before, or grow
    // stronger where there is nowhere to go back to. Parameters "ENEMY" and "HERO" (the fight
    // powers), "LEVEL" (the level number shown) or "LAND" (the land's name).
    static constexpr const char* kHintLevelTerm = "EXPLORE_HINT_LEVEL";
    static constexpr const char* kHintLandTerm = "EXPLORE_HINT_LAND";
    static constexpr const char* kHintStrongerTerm = "EXPLORE_HINT_STRONGER";
    int defeatStreak() const { return defeatStreak_; }

    void Start() override;
    void Update() override;

    std::string kindName() const override { return "FightManager"; }

  private:
    // Starts the end check unless one has already decided this fight.
    void StartEndCheck();
    // Countdown label, progress bar fill over `seconds` and the countdown routine of one fight step.
    void RunProgress(float seconds);
    void ResetProgress();
    void ShowButtonSkin(const std::string& picture);
    void ShowPortrait(StoryTemplateParent* story, const std::string& picture);
    // Redraws the location's progress label and next-level arrow after a blow.
    void RefreshCurrentProgress();

    // A defeat adds to the streak of the level it happened on; the fifth writes the hint.
    void CountDefeat();
    void ShowDefeatHint();

    bool outcomeDecided_ = false;  // victory pending or defeat handled
    int defeatStreak_ = 0;
    const ExplorerLevelData* streakLevel_ = nullptr;
    unsigned languageRevision_ = 0;
};
