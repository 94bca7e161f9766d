// The item-treasure popup: a rare item for a watched ad, nothing when closed, offline and full cases.
#include "exploration/item_tresure_popup.h"

#include <gtest/gtest.h>

#include "exploration/treasure_fixture.h"

namespace {

using testing_support::TreasureFixture;

// Runs the item-treasure popup against the fixture's ad and network objects. Popup() opens
// treasures until a popup shows and hands it over with an empty inventory; the tests then click
// its open button or its close button. Completing the ad is what pays out, so the tests compare
// the state before and after ads->Complete(). Popup counts are read only after a frame has run.
struct ItemTresurePopupTest : TreasureFixture {
    // Opens item treasures until one shows the popup.
    ItemTresurePopup* Popup() {
        // One opening need not show a popup, so up to 200 are tried before the helper gives up.
        for (int i = 0; i < 200; ++i) {
            manager->OpenItemTresure();
            if (auto* p = Newest<ItemTresurePopup>()) {
                // Openings can leave items behind. Clearing them lets a later count of 1 mean the
                // ad's reward alone.
                Player::Inventory->clear();
                return p;
            }
        }
        ADD_FAILURE() << "no item popup in 200 openings";
        return nullptr;
    }
};

TEST_F(ItemTresurePopupTest, AWatchedAdGivesOneRareItemAndClosesThePopup) {
    auto* popup = Popup();
    ASSERT_NE(popup, nullptr);
    const int orb = Player::OrbCurrentProgress;
    ASSERT_TRUE(popup->OpenButton->Click());
    EXPECT_EQ(ads->shown, 1);
    EXPECT_FALSE(popup->OpenButton->interactable) << "one request per popup";
    EXPECT_EQ(InventorySize(), 0u) << "nothing before the ad ends";
    ads->Complete();
    ASSERT_EQ(InventorySize(), 1u);
    EXPECT_EQ(Player::Inventory->front()->rarity, Item::Rarity::Rare);
    EXPECT_GE(Player::Inventory->front()->id, 20);
    EXPECT_LT(Player::Inventory->front()->id, 80);
    EXPECT_EQ(Player::OrbCurrentProgress, orb + 1);
    rt.Frame(0.016);
    EXPECT_EQ(LivePopups(), 0);
}

TEST_F(ItemTresurePopupTest, ClosingGivesNothing) {
    auto* popup = Popup();
    ASSERT_NE(popup, nullptr);
    ASSERT_NE(popup->node()->Find("Card/Buttons/Close"), nullptr);
    ASSERT_TRUE(popup->node()->Find("Card/Buttons/Close")->Get<engine::Button>()->Click());
    rt.Frame(0.016);
    EXPECT_EQ(LivePopups(), 0);
    EXPECT_EQ(InventorySize(), 0u);
    EXPECT_FALSE(explore->isOpenTresure());
    EXPECT_EQ(ads->shown, 0);
}

TEST_F(ItemTresurePopupTest, AWatchedAdWithAFullInventoryGivesNothingAndStillCloses) {
    auto* popup = Popup();
    ASSERT_NE(popup, nullptr);
    // Set after Popup(), so the openings there still run with the usual slots. With none, even an
    // empty inventory is full.
    Player::NumberOfSlotsInInventory = 0;
    ASSERT_TRUE(popup->OpenButton->Click());
    ads->Complete();
    EXPECT_EQ(InventorySize(), 0u);
    rt.Frame(0.016);
    EXPECT_EQ(LivePopups(), 0);
}

TEST_F(ItemTresurePopupTest, OfflineTheAdCannotBeAskedFor) {
    // Goes first, because the button's state is checked without running a frame after the popup
    // opens.
    network->online = false;
    auto* popup = Popup();
    ASSERT_NE(popup, nullptr);
    EXPECT_FALSE(popup->OpenButton->interactable);
    popup->Open();  // even when called directly
    EXPECT_EQ(ads->shown, 0);
    EXPECT_EQ(adManager->adType(), AdManager::AdType::OpenAdTresure) << "no request was made";
}

TEST_F(ItemTresurePopupTest, WithNoAdReadyTheButtonStaysUsable) {
    auto* popup = Popup();
    ASSERT_NE(popup, nullptr);
    // The click itself still counts, but with no ad shown the button must not lock, or the second
    // click below would fail.
    ads->ready = false;
    ASSERT_TRUE(popup->OpenButton->Click());
    EXPECT_EQ(ads->shown, 0);
    EXPECT_TRUE(popup->OpenButton->interactable);
    ads->ready = true;
    ASSERT_TRUE(popup->OpenButton->Click());
    EXPECT_EQ(ads->shown, 1);
    ads->Complete();
    EXPECT_EQ(InventorySize(), 1u);
}

}  // namespace
