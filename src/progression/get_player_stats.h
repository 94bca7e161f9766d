// Hero statistics formulas: attack, defence, health, experience and step durations from the game state.
#pragma once

class GetPlayerStats {
  public:
    static int GetPlayerMaxHealth();
    static int GetPlayerAttack();
    static int GetPlayerDefense();
    static int GetPlayerSpeed();

    // Experience per exploration step.
    static int GetPlayerExpOnClick();
    // Experience per rest tick; ExpForStep is that of the current exploration level.
    static int GetHealExp(int ExpForStep);
    // Health per rest tick, less 1.
    static int GetPlayer_Heal();
    // Seconds the rest tick is shortened by.
    static int GetPlayer_Medicine();

    // No step lasts less than this many seconds.
    static constexpr float kShortestStep = 0.3f;
    // Step durations in seconds from the level's nominal duration; never below kShortestStep.
    static float GetPlayerExplorerStepSpeed(float Current);
    static float GetPlayerHealStepSpeed(float Current);
    static float GetPlayerFightStepSpeed(float Current);

    // Seconds removed from every step by the mount in use.
    static float GetMountBonus();
    // Seconds removed from the exploration step by "Skill_2_Base".
    static float GetPlayer_SKILL_2_BASE();

    static int GetPlayer_SKILL_1_BASE();
    static int GetPlayer_Ranger();
    static int GetPlayer_Swordsmanship();
    static int GetPlayer_Fencing();
    static int GetPlayer_Blocking();
    static int GetPlayer_Guardian();
};
