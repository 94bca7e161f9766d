// The one popup window: a text message, a reward notice, the daily reward, the elixir offer or
// the scroll of wisdom.
#pragma once

#include <string>

#include "engine/button.h"
#include "engine/component.h"
#include "engine/image.h"
#include "engine/label.h"
#include "engine/node.h"
#include "ui/daily_rewards_database.h"

// Serves five kinds of window with one component: the caller sets type, and show switches on the
// matching panel and fills it. The daily kind adds a cycle of its own, in which ShowDailyReward
// decides whether today's reward is open and ClaimDailyReward pays it and turns the window into a
// reward notice. Widgets are plain pointers that start null, and the methods test them before use.
class UniversalPopup : public engine::Component {
  public:
    enum class Type { popup = 0, iconReward = 1, dailyReward = 2, elixir = 3, scrollOfWisdom = 4 };

    void show(const std::string& text, int level);
    void ShowPopupUniversal(const std::string& textKey, int level);
    void ShowReward(const std::string& rewardSprite, const std::string& titleKey, long long reward,
                    const std::string& descKey);
    void ShowDailyReward();
    void ClaimDailyReward();
    void ClaimDailyForAd();
    void CLose();
    void cleadData() {}
    engine::Routine RefresfDailyRewardLabel();

    // "HH:MM:SS" from now to the last instant of today (local time).
    static std::string TimeLeftToday();

    // Source of both the amount shown and the amount paid. When null, a claim pays 0 but still
    // marks the day as taken.
    const DailyRewardsDatabase* dailyRewardDatabase = nullptr;
    engine::Label* levelToUnlock = nullptr;  // holds the "UNLOCKLEVEL" parameter (the text label)
    engine::Node* RewardPanel = nullptr;
    engine::Node* UniversalPanel = nullptr;
    engine::Node* DailyRewardPanel = nullptr;
    engine::Node* ElixirPanel = nullptr;
    engine::Node* ScrollOfWisdomPanel = nullptr;
    // Has to be set before show, which chooses the panel by it.
    Type type = Type::popup;
    engine::Label* textLabel = nullptr;
    std::string SilverReward = "UI/Currency/Silver";
    engine::Button* ClaimDailyRewardBtn = nullptr;
    engine::Button* ClaimDailyRewardBtnADS = nullptr;
    engine::Label* DayMainLabel = nullptr;
    engine::Label* RewardValue = nullptr;
    engine::Label* timerLabel = nullptr;
    engine::Label* InfoText = nullptr;
    engine::Node* TakenArt = nullptr;
    engine::Node* NoInternetLabel = nullptr;
    engine::Label* IncomePara = nullptr;
    // Read and cleared by ClaimDailyReward, so it has to be set before the claim.
    bool isDoubleReward = false;
    engine::Image* rewardImage = nullptr;
    engine::Label* rewardText = nullptr;
    engine::Label* TitleTextReward = nullptr;
    int itemNumber = 0;

    std::string kindName() const override { return "UniversalPopup"; }

  private:
    void Activate(engine::Node* on);
    // Set by the first ShowDailyReward and not reset, so one window runs one countdown.
    bool countdownRunning_ = false;
};
