// The welcome-back screen: the offline reward for the time away, claimed plain or doubled.
#pragma once

#include <cstdint>

#include "engine/button.h"
#include "engine/component.h"
#include "engine/date_time.h"
#include "engine/image.h"
#include "engine/label.h"
#include "engine/node.h"
#include "ui/welcome_back_window.h"

class AdManager;
class ExploreManager;
class PopUpManager;
class SceneStartManager;

class WelcomeBack : public engine::Component, public WelcomeBackWindow {
  public:
    // No offer for absences up to this many seconds.
    static constexpr float kShortAbsenceSeconds = 15.f;

    void LoadWelcomeBack();
    void ClaimReward();
    void ClamRewardWithAd();
    void checkLeaderboardReward();
    void check();
    void claimLeadReward();

    std::string ExpIcon = "UI/Currency/Experience";
    std::string SilverIcon = "UI/Currency/Silver";
    SceneStartManager* startManager = nullptr;
    ExploreManager* explore = nullptr;
    engine::Label* RewardText = nullptr;
    engine::Node* Canvas = nullptr;
    std::int64_t reward = 0;
    AdManager* adManager = nullptr;
    engine::Button* AdButton = nullptr;
    engine::Button* NormalButton = nullptr;
    engine::TimeSpan TimeFromLastLogin;
    int numberOfFight = 0;
    int numberOfFightItems = 0;
    engine::Label* fightNumerPara = nullptr;  // "FIGHT", "ITEM"
    engine::Label* timePara = nullptr;        // "DAYS" (when there are any), "HOURS", "MINUTES", "SEC"
    engine::Label* capPara = nullptr;         // the cap: "HOURS", "MINUTES"
    bool isActive = false;
    std::int64_t bonusCart = 0;
    float timeOfStep = 0;
    int level = 0;
    engine::Node* leaderboardRewardContent = nullptr;
    engine::Node* dailyRewardContent = nullptr;
    PopUpManager* popupManager = nullptr;
    bool isRewardAvaiable = false;

    // The seconds t counted by the last computation.
    float countedSeconds = 0;

    std::string kindName() const override { return "WelcomeBack"; }

  private:
    void Close();
};
