// The exploration scene of the log tests with the treasure component built as in the game: loot,
// the AdManager over a test ads service, the popups layer and a switchable network.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "engine/content_dir.h"
#include "engine/platform.h"
#include "exploration/ad_tresure_template.h"
#include "exploration/drop_manager.h"
#include "exploration/explore_fixture.h"
#include "exploration/explore_tresure_manager.h"
#include "exploration/item_tresure_popup.h"
#include "exploration/pop_up_explore_tresure_manager.h"
#include "monetisation/ad_manager.h"
#include "scene/treasure_screens.h"
#include "support/fake_rewarded_ads.h"

namespace testing_support {

class SwitchableNetwork final : public engine::Connectivity {
  public:
    bool Reachable() const override { return online; }
    bool online = true;
};

struct TreasureFixture : ExploreFixture {
    std::shared_ptr<FakeRewardedAds> ads = std::make_shared<FakeRewardedAds>();
    std::shared_ptr<SwitchableNetwork> network = std::make_shared<SwitchableNetwork>();
    std::shared_ptr<engine::Connectivity> savedNetwork;
    ExploreTresureManager* manager = nullptr;
    AdManager* adManager = nullptr;
    DropManager* drops = nullptr;
    engine::Node* popups = nullptr;

    void SetUp() override {
        ExploreFixture::SetUp();
        auto& platform = engine::Platform::Instance();
        savedNetwork = platform.connectivity;
        platform.connectivity = network;
        platform.ads = ads;
        auto& root = rt.root();
        engine::Node* systems = root.Child("Systems");
        drops = systems->AddChild("Fight")->Add<DropManager>();
        ASSERT_EQ(engine::ContentDir::Locate({}), "");
        ASSERT_EQ(drops->Load(engine::ContentDir::File("loot.json").string()), "");
        adManager = systems->AddChild("Ads")->Add<AdManager>();
        popups = root.AddChild("Popups");
        manager = TreasureScreens::Build(root);
        rt.Frame(0.016);  // Start: the ads subscription, the components find each other
        Player::FreeStarterChest = 0;
        Player::Inventory = NewList<Ref<InventoryItem>>();
    }
    void TearDown() override {
        engine::Platform::Instance().ads.reset();
        engine::Platform::Instance().connectivity = savedNetwork;
    }

    // The newest popup of a kind, or null.
    template <class T>
    T* Newest() {
        T* found = nullptr;
        for (const auto& c : popups->children())
            if (!c->destroyed())
                if (auto* t = c->Get<T>()) found = t;
        return found;
    }
    int LivePopups() { return static_cast<int>(Live(*popups).size()); }

    // A new treasure entry of the log, opened with its button.
    AdTresureTemplate* OpenFromLog(bool itemTreasure) {
        itemTreasure ? explore->exploreLog->NewItemTresureText() : explore->exploreLog->NewAdTresure();
        auto* chest = explore->exploreLog->LastEntry()->FindInChildren<AdTresureTemplate>();
        EXPECT_TRUE(chest && chest->btnOpen->Click());
        return chest;
    }
    // Shows one ad-treasure popup (as the log's open button does) and returns it.
    PopUpExploreTresureManager* ShowAdPopup() {
        manager->OpenTresure();
        return Newest<PopUpExploreTresureManager>();
    }
    // Removes the popups still shown.
    void ClearPopups() {
        popups->DestroyChildren();
        rt.Frame(0.016);
    }

    static bool Shown(const engine::Button* b) { return b && b->node()->activeSelf(); }
    static std::size_t InventorySize() { return Player::Inventory ? Player::Inventory->size() : 0; }
};

}  // namespace testing_support
