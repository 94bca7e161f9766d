// The collections panel in the whole scene: buying and riding a mount, taking an avatar as the
// portrait, and the entries that cannot be bought.
#include "scene/collections_screen.h"

#include <gtest/gtest.h>

#include "engine/image.h"
#include "exploration/explore_manager.h"
#include "progression/get_player_stats.h"
#include "state/player.h"
#include "support/game_fixture.h"
#include "ui/game_hooks.h"

namespace {

// Walks the panel as a player would: pressing an entry opens a window over the lists, and buying
// and using happen there, while gold, owned entries and the mount or portrait in use are checked
// in the shared Player state. Owning and using are separate steps. A purchase also opens a reward
// popup, which the tests dismiss before they press the use button. Entries are addressed by row
// and key, so the paths fix the layout as well.
constexpr const char* kMounts = "MainCanvas/Screen/Inventory/Collections/Scroll/Mounts/List/";
constexpr const char* kAvatars = "MainCanvas/Screen/Inventory/Collections/Scroll/Avatars/List/";
constexpr const char* kWindow = "Popups/CollectionWindow/Card/";

struct CollectionsScreenTest : testing_support::GameFixture {
    // A failed assertion in here keeps the test body from running, so no test presses entries in a
    // panel that did not open.
    void SetUp() override {
        Launch();
        ASSERT_TRUE(Press("MainCanvas/NavBar/Inventory"));
        ASSERT_TRUE(Press("MainCanvas/Screen/Inventory/InventoryGroup/Header/Crystals/Collections"));
        ASSERT_TRUE(Shown("MainCanvas/Screen/Inventory/Collections"));
    }
    // Rows count from 0 with five mounts in each: the seventh mount has index 6, and 6 / 5 gives
    // row 1. The parentheses build a std::string first; without them two character pointers would
    // be added, which does not compile.
    std::string Mount(int row, const std::string& key) {
        return kMounts + ("Row" + std::to_string(row)) + "/" + key;
    }
    // The row cannot be worked out from the number in the key: AVATAR_NAME_25 stands in row 2, not
    // in row 4.
    std::string Avatar(int row, const std::string& key) {
        return kAvatars + ("Row" + std::to_string(row)) + "/" + key;
    }
    // Neither the node nor its image is checked for null, so the entry must exist.
    engine::Color PictureColor(const std::string& entry) {
        return Node(entry + "/Picture/Icon")->Get<engine::Image>()->color;
    }
};

}  // namespace

TEST_F(CollectionsScreenTest, EntriesStandFiveToARowGreyUntilOwned) {
    auto* list = Node(kMounts);
    ASSERT_NE(list, nullptr);
    // Thirteen mounts: rows of 5, 5 and 3.
    ASSERT_EQ(list->children().size(), 3u);
    EXPECT_EQ(list->Child("Row0")->children().size(), 5u);
    EXPECT_EQ(list->Child("Row1")->children().size(), 5u);
    EXPECT_EQ(list->Child("Row2")->children().size(), 3u);
    // Grey is a tint of 0.5 on the picture and owned is 1. Both values are exact in a float, so
    // comparing them for equality is sound.
    EXPECT_EQ(PictureColor(Mount(0, "PET_NAME_1")).r, 0.5f);
    EXPECT_EQ(Text(Mount(0, "PET_NAME_1") + "/Cost"), "20 gold");
    EXPECT_EQ(Text(Mount(2, "PET_NAME_13") + "/Cost"), "Special");
    EXPECT_TRUE(Shown(Mount(2, "PET_NAME_13") + "/Picture/Special"));
    EXPECT_FALSE(Shown(Mount(0, "PET_NAME_1") + "/Picture/Special"));
    EXPECT_TRUE(Player::collectionItemsBuyed->empty()) << "a new game owns no entry of its own";
}

TEST_F(CollectionsScreenTest, BuyingAMountTakesItsGoldOnceAndRidingItShortensTheStepByItsBonus) {
    Player::PlayerGold = 1000;
    auto* explore = app->runtime().FindObjectOfType<ExploreManager>();
    ASSERT_NE(explore, nullptr);
    // The same base step time goes into each later call, so a difference between the results comes
    // from the player's state and not from the input.
    const float base = explore->StepTime();
    ASSERT_GT(base, 0.f);
    const float before = GetPlayerStats::GetPlayerExplorerStepSpeed(base);
    const int speed = GetPlayerStats::GetPlayerSpeed();

    const std::string wolf = Mount(1, "PET_NAME_7");  // 350 gold, 10 %
    ASSERT_TRUE(Press(wolf));
    EXPECT_EQ(Text(std::string(kWindow) + "Name"), "Grey Wolf");
    EXPECT_EQ(Text(std::string(kWindow) + "Rarity"), "Epic");
    EXPECT_EQ(Text(std::string(kWindow) + "Bonus"), "Step speed bonus: 10% of speed");
    EXPECT_EQ(Text(std::string(kWindow) + "Buttons/Buy/Label"), "Buy for 350");
    // Before the purchase the window shows only the buy button; once the mount is owned, the use
    // button takes its place.
    EXPECT_FALSE(Shown(std::string(kWindow) + "Buttons/Use"));
    ASSERT_TRUE(Press(std::string(kWindow) + "Buttons/Buy"));
    EXPECT_EQ(Player::PlayerGold, 650);
    EXPECT_TRUE(Player::collectionItemsBuyed->contains("PET_NAME_7"));
    ASSERT_EQ(Player::ownedMounts->size(), 1u);
    // Paid once: the buy button is gone, and pressing it again takes nothing.
    EXPECT_FALSE(Press(std::string(kWindow) + "Buttons/Buy"));
    EXPECT_EQ(Player::PlayerGold, 650);
    EXPECT_EQ(Player::ownedMounts->size(), 1u);
    // The panel behind has turned the entry white and owned.
    EXPECT_EQ(PictureColor(wolf).r, 1.f);
    EXPECT_EQ(Text(wolf + "/Cost"), "Owned");
    ASSERT_TRUE(Press("Popups/UniversalPopup/RewardPanel/Ok"));

    // Owning it changes nothing yet; riding it does.
    EXPECT_EQ(GetPlayerStats::GetPlayerExplorerStepSpeed(base), before);
    ASSERT_TRUE(Press(std::string(kWindow) + "Buttons/Use"));
    EXPECT_EQ(Node("Popups/CollectionWindow"), nullptr) << "using closes the window";
    EXPECT_EQ(Player::MountItem->id, 1);
    EXPECT_EQ(Player::MountItem->name.value_or(""), "PET_NAME_7");
    EXPECT_EQ(Player::MountItem->IconName.value_or(""), "Mounts/GreyWolf");
    // The bonus is kept as a percentage, 10 for 10 %, and not as a factor such as 0.1 or 1.1.
    EXPECT_FLOAT_EQ(Player::MountItem->SpeedMultiplier, 10.f);
    // The step is a time in seconds, so faster means smaller and the gain is the old value minus
    // the new one. The bonus takes off a tenth of the hero's speed: at speed 5 the step would be
    // 0.5 s shorter. The tolerance absorbs float rounding.
    EXPECT_NEAR(before - GetPlayerStats::GetPlayerExplorerStepSpeed(base), 0.1f * static_cast<float>(speed),
                1e-4)
        << "step " << base << " s at speed " << speed;

    // Its window now offers nothing: the mount in use cannot be taken again.
    ASSERT_TRUE(Press(wolf));
    EXPECT_TRUE(Shown(std::string(kWindow) + "Buttons/Use"));
    // The button is visible but does not accept a press, so both states are checked separately.
    EXPECT_FALSE(Pressable(std::string(kWindow) + "Buttons/Use"));
    EXPECT_FALSE(Shown(std::string(kWindow) + "Buttons/Buy"));

    // The equipment panel shows it in the mount slot with its bonus.
    ASSERT_TRUE(Press(std::string(kWindow) + "Top/Close"));
    // The equipment button belongs to the inventory's own header, so the test goes back from the
    // collections first.
    ASSERT_TRUE(Press("MainCanvas/Screen/Inventory/Collections/Header/Back"));
    ASSERT_TRUE(Press("MainCanvas/Screen/Inventory/InventoryGroup/Header/Tools/Equipment"));
    const std::string equipment = "MainCanvas/Screen/HeroCanvas/Pages/HeroEquipment/Equipment/";
    EXPECT_EQ(Node(equipment + "Card/Slots/Mount/Slot/Item/Icon")->Get<engine::Image>()->picture,
              "Mounts/GreyWolf");
    EXPECT_EQ(Text(equipment + "TotalsCard/MountBonus"), "Mount speed bonus: 10%");

    // The next run rides it still.
    const float riding = GetPlayerStats::GetPlayerExplorerStepSpeed(base);
    // The step time while riding is read before the quit. Comparing it exactly after the launch
    // would reveal a bonus that was lost or applied twice.
    ASSERT_EQ(app->Quit(), "");
    Launch();
    EXPECT_EQ(Player::MountItem->name.value_or(""), "PET_NAME_7");
    EXPECT_EQ(GetPlayerStats::GetPlayerExplorerStepSpeed(base), riding);
    EXPECT_TRUE(Player::collectionItemsBuyed->contains("PET_NAME_7"));
    EXPECT_EQ(Player::PlayerGold, 650);
}

TEST_F(CollectionsScreenTest, ShortGoldAndSpecialEntriesOfferNoPurchase) {
    // One gold short of the price of 20: the buy button is still shown but refuses the press,
    // unlike a special entry, which shows no button at all.
    Player::PlayerGold = 19;
    ASSERT_TRUE(Press(Mount(0, "PET_NAME_1")));  // 20 gold
    EXPECT_TRUE(Shown(std::string(kWindow) + "Buttons/Buy"));
    EXPECT_FALSE(Press(std::string(kWindow) + "Buttons/Buy"));
    EXPECT_EQ(Player::PlayerGold, 19);
    EXPECT_FALSE(Player::collectionItemsBuyed->contains("PET_NAME_1"));
    ASSERT_TRUE(Press(std::string(kWindow) + "Top/Close"));

    // Plenty of gold rules out a short purse as the reason for the missing buttons. One mount and
    // one avatar are tried, as the two lists are separate.
    Player::PlayerGold = 100000;
    for (const std::string& special : {Mount(2, "PET_NAME_13"), Avatar(2, "AVATAR_NAME_25")}) {
        ASSERT_TRUE(Press(special)) << special;
        EXPECT_FALSE(Shown(std::string(kWindow) + "Buttons/Buy")) << special;
        EXPECT_FALSE(Shown(std::string(kWindow) + "Buttons/Use")) << special;
        ASSERT_TRUE(Press(std::string(kWindow) + "Top/Close"));
    }
    // The loop closed this window, so it is opened again to read its text, which tells where the
    // avatar comes from in place of a bonus.
    ASSERT_TRUE(Press(Avatar(2, "AVATAR_NAME_25")));
    EXPECT_EQ(Text(std::string(kWindow) + "Bonus"), "Comes with the founder pack.");
    EXPECT_EQ(Player::PlayerGold, 100000);
    // Still empty after every window opened here, so looking at an entry or pressing a refused
    // button records no ownership.
    EXPECT_TRUE(Player::collectionItemsBuyed->empty());
}

TEST_F(CollectionsScreenTest, ABoughtAvatarBecomesTheHerosPortrait) {
    Player::PlayerGold = 60;
    std::vector<std::string> published;
    // The hook notes each id it is given. It holds the local vector by reference, so it is valid
    // only while this test body runs.
    GameHooks::Running().updatePlayerData = [&](const std::string& id) { published.push_back(id); };
    const std::string dwarf = Avatar(1, "AVATAR_NAME_6");  // 50 gold, the sixth portrait
    ASSERT_TRUE(Press(dwarf));
    EXPECT_FALSE(Shown(std::string(kWindow) + "Bonus")) << "an avatar that is not special has no text";
    EXPECT_EQ(Text(std::string(kWindow) + "Rarity"), "Rare");
    ASSERT_TRUE(Press(std::string(kWindow) + "Buttons/Buy"));
    EXPECT_EQ(Player::PlayerGold, 10);
    ASSERT_TRUE(Press("Popups/UniversalPopup/RewardPanel/Ok"));
    ASSERT_TRUE(Press(std::string(kWindow) + "Buttons/Use"));
    // Portraits count from 0, so the sixth one has the id 5. The same number, written as text, is
    // what the hook receives.
    EXPECT_EQ(Player::PortraitID, 5);
    // The whole list is compared, so exactly one update was sent: buying the avatar published
    // nothing, and using it published once.
    EXPECT_EQ(published, std::vector<std::string>{"5"}) << "the new portrait goes to the backend";
    ASSERT_TRUE(Press("MainCanvas/NavBar/Explore"));
    EXPECT_EQ(Node("MainCanvas/TopBar/Row/Portrait")->Get<engine::Image>()->picture, "Portraits/Dwarf");
}
