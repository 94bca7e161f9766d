// ExploreTresureManager: the treasure reward maxima and the opening of both treasure kinds.
#pragma once

#include <cstdint>
#include <string>

#include "engine/component.h"
#include "engine/node.h"

class DropManager;
class ExploreManager;

class ExploreTresureManager : public engine::Component {
  public:
    // Maxima of the current level raised by the orb's chest bonus (gold 10, silver 100 without a level).
    void RefreshRewards();
    // The maxima of the current level without the orb bonus.
    void LoadData();
    // Shows the ad-treasure popup.
    void OpenTresure();
    // A common item at once, or now and then the popup offering a rare one for an ad.
    void OpenItemTresure();
    // Bound to the popups' close controls.
    void CloseWithout();
    // Bound to a control; opening for an ad is the popup's business.
    void OpenForAd() {}

    void Start() override;

    std::int32_t CurrentMaxSilverReward = 100;
    std::int32_t CurrentMaxGoldReward = 10;
    engine::Template ExploreTresurePopUpTemplate;
    engine::Template ItemExploreTresure;
    engine::Node* Parent = nullptr;
    ExploreManager* explore = nullptr;
    // The loot component item treasures drop through; found when first needed.
    DropManager* dropManager = nullptr;

    std::string kindName() const override { return "ExploreTresureManager"; }

  private:
    engine::Node* ShowPopup(const engine::Template& popup);
    void DropCommon();
    void Wire();
};
