// Treasures in the whole game: free starter chests of a new game, the popups opened from the log,
// the start-up reward refresh and the desktop sponsor ad watched or closed early.
#include "scene/treasure_screens.h"

#include <gtest/gtest.h>

#include "engine/button.h"
#include "engine/date_time.h"
#include "engine/platform.h"
#include "exploration/ad_tresure_template.h"
#include "exploration/explore_manager.h"
#include "exploration/explore_tresure_manager.h"
#include "exploration/pop_up_explore_tresure_manager.h"
#include "scene/game_app.h"
#include "state/player.h"
#include "support/temp_dir.h"

namespace {

class Online final : public engine::Connectivity {
  public:
    bool Reachable() const override { return true; }
};

struct TreasureScreensTest : ::testing::Test {
    testing_support::TempDir dir;
    std::unique_ptr<GameApp> app;
    ExploreManager* explore = nullptr;

    void SetUp() override {
        GameOptions o;
        o.dataDir = dir.str();
        o.clock = std::make_shared<engine::FakeClock>(
            engine::DateTime{engine::DateTime::FromUnixMillisecondsUtc(1798000000000LL)});
        o.seed = 3;
        o.language = "en";
        app = std::make_unique<GameApp>(o);
        ASSERT_EQ(app->error(), "");
        engine::Platform::Instance().connectivity = std::make_shared<Online>();
        app->Advance(6);  // past the loading sequence
        explore = app->root().Find("Systems/Exploration")->Get<ExploreManager>();
    }

    // A new treasure entry in the log, opened with its own button.
    void OpenFromLog(bool itemTreasure) {
        itemTreasure ? explore->NewItemTresureText() : explore->NewAdTresure();
        engine::Node* open = explore->template_->Find("Open");
        ASSERT_NE(open, nullptr);
        ASSERT_TRUE(open->Get<engine::Button>()->Click());
    }
    engine::Node* Popup(const char* name) {
        engine::Node* found = nullptr;
        for (const auto& c : app->root().Child("Popups")->children())
            if (!c->destroyed() && c->name() == name) found = c.get();
        return found;
    }
    engine::Button* ButtonOf(engine::Node* popup, const char* name) {
        auto* n = popup ? popup->Find(std::string("Card/Buttons/") + name) : nullptr;
        return n ? n->Get<engine::Button>() : nullptr;
    }
    static bool Shown(engine::Button* b) { return b && b->node()->activeInHierarchy(); }
};

}  // namespace

TEST_F(TreasureScreensTest, TheFirstSixTreasuresOfANewGameAreFreeOfEitherKind) {
    ASSERT_EQ(Player::FreeStarterChest, 6);
    const auto* level = explore->CurrentData;
    auto* manager = app->root().Find("Systems/Treasures")->Get<ExploreTresureManager>();
    EXPECT_EQ(manager->CurrentMaxSilverReward, level->MaxSilverTresure) << "refreshed at start";
    EXPECT_EQ(manager->CurrentMaxGoldReward, level->MaxGoldTresure);

    for (int i = 0; i < 6; ++i) {
        const bool itemTreasure = i % 2 == 1;
        SCOPED_TRACE(i);
        const std::size_t items = Player::Inventory->size();
        OpenFromLog(itemTreasure);
        if (itemTreasure) {
            EXPECT_EQ(Popup("ItemTresurePopup"), nullptr);
            ASSERT_EQ(Player::Inventory->size(), items + 1);
            EXPECT_EQ(Player::Inventory->back()->rarity, Item::Rarity::Common);
            continue;
        }
        engine::Node* popup = Popup("TresurePopup");
        ASSERT_NE(popup, nullptr);
        EXPECT_TRUE(popup->layout.popup);
        EXPECT_TRUE(Shown(ButtonOf(popup, "Open")));
        EXPECT_TRUE(Shown(ButtonOf(popup, "Close")));
        EXPECT_FALSE(Shown(ButtonOf(popup, "Ad")) || Shown(ButtonOf(popup, "AdDouble")));
        auto* chest = popup->Get<PopUpExploreTresureManager>();
        const int silver = Player::PlayerSilver, gold = Player::PlayerGold;
        const auto exp = Player::PlayerCurrentExp;
        ASSERT_TRUE(ButtonOf(popup, "Open")->Click());
        EXPECT_EQ(
            Player::PlayerSilver - silver + Player::PlayerGold - gold + (Player::PlayerCurrentExp - exp),
            chest->Reward);
        app->Advance(0.1);
        EXPECT_EQ(Popup("TresurePopup"), nullptr);
    }
    EXPECT_EQ(Player::FreeStarterChest, 0);

    // The seventh is rolled: never the starter layout again (leaving is offered only beside an ad).
    OpenFromLog(false);
    engine::Node* popup = Popup("TresurePopup");
    ASSERT_NE(popup, nullptr);
    EXPECT_FALSE(Shown(ButtonOf(popup, "Open")) && Shown(ButtonOf(popup, "Close")));
}

TEST_F(TreasureScreensTest, ASponsorAdClosedEarlyGrantsNothingAndOneWatchedToTheEndPaysTheChest) {
    Player::FreeStarterChest = 0;
    engine::Node* popup = nullptr;
    engine::Button* adButton = nullptr;
    int factor = 0;
    for (int i = 0; i < 50 && !adButton; ++i) {
        OpenFromLog(false);
        popup = Popup("TresurePopup");
        ASSERT_NE(popup, nullptr);
        if (Shown(ButtonOf(popup, "Ad"))) {
            adButton = ButtonOf(popup, "Ad");
            factor = 1;
        } else if (Shown(ButtonOf(popup, "AdDouble"))) {
            adButton = ButtonOf(popup, "AdDouble");
            factor = 2;
        } else {
            ASSERT_TRUE(ButtonOf(popup, "Open")->Click());
            app->Advance(0.1);
        }
    }
    ASSERT_NE(adButton, nullptr);
    auto* chest = popup->Get<PopUpExploreTresureManager>();
    const int silver = Player::PlayerSilver, gold = Player::PlayerGold, orb = Player::OrbCurrentProgress;
    const auto exp = Player::PlayerCurrentExp;
    auto gained = [&] {
        return static_cast<long long>(Player::PlayerSilver - silver) + (Player::PlayerGold - gold) +
               (Player::PlayerCurrentExp - exp);
    };

    ASSERT_TRUE(adButton->Click());
    ASSERT_NE(app->root().Find("Popups/SponsorScreen"), nullptr);
    app->Advance(2);
    ASSERT_TRUE(app->root().Find("Popups/SponsorScreen/Card/Close")->Get<engine::Button>()->Click());
    app->Advance(1);
    EXPECT_EQ(gained(), 0);
    EXPECT_EQ(Player::OrbCurrentProgress, orb);
    ASSERT_EQ(Popup("TresurePopup"), popup) << "the chest is still there to open";

    app->Advance(11);  // past the sponsor service's cool-down
    // The paid chest closes its popup, so its reward is read while it is still there.
    const long long expected = static_cast<long long>(factor) * chest->Reward;
    ASSERT_TRUE(adButton->Click());
    ASSERT_NE(app->root().Find("Popups/SponsorScreen"), nullptr);
    app->Advance(5.3);
    EXPECT_EQ(gained(), expected);
    EXPECT_EQ(Player::OrbCurrentProgress, orb + 1);
    EXPECT_EQ(Popup("TresurePopup"), nullptr);
}
