// The artifact grid and its purchase window in the whole scene, and the inventory's crystal
// counters.
#include "scene/artifacts_screen.h"

#include <gtest/gtest.h>

#include "engine/image.h"
#include "state/crystals.h"
#include "state/player.h"
#include "support/game_fixture.h"

namespace {

// Drives the launched game by node paths: a test sets the hero level and the crystal counts
// straight in the shared Player and Crystals state, presses its way to a screen, and compares the
// labels and pictures it finds there with that state. State is changed before the page or window
// that judges it is opened, or opened again, so the order of the steps matters. A quit followed by
// a launch checks what was saved. The three prefixes end in a slash so that a child's name can be
// appended directly.
constexpr const char* kGrid = "MainCanvas/Screen/HeroCanvas/Pages/HeroStats/Artifacts/Grid/";
constexpr const char* kWindow = "Popups/ArtifactPopup/Card/";
constexpr const char* kTrade =
    "MainCanvas/Screen/WorldCanvas/SkillDrawer/Pages/MainSkills/List/Trade/Content/Row/";

struct ArtifactsScreenTest : testing_support::GameFixture {
    void SetUp() override { Launch(); }
    // Overwrites the four counts and adds nothing to what was held, so a test knows the exact
    // totals: (10, 7, 4, 2) leaves 10 Frylite, 7 Inum, 4 Uldar and 2 Errote.
    void SetCrystals(int frylite, int inum, int uldar, int errote) {
        Crystals::Record("Frylite").collected = frylite;
        Crystals::Record("Inum").collected = inum;
        Crystals::Record("Uldar").collected = uldar;
        Crystals::Record("Errote").collected = errote;
    }
    // A failed ASSERT in here leaves only this helper. The calling test carries on, and its own
    // checks then fail on the page that did not open.
    void OpenStats() {
        ASSERT_TRUE(Press("MainCanvas/NavBar/Hero"));
        ASSERT_TRUE(Press("MainCanvas/Screen/HeroCanvas/Tabs/HeroStats"));
    }
    // A missing node or image gives a text with the path instead of a null access, so the failed
    // comparison prints which path was wrong.
    std::string Picture(const std::string& path) {
        auto* n = Node(path);
        return n && n->Get<engine::Image>() ? n->Get<engine::Image>()->picture : "<missing " + path + ">";
    }
};

}  // namespace

TEST_F(ArtifactsScreenTest, AnArtifactTakesEveryCrystalItCostsOnceAndGrantsItsSkillLevels) {
    // "Merchant's Scales": 10 Frylite and 5 Uldar, +2 Trade, from hero level 3.
    Player::PlayerLevel = 3;
    // Frylite is exactly enough for the price and Uldar one short of 5, so a single missing
    // crystal is what blocks the purchase. The 7 Inum are there to show later that they are not
    // touched.
    SetCrystals(10, 7, 4, 2);
    // Price, level text and artifact levels are read before the purchase, so the later checks
    // measure the change and do not depend on the starting values.
    const std::string price = Text(std::string(kTrade) + "LevelUpButton/Cost");
    const std::string level = Text(std::string(kTrade) + "Text/Head/Level");
    const int tradeArtifactLevels = Player::ExplorerSkillDatabase->at("Trade")->ArtifactLevels;
    OpenStats();
    // The grid already shows the picture for buying although the Uldar is short: it follows the
    // hero level, not the crystals held.
    EXPECT_EQ(Picture(std::string(kGrid) + "ARTIFACT_2/Icon"), "UI/Artifacts/ToBuy");

    ASSERT_TRUE(Press(std::string(kGrid) + "ARTIFACT_2"));
    EXPECT_EQ(Text(std::string(kWindow) + "Name"), "Merchant's Scales");
    EXPECT_EQ(Text(std::string(kWindow) + "Bonuses/Bonus"), "+2 Trade");
    EXPECT_TRUE(Shown(std::string(kWindow) + "Costs/Frylite"));
    EXPECT_TRUE(Shown(std::string(kWindow) + "Costs/Uldar"));
    EXPECT_FALSE(Shown(std::string(kWindow) + "Costs/Inum")) << "a crystal it does not cost stays hidden";
    EXPECT_EQ(Text(std::string(kWindow) + "Costs/Uldar/Value"), "5");
    // One Uldar short: nothing can be bought.
    EXPECT_FALSE(Press(std::string(kWindow) + "Buttons/Buy"));
    EXPECT_FALSE(Player::Unlocked_Artifacts->contains("ARTIFACT_2"));
    ASSERT_TRUE(Press(std::string(kWindow) + "Buttons/Close"));

    // The window was closed before this change and is opened again after it, so the buy button is
    // judged on the new count: 5 held against 5 asked is enough.
    Crystals::Record("Uldar").collected = 5;
    ASSERT_TRUE(Press(std::string(kGrid) + "ARTIFACT_2"));
    ASSERT_TRUE(Press(std::string(kWindow) + "Buttons/Buy"));
    EXPECT_EQ(Crystals::Collected("Frylite"), 0);
    EXPECT_EQ(Crystals::Collected("Uldar"), 0);
    EXPECT_EQ(Crystals::Collected("Inum"), 7) << "crystals it does not cost are kept";
    EXPECT_TRUE(Player::Unlocked_Artifacts->contains("ARTIFACT_2"));
    EXPECT_EQ(Player::ExplorerSkillDatabase->at("Trade")->ArtifactLevels, tradeArtifactLevels + 2);
    // The window stays open after the purchase and loses its buy button. The artifact's own
    // picture appears in it and also in the grid behind, which is not opened again.
    EXPECT_FALSE(Shown(std::string(kWindow) + "Buttons/Buy"));
    EXPECT_EQ(Picture(std::string(kWindow) + "Icon"), "Artifacts/Scales");
    EXPECT_EQ(Picture(std::string(kGrid) + "ARTIFACT_2/Icon"), "Artifacts/Scales");

    // Bought is final: more crystals buy it no second time.
    SetCrystals(50, 50, 50, 50);
    ASSERT_TRUE(Press(std::string(kWindow) + "Buttons/Close"));
    ASSERT_TRUE(Press(std::string(kGrid) + "ARTIFACT_2"));
    // 50 of each would cover 10 Frylite and 5 Uldar again, so short crystals are not the reason
    // the button is gone.
    EXPECT_FALSE(Shown(std::string(kWindow) + "Buttons/Buy"));
    EXPECT_EQ(Player::ExplorerSkillDatabase->at("Trade")->ArtifactLevels, tradeArtifactLevels + 2);
    EXPECT_EQ(Crystals::Collected("Frylite"), 50);

    // The skill shows two more levels at the same price.
    EXPECT_NE(Text(std::string(kTrade) + "Text/Head/Level"), level);
    // Looks for the sum inside the label, so the words around the number are free to change. A
    // level of 1 with no earlier artifact levels would look for 3.
    EXPECT_NE(Text(std::string(kTrade) + "Text/Head/Level")
                  .find(std::to_string(Player::ExplorerSkillDatabase->at("Trade")->level +
                                       tradeArtifactLevels + 2)),
              std::string::npos)
        << Text(std::string(kTrade) + "Text/Head/Level");
    EXPECT_EQ(Text(std::string(kTrade) + "LevelUpButton/Cost"), price);

    // Bought for good: the next run shows it bought with its levels granted, and no second grant.
    ASSERT_EQ(app->Quit(), "");
    Launch();
    // Granting again on top of the saved levels would give 4 more than at the start, and losing
    // the grant would give none.
    EXPECT_EQ(Player::ExplorerSkillDatabase->at("Trade")->ArtifactLevels, tradeArtifactLevels + 2);
    OpenStats();
    EXPECT_EQ(Picture(std::string(kGrid) + "ARTIFACT_2/Icon"), "Artifacts/Scales");
}

TEST_F(ArtifactsScreenTest, ALockedArtifactCannotBeBoughtWhateverTheCrystals) {
    // "Duellist's Blade": 15 Inum, from hero level 5.
    Player::PlayerLevel = 4;
    // 100 of each is far above the 15 Inum asked, which leaves the hero level as the only
    // obstacle.
    SetCrystals(100, 100, 100, 100);
    OpenStats();
    EXPECT_EQ(Picture(std::string(kGrid) + "ARTIFACT_3/Icon"), "UI/Artifacts/Locked");
    ASSERT_TRUE(Press(std::string(kGrid) + "ARTIFACT_3"));
    EXPECT_TRUE(Shown(std::string(kWindow) + "Lock"));
    EXPECT_EQ(Text(std::string(kWindow) + "Lock"), "Unlocks at hero level 5");
    EXPECT_FALSE(Press(std::string(kWindow) + "Buttons/Buy"));
    EXPECT_FALSE(Player::Unlocked_Artifacts->contains("ARTIFACT_3"));
    EXPECT_EQ(Crystals::Collected("Inum"), 100);
    ASSERT_TRUE(Press(std::string(kWindow) + "Buttons/Close"));

    Player::PlayerLevel = 5;
    // Setting the level only writes the field. Going to another tab and back opens the page anew,
    // and the grid is checked after that.
    ASSERT_TRUE(Press("MainCanvas/Screen/HeroCanvas/Tabs/HeroMain"));
    ASSERT_TRUE(Press("MainCanvas/Screen/HeroCanvas/Tabs/HeroStats"));
    EXPECT_EQ(Picture(std::string(kGrid) + "ARTIFACT_3/Icon"), "UI/Artifacts/ToBuy")
        << "the grid follows the level";
    // The hero stands exactly at the required level, so the limit includes level 5 itself.
    ASSERT_TRUE(Press(std::string(kGrid) + "ARTIFACT_3"));
    EXPECT_FALSE(Shown(std::string(kWindow) + "Lock"));
    ASSERT_TRUE(Press(std::string(kWindow) + "Buttons/Buy"));
    EXPECT_EQ(Crystals::Collected("Inum"), 85);
}

TEST_F(ArtifactsScreenTest, TheInventoryCountsEachCrystal) {
    // Four different counts reveal a counter that reads the wrong crystal, and the 0 checks that
    // an empty count is written out and not left blank.
    SetCrystals(3, 0, 12, 1);
    ASSERT_TRUE(Press("MainCanvas/NavBar/Inventory"));
    const std::string row = "MainCanvas/Screen/Inventory/InventoryGroup/Header/Crystals/";
    EXPECT_EQ(Text(row + "Frylite/Value"), "3");
    EXPECT_EQ(Text(row + "Inum/Value"), "0");
    EXPECT_EQ(Text(row + "Uldar/Value"), "12");
    EXPECT_EQ(Text(row + "Errote/Value"), "1");
}
