// PopUpExploreTresureManager: the ad-treasure popup, its rolled reward and its ways to open.
#pragma once

#include <cstdint>
#include <string>

#include "engine/button.h"
#include "engine/component.h"
#include "engine/label.h"
#include "engine/node.h"

class AdManager;
class ExploreTresureManager;

class PopUpExploreTresureManager : public engine::Component {
  public:
    enum class RewType : std::int32_t { none = 0, silver = 1, gold = 2, exp = 3 };

    // Each time the popup is shown: the buttons (a free starter chest, or by roll) and the reward.
    void OnEnable() override;

    // Open for free.
    void NormalOpen();
    // Open for a rewarded ad: doubled, or as shown.
    void Open();
    void Openx1();
    void Close();

    RewType rewType = RewType::none;
    std::int32_t Reward = 0;
    std::int32_t MaxSilver = 0, MaxGold = 0, MaxExp = 0;
    std::int32_t chanceOnAd = 0;
    engine::Label* rewardText = nullptr;
    engine::Label* text = nullptr;  // not written
    engine::Node* SilverImage = nullptr;
    engine::Node* GoldImage = nullptr;
    engine::Node* ExpImage = nullptr;
    engine::Button* OpenButton = nullptr;
    engine::Button* AdButton1x = nullptr;
    engine::Button* AdButton2x = nullptr;
    engine::Button* CloseButton = nullptr;
    ExploreTresureManager* manager = nullptr;
    AdManager* adManager = nullptr;

    std::string kindName() const override { return "PopUpExploreTresureManager"; }

  private:
    void ChooseButtons();
    void RollReward();
    void RequestAd(bool doubled);
};
