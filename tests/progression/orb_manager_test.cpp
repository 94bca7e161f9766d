// The orb: levels from ads, the bonuses of each level, the top level, and its content file.
#include "progression/orb_manager.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/content_dir.h"
#include "progression/books_fixture.h"
#include "support/temp_dir.h"

namespace {

// Drives the orb through the book scene's ad manager, so a level comes from finished ads and not
// from writing to Player.
struct OrbTest : books_test::BooksScene {
    OrbManager* orb = nullptr;
    void SetUp() override {
        BooksScene::SetUp();
        orb = Find<OrbManager>();
        ASSERT_NE(orb, nullptr);
        // A database entry's index is the orb level it describes, and the tests read entries 1 and
        // 2 directly. A failed ASSERT here keeps the test body from running.
        ASSERT_GE(orb->orbDatabase.Data.size(), 11u);
    }
    // Each ad is completed before the next is requested, and each completed one adds one point of
    // orb progress.
    void WatchAds(int n) {
        for (int i = 0; i < n; ++i) {
            Ads()->ShowRewardedAd(AdManager::AdType::AdGold, "rewardedVideo", *Ads(), {});
            CompleteAd();
        }
    }
    std::string Label(const std::string& path) {
        return Text("MainCanvas/Screen/HeroCanvas/Pages/Orb/" + path)->text();
    }
};

}  // namespace

TEST_F(OrbTest, TheFifthAdRaisesANewOrbToLevelOneWithTheBonusesOfItsEntry) {
    EXPECT_EQ(Player::OrbCurrentLevel, 0);
    EXPECT_EQ(Player::OrbToLevelUp, 5);
    EXPECT_EQ(orb->progressLabel->text(), "0 / 5");
    // One short of the need of 5, so the counter moves but the level does not.
    WatchAds(4);
    EXPECT_EQ(Player::OrbCurrentLevel, 0);
    EXPECT_EQ(orb->progressLabel->text(), "4 / 5");
    WatchAds(1);
    const OrbData& one = orb->orbDatabase.Data[1];
    EXPECT_EQ(Player::OrbCurrentLevel, 1);
    EXPECT_EQ(Player::OrbCurrentProgress, 0);
    // The next need comes from the entry of the level just reached, so it can differ from the
    // first 5.
    EXPECT_EQ(Player::OrbToLevelUp, one.numberOfAdToLevelUp);
    EXPECT_FLOAT_EQ(Player::OrbExpForBackBonus, one.expForBackBonus);
    EXPECT_FLOAT_EQ(Player::OrbRewardFromChestBonus, one.rewardFromChestBonus);
    EXPECT_FLOAT_EQ(Player::OrbBookReadTimeBonus, one.bookReadTimeBonus);
    EXPECT_EQ(orb->currentLevelLabel->Parameter("LEVEL"), "1");
    EXPECT_EQ(orb->progressLabel->text(), "0 / " + std::to_string(one.numberOfAdToLevelUp));
    EXPECT_EQ(orb->BookReadTimeBonusLabel->Parameter("BONUS"),
              OrbManager::FormatBonus(one.bookReadTimeBonus));
    // The preview reads one entry further than the current bonus, here entry 2 while the orb is at
    // level 1.
    EXPECT_EQ(orb->NextLevelBookReadTimeBonusLabel->Parameter("BONUS"),
              OrbManager::FormatBonus(orb->orbDatabase.Data[2].bookReadTimeBonus));
}

TEST_F(OrbTest, TheOrbStopsAtItsHighestLevelAndHidesTheNextLevel) {
    // Three entries mean levels 0, 1 and 2, which brings the top level within reach of a few ads.
    orb->orbDatabase.Data.resize(3);
    WatchAds(5);
    WatchAds(orb->orbDatabase.Data[1].numberOfAdToLevelUp);
    EXPECT_EQ(Player::OrbCurrentLevel, 2);
    // With no entry 3 there is nothing to preview and no need to measure progress against, so both
    // parts are hidden.
    EXPECT_FALSE(orb->NextLevelBookReadTimeBonusLabel->node()->activeInHierarchy());
    EXPECT_FALSE(orb->progressToLevelUp->node()->activeInHierarchy());
    const float bonus = Player::OrbExpForBackBonus;
    WatchAds(40);
    EXPECT_EQ(Player::OrbCurrentLevel, 2);
    // Ads watched at the top still count: progress was 0 on reaching level 2 and grows to 40 with
    // no level or bonus gained.
    EXPECT_EQ(Player::OrbCurrentProgress, 40);
    EXPECT_FLOAT_EQ(Player::OrbExpForBackBonus, bonus);
}

TEST_F(OrbTest, OneRefreshRaisesAtMostOneLevelAndASaveWithoutANeedTakesFive) {
    // 100 points against a need of 5 still give one level, and the 95 left over are dropped, not
    // carried on.
    Player::OrbCurrentProgress = 100;
    orb->Refresh();
    EXPECT_EQ(Player::OrbCurrentLevel, 1);
    EXPECT_EQ(Player::OrbCurrentProgress, 0);

    Player::OrbCurrentLevel = 0;
    Player::OrbToLevelUp = 0;  // a save that never had the new-game value
    // Taken literally, 1 point would already satisfy a need of 0 and raise the orb. With the
    // fallback of 5 it stays at level 0.
    Player::OrbCurrentProgress = 1;
    orb->Refresh();
    EXPECT_EQ(Player::OrbCurrentLevel, 0);
    EXPECT_EQ(orb->progressLabel->text(), "1 / 5");
}

TEST(OrbDatabase, TheShippedLevelsLoadAndBrokenFilesAreRefusedWithTheirPlace) {
    // The content folder has to be located before File can give the path of the shipped file.
    ASSERT_EQ(engine::ContentDir::Locate({}), "");
    OrbDatabase shipped;
    ASSERT_EQ(shipped.Load(engine::ContentDir::File("orb.json").string()), "");
    EXPECT_GE(shipped.Data.size(), 11u);

    testing_support::TempDir dir;
    // Each fault is a fragment the message must contain, so the rest of the wording is free to
    // change. In the 60 and 40 case each reading bonus is acceptable alone, but together they
    // reach 100.
    const struct {
        const char* json;
        const char* fault;
    } cases[] = {
        {"{\"Data\": []}", "non-empty array"},
        {"{\"Data\": [{\"numberOfAdToLevelUp\": 0, \"expForBackBonus\": 1, \"rewardFromChestBonus\": 1, "
         "\"bookReadTimeBonus\": 1}]}",
         "Data[0]: \"numberOfAdToLevelUp\""},
        {"{\"Data\": [{\"numberOfAdToLevelUp\": 5, \"expForBackBonus\": 1, \"rewardFromChestBonus\": 1}]}",
         "\"bookReadTimeBonus\""},
        {"{\"Data\": [{\"numberOfAdToLevelUp\": 5, \"expForBackBonus\": 1, \"rewardFromChestBonus\": 1, "
         "\"bookReadTimeBonus\": 60},"
         " {\"numberOfAdToLevelUp\": 5, \"expForBackBonus\": 1, \"rewardFromChestBonus\": 1, "
         "\"bookReadTimeBonus\": 40}]}",
         "100 %"},
        {"{\"Data\": [{\"numberOfAdToLevelUp\": 5, \"typo\": 1}]}", "unknown key \"typo\""},
    };
    for (const auto& c : cases) {
        const std::string file = dir.str() + "/orb.json";
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // Load reads it. Each case overwrites the file of the one before.
        std::ofstream(file) << c.json;
        // Starting from a filled copy makes a half-done load visible: a refused file must leave
        // the earlier entries in place.
        OrbDatabase db = shipped;
        const std::string fault = db.Load(file);
        EXPECT_NE(fault.find(c.fault), std::string::npos) << fault;
        EXPECT_EQ(db.Data.size(), shipped.Data.size());  // kept what it had
    }
}
