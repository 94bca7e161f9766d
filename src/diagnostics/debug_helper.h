// The developer panel (a run started with --debug-panel): buttons that change the state directly
// to reach later content quickly or to test a service. None checks anything or saves; the next
// regular save writes what they changed.
#pragma once

#include <string>

#include "engine/component.h"

class CurrentProgressManager;
class ExploreManager;
class OrbManager;

class DebugHelper : public engine::Component {
  public:
    void AddCrystals();
    void AddOrb();
    void TrainingLevelUp();
    void AdRewardShow() {}  // does nothing by design: the button is kept for the panel's layout
    void AddSIlver();
    void AddExp();
    void AddLocationExp();
    void AddGold();
    void DealDamage();
    void StartFight();
    void ShowLeaderboard();
    // On the desktop the social platform is our service: both sign in through the device login;
    // there is no separate authorisation code, so `authCode` stays empty.
    void LoginSocial();
    void GPGActivate();
    void AddMonsterKills();
    void AddExpToCurrentLoc();
    void AddCartPoints();
    void AddBestPlayerPoints();
    void AddMountToCollection() {}  // does nothing by design

    std::string authCode;
    OrbManager* orb = nullptr;
    ExploreManager* explore = nullptr;
    CurrentProgressManager* progress = nullptr;

    std::string kindName() const override { return "DebugHelper"; }
};
