// Content locks through the whole scene: locked tabs, the lock popup, unlocking with Murgia's levels.
#include "ui/content_locker.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <regex>

#include "../exploration/progress_fixture.h"
#include "engine/content_dir.h"
#include "engine/localization.h"
#include "ui/button_manager.h"
#include "ui/canvas_manager.h"

namespace {

using progress_test::kRow;
using progress_test::ProgressApp;

constexpr const char* kBooks = "MainCanvas/Screen/WorldCanvas/SkillDrawer/Tabs/Books";
constexpr const char* kSpecial = "MainCanvas/Screen/WorldCanvas/SkillDrawer/Tabs/SpecialSkills";
constexpr const char* kMaps =
    "MainCanvas/Screen/WorldCanvas/ExploreCanvas/ExploreScreen/LevelProgress/Cartography";

struct ContentLockScene : ProgressApp {
    ContentLocker* locker = nullptr;
    void SetUp() override {
        ProgressApp::SetUp();
        locker = app->runtime().FindObjectOfType<ContentLocker>();
        ASSERT_NE(locker, nullptr);
    }
    LockItem& Rule(const std::string& path) {
        for (auto& item : locker->LockList)
            if (item.screen == Btn(path)) return item;
        ADD_FAILURE() << "no rule for " << path;
        return locker->LockList.front();
    }
    bool IsLocked(const std::string& path) { return Find(path)->Get<ButtonManager>()->isLocked; }
    std::string Icon(const std::string& path) { return Find(path + "/Icon")->Get<engine::Image>()->picture; }
    CanvasManager* Canvas() { return app->runtime().FindObjectOfType<CanvasManager>(); }
};

TEST_F(ContentLockScene, EveryRuleHasItsControlAndATranslatedText) {
    // A rule whose control is not found is left out with a warning; none of the shipped ones may
    // be (the map-income button is built by a later screen than the lock row).
    std::ifstream file(engine::ContentDir::File("content_locks.json"));
    const std::string text{std::istreambuf_iterator<char>(file), {}};
    const std::regex screen(R"("screen"\s*:)");
    const auto rules = std::distance(std::sregex_iterator(text.begin(), text.end(), screen), {});
    EXPECT_EQ(static_cast<long>(locker->LockList.size()), rules);
    ASSERT_GE(locker->LockList.size(), 4u);
    auto& loc = engine::Localization::Instance();
    for (const auto& item : locker->LockList) {
        SCOPED_TRACE(item.TextToUnlockKey);
        ASSERT_NE(item.screen, nullptr);
        EXPECT_GT(item.UnlockLocationLevel, 0) << "a rule of level 0 would never be locked";
        for (const char* language : {"en", "pl"})
            EXPECT_TRUE(loc.TryTranslate(item.TextToUnlockKey, language).has_value());
    }
    for (const char* language : {"en", "pl"}) {
        EXPECT_TRUE(loc.TryTranslate("CONTENT_LOCK_TEXT", language).has_value());
        EXPECT_TRUE(loc.TryTranslate("REWARD_PANEL_TITLE", language).has_value());
    }
}

TEST_F(ContentLockScene, ALockedTabShowsTheLockPopupWithTheLevelCountedFromOneAndDoesNotNavigate) {
    ASSERT_EQ(Rule(kBooks).UnlockLocationLevel, 2);
    EXPECT_TRUE(IsLocked(kBooks));
    EXPECT_EQ(Icon(kBooks), "UI/Lock");
    EXPECT_TRUE(IsLocked(kMaps));
    EXPECT_EQ(Icon(kMaps), "UI/Lock");
    const auto before = Canvas()->CurrentSubPanel;
    // Locking again (as the tutorial's skip does) must not add a second popup per press.
    locker->LockItens();

    ASSERT_TRUE(Press(kBooks));
    auto popups = Popups();
    ASSERT_EQ(popups.size(), 1u);
    EXPECT_EQ(popups[0]->textLabel->term(), "CONTENT_LOCK_TEXT");
    EXPECT_EQ(popups[0]->textLabel->text(), "Locked. Reach level 3 of Murgia to open it.");
    EXPECT_EQ(Canvas()->CurrentSubPanel, before);
}

TEST_F(ContentLockScene, ReachingTheLevelUnlocksWithOneRewardPopupOnce) {
    ReachMurgiaLevel(1);
    // Level 1 opens the special skills and the map income: one popup each, the special skills'
    // first (the order of the rules).
    auto popups = Popups();
    ASSERT_EQ(popups.size(), 2u);
    EXPECT_EQ(popups[0]->TitleTextReward->term(), "REWARD_PANEL_TITLE");
    EXPECT_EQ(popups[0]->rewardText->term(), Rule(kSpecial).TextToUnlockKey);
    EXPECT_EQ(popups[0]->rewardImage->picture, "UI/Tabs/Special");
    EXPECT_EQ(popups[1]->rewardText->term(), Rule(kMaps).TextToUnlockKey);
    EXPECT_FALSE(IsLocked(kSpecial));
    EXPECT_FALSE(IsLocked(kMaps));
    EXPECT_EQ(Icon(kMaps), "UI/Cartography");
    EXPECT_EQ(Icon(kSpecial), "UI/Tabs/Special");
    EXPECT_TRUE(IsLocked(kBooks));
    ClosePopups();

    // Unlocked controls navigate, and their old press handler shows nothing any more.
    ASSERT_TRUE(Press(kSpecial));
    EXPECT_EQ(Canvas()->CurrentSubPanel, CanvasManager::SubPanels::SpecialSkills);
    EXPECT_TRUE(Popups().empty());

    // Walking down and up again, or a later check, announces nothing twice.
    ASSERT_TRUE(Press(std::string(kRow) + "Prev"));
    ASSERT_TRUE(Press(std::string(kRow) + "Next"));
    locker->CheckItems();
    EXPECT_TRUE(Popups().empty());

    ReachMurgiaLevel(2);
    int rulesAtTwo = 0;
    for (const auto& item : locker->LockList) rulesAtTwo += item.UnlockLocationLevel == 2;
    EXPECT_EQ(Popups().size(), static_cast<std::size_t>(rulesAtTwo));
    EXPECT_FALSE(IsLocked(kBooks));
    EXPECT_EQ(Icon(kBooks), "UI/Tabs/Books");
}

TEST_F(ContentLockScene, OtherLocationsDoNotOpenAnything) {
    Player::PlayerLevel = 30;
    const auto* valmora = explore->locationDatabase->Find("Valmora");
    explore->TravelTo(*valmora, valmora->ExloperDevelData.front());
    Player::locationData->erase("Valmora");
    CurrentProgressManager::RecordOf(*valmora);  // a fresh record, as the world map makes it
    for (int i = 0; i < 3; ++i) {
        FillPoints();
        progress->LoadNextLocation();
    }
    EXPECT_EQ(Record("Valmora").maxUnlockedLocation, 3);
    EXPECT_TRUE(IsLocked(kSpecial));
    EXPECT_TRUE(IsLocked(kBooks));
    EXPECT_TRUE(Popups().empty());
}

TEST_F(ContentLockScene, AfterARestartPastTheLevelTheRulesStartUnlockedWithoutAPopup) {
    ReachMurgiaLevel(2);
    ClosePopups();
    Restart();
    EXPECT_TRUE(Popups().empty());
    EXPECT_FALSE(IsLocked(kSpecial));
    EXPECT_FALSE(IsLocked(kBooks));
    EXPECT_EQ(Icon(kBooks), "UI/Tabs/Books");
    EXPECT_TRUE(IsLocked("MainCanvas/Screen/WorldCanvas/SkillDrawer/Tabs/Fame"));
    ASSERT_TRUE(Press(kBooks));
    EXPECT_TRUE(Popups().empty());
}

}  // namespace
