// Fights: enemy-first turns, the armour pool, experience per blow, victory and defeat.
#pragma once

#include <string>

#include "engine/component.h"
#include "exploration/location_data.h"

class DropManager;
class ExploreManager;
class PlayerMainReference;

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

    std::string kindName() const override { return "FightManager"; }
};
