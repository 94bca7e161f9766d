// AdManager: the one way every screen asks for a rewarded ad, and where its reward is granted.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/component.h"
#include "engine/rewarded_ads.h"

class AdItemDrops;

class AdManager : public engine::Component {
  public:
    enum class AdType : std::int32_t {
        OpenAdTresure = 0,
        OpenAdTresurex1 = 1,
        ReadBook = 2,
        Mission = 3,
        Back = 4,
        AdGold = 5,
        AdSilver = 6,
        DoubleInventory = 7,
        ElixirBoost = 8,
        DoubleDaily = 9,
        ItemTresure = 10,
        resetSkillTree = 11,
        doubleTrainingClick = 12,
    };
    enum class AdTresureType : std::int32_t { Gold = 0, Silver = 1, Exp = 2 };

    // What a completed ad grants. AdManager pays its own part of the completion table for the
    // request's type from the amounts here; `grant` is the requesting screen's part and runs after.
    struct Reward {
        // OpenAdTresure, OpenAdTresurex1: the treasure popup's Reward and its currency.
        std::int64_t tresureReward = 0;
        AdTresureType adTresureType = AdTresureType::Gold;
        // Back: the welcome-back amounts, paid backMultiplier times, and the items of its fights,
        // dropped twice.
        std::int64_t BackReward = 0;
        std::int64_t bonusCart = 0;
        std::int32_t backMultiplier = 0;
        int numberOfFightItems = 0;
        // Closing the popup, finishing the book or the mission, ...
        std::function<void()> grant;
    };

    // The ad service's game identifier; the desktop sponsor service needs none.
    static constexpr const char* gameID = "wayfarer-desktop";

    // Asks for an ad of `type` for `requester` and shows one if it is ready; `adtype` names the
    // request ("openTresure", "fastMission", ...) for the log. The request replaces any earlier
    // one, ready or not. Watched to the end, it grants `reward`, unless `requester` has been
    // destroyed by then; either way the orb gets its point.
    void ShowRewardedAd(AdType type, const std::string& adtype, const engine::Component& requester,
                        Reward reward);
    // Grants the reward of the latest request, then one orb point.
    void RewardedAdCompletedHandler(const std::string& network, const std::string& location);

    // The type of the latest request; kept after its completion.
    AdType adType() const { return adType_; }

    // An ad is on show: set when one starts, cleared when it ends however it ended (a desktop
    // ad takes no focus, so no focus return would clear it).
    bool isAd = false;
    // The loot component the Back and ItemTresure rewards drop items through; found when first needed.
    AdItemDrops* dropManager = nullptr;

    ~AdManager() override;
    void Start() override;
    void OnDestroy() override;
    std::string kindName() const override { return "AdManager"; }

  private:
    void OpenTresure(int multiplier);
    void WelcomeBackDoubled();
    void ItemTresure();
    AdItemDrops* Drops();
    void Unsubscribe();

    AdType adType_ = AdType::OpenAdTresure;
    engine::Weak<const engine::Component> requester_;
    Reward reward_;

    std::shared_ptr<engine::RewardedAds> service_;
    engine::RewardedAds::SubscriptionId subscription_ = 0;
    engine::RewardedAds::SubscriptionId finishedSubscription_ = 0;
};
