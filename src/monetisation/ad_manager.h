// AdManager: the one way every screen asks for a rewarded ad, and where its reward is granted.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/component.h"
#include "engine/rewarded_ads.h"

class AdItemDrops;
class BookParent;
class ExploreManager;
class MissionPrefab;
class TopBar;
class SkillTreeMain;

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

    // What a completed ad does in screens that are built by their own builders. The owning screen
    // installs its entries when it is built (find the AdManager with FindObjectOfType, or take it
    // from the builder); an empty entry grants nothing for that type (logged), the orb still counts.
    struct Slots {
        // Treasure popup (PopUpExploreTresureManager): its `Reward`, and closing it.
        std::function<int()> tresureReward;
        std::function<void()> closeTresurePopup;
        // Book panel: the ReadBook completion on `book` (30 minutes off, or finish the book).
        std::function<void()> readBook;
        // Mission entry: the Mission completion on `Mission` (finish now, show the take-reward button).
        std::function<void()> mission;
        // Welcome-back window: its `numberOfFightItems`, and destroying the window.
        std::function<int()> welcomeBackFightItems;
        std::function<void()> closeWelcomeBack;
        // Inventory panel: bank = 0, silver += 2 x GetCost(), CleanInventory().
        std::function<void()> doubleInventory;
        // Elixir panel: ElixirManager.StartElixir().
        std::function<void()> elixirBoost;
        // Daily popup: isDoubleReward = true, then ClaimDailyReward().
        std::function<void()> doubleDaily;
        // Item-treasure popup: closing it after the rare item was given.
        std::function<void()> closeItemTresurePopup;
        // Talent tree: gold -= skillTreeMain.ResetSkillTreeCost, ResetTalentTree().
        std::function<void()> resetSkillTree;
        // Fame panel: the doubled-training start; its BonusTimer routine runs on this AdManager.
        std::function<void(AdManager&)> doubleTrainingClick;
        // Orb panel: OrbManager.Refresh after each completed ad.
        std::function<void()> orbRefresh;
    };

    // The ad service's game identifier; the desktop sponsor service needs none.
    static constexpr const char* gameID = "wayfarer-desktop";

    // Requests an ad; `adtype` names the request for the log only.
    void ShowRewardedAd(const std::string& adtype);
    // Grants the reward of the pending `adType`, then one orb point.
    void RewardedAdCompletedHandler(const std::string& network, const std::string& location);

    AdType adType = AdType::OpenAdTresure;
    AdTresureType adTresureType = AdTresureType::Gold;
    // An ad is on show: set when one starts, cleared when it ends however it ended (a desktop
    // ad takes no focus, so no focus return would clear it).
    bool isAd = false;
    std::int64_t BackReward = 0;
    std::int64_t bonusCart = 0;
    std::int32_t backMultiplier = 0;
    BookParent* book = nullptr;
    MissionPrefab* Mission = nullptr;
    SkillTreeMain* skillTreeMain = nullptr;
    TopBar* scene = nullptr;
    ExploreManager* manager = nullptr;
    std::int32_t tresureMultiplier = 0;
    // The loot component the Back and ItemTresure rewards drop items through; found when first needed.
    AdItemDrops* dropManager = nullptr;

    Slots slots;

    ~AdManager() override;
    void Start() override;
    void OnDestroy() override;
    std::string kindName() const override { return "AdManager"; }

  private:
    void OpenTresure(int multiplier);
    void WelcomeBackDoubled();
    void ItemTresure();
    void RefreshOrb();
    AdItemDrops* Drops();
    void Unsubscribe();

    std::shared_ptr<engine::RewardedAds> service_;
    engine::RewardedAds::SubscriptionId subscription_ = 0;
    engine::RewardedAds::SubscriptionId finishedSubscription_ = 0;
};
