// The exploration log: entry names, thinning to the 9 newest, the waiting ad treasure, entry widgets.
#include <gtest/gtest.h>

#include "exploration/ad_tresure_template.h"
#include "exploration/explore_fixture.h"
#include "exploration/explore_log.h"
#include "exploration/explore_manager.h"
#include "exploration/story_template_parent.h"

namespace {

using testing_support::ExploreFixture;

// Adds entries to the exploration log and reads back what stands under two parent nodes, log and
// waiting. Entries are named Step_ plus a running number, and from the tenth on the oldest leaves
// the log as a new one comes in. A treasure not yet opened moves to the waiting parent instead of
// going away, and one at most waits there. Removed nodes go at the end of a frame, so several
// tests run one before they look.
struct LogTest : ExploreFixture {
    // Both ends are included: Expected(0, 2) gives Step_2, Step_1, Step_0.
    std::vector<std::string> Expected(int first, int last) {
        std::vector<std::string> out;
        for (int i = last; i >= first; --i) out.push_back("Step_" + std::to_string(i));  // newest first
        return out;
    }
    // Passes a null entry on as null. It serves item treasures as well as ad treasures, since both
    // carry this template.
    AdTresureTemplate* Chest(engine::Node* n) { return n ? n->FindInChildren<AdTresureTemplate>() : nullptr; }
};

TEST_F(LogTest, TheTenthEntryRemovesEntryZeroAndTheLogKeepsTheNineNewest) {
    // Nine entries, Step_0 to Step_8, fit without any being removed.
    for (int i = 0; i < 9; ++i) explore->exploreLog->NewText();
    EXPECT_EQ(Names(*log), Expected(0, 8));
    explore->exploreLog->NewFightText();
    EXPECT_EQ(Names(*log), Expected(1, 9));
    EXPECT_EQ(explore->exploreLog->LastEntry()->name(), "Step_9");
    // Six more make Step_10 to Step_15. Sixteen entries were then made and seven removed, which
    // gives the next number 16 and the destroy index 7 checked below.
    for (int i = 0; i < 6; ++i) explore->exploreLog->NewHeal();
    rt.Frame(0.016);
    EXPECT_EQ(Names(*log), Expected(7, 15));
    EXPECT_EQ(explore->exploreLog->CurrentExplorerSteps().size(), 9u);
    EXPECT_EQ(explore->exploreLog->StepIndex(), 16);
    EXPECT_EQ(explore->exploreLog->destroyIndex(), 7);
}

TEST_F(LogTest, AnUnopenedAdTreasureWaitsAndTheNextOneReplacesIt) {
    explore->exploreLog->NewAdTresure();  // Step_0
    engine::Node* first = explore->exploreLog->LastEntry();
    // The ninth text, Step_9, is the tenth entry and pushes the unopened treasure Step_0 out of
    // the log and into the waiting place.
    for (int i = 1; i <= 9; ++i) explore->exploreLog->NewText();
    EXPECT_EQ(Names(*log), Expected(1, 9));
    EXPECT_EQ(Names(*waiting), std::vector<std::string>{"Step_0"});
    EXPECT_EQ(explore->exploreLog->CurrentChestToOpen(), first);
    EXPECT_TRUE(Chest(first)->isWaiting);
    EXPECT_EQ(explore->exploreLog->CurrentExplorerSteps().size(), 10u)
        << "the waiting treasure stays on the list";

    explore->exploreLog->NewAdTresure();  // Step_10
    engine::Node* second = explore->exploreLog->LastEntry();
    // Step_19 pushes Step_10 out in the same way. It takes the waiting place, Step_0 goes, and the
    // list is back at nine entries plus one.
    for (int i = 11; i <= 19; ++i) explore->exploreLog->NewText();
    rt.Frame(0.016);
    EXPECT_EQ(Names(*log), Expected(11, 19));
    EXPECT_EQ(Names(*waiting), std::vector<std::string>{"Step_10"});
    EXPECT_EQ(explore->exploreLog->CurrentChestToOpen(), second);
    EXPECT_EQ(explore->exploreLog->CurrentExplorerSteps().size(), 10u);

    // The log goes on thinning normally around the waiting one.
    for (int i = 0; i < 12; ++i) explore->exploreLog->NewText();
    rt.Frame(0.016);
    EXPECT_EQ(Live(*log).size(), 9u);
    EXPECT_EQ(Names(*waiting), std::vector<std::string>{"Step_10"});
}

TEST_F(LogTest, AnOpenedTreasureLeavesTheLogLikeAnyEntry) {
    explore->exploreLog->NewAdTresure();
    auto* chest = Chest(explore->exploreLog->LastEntry());
    ASSERT_NE(chest, nullptr);
    EXPECT_TRUE(chest->btnOpen->Click());
    // Opening locks the button. From then on the treasure has nothing to wait for, so it leaves
    // with the tenth entry as a text would.
    EXPECT_FALSE(chest->btnOpen->interactable);
    for (int i = 0; i < 9; ++i) explore->exploreLog->NewText();
    rt.Frame(0.016);
    EXPECT_TRUE(Live(*waiting).empty());
    EXPECT_EQ(explore->exploreLog->CurrentChestToOpen(), nullptr);
    EXPECT_EQ(Names(*log), Expected(1, 9));
}

TEST_F(LogTest, AWaitingItemTreasureOpenedRemovesItselfAndTheLogForgetsIt) {
    explore->exploreLog->NewItemTresureText();
    // Pushes the treasure, still unopened, into the waiting place, where CurrentChestToOpen()
    // finds it.
    for (int i = 0; i < 9; ++i) explore->exploreLog->NewText();
    engine::Node* waitingChest = explore->exploreLog->CurrentChestToOpen();
    ASSERT_NE(waitingChest, nullptr);
    Chest(waitingChest)->btnOpen->Click();
    rt.Frame(0.016);  // destroyed at the end of the frame
    EXPECT_TRUE(Live(*waiting).empty());
    // The node is gone by now. As new entries come in, the list must let go of it and hold the
    // nine in the log only, not ten.
    for (int i = 0; i < 3; ++i) explore->exploreLog->NewText();
    EXPECT_EQ(explore->exploreLog->CurrentChestToOpen(), nullptr);
    EXPECT_EQ(explore->exploreLog->CurrentExplorerSteps().size(), 9u);
    EXPECT_EQ(Live(*log).size(), 9u);
}

TEST_F(LogTest, TreasureEntriesShowAFoundStoryOfTheLocation) {
    // A fixed seed makes the twenty story draws the same on each run.
    engine::Random::Seed(3);
    for (int i = 0; i < 20; ++i) {
        explore->exploreLog->NewAdTresure();
        auto* chest = Chest(explore->exploreLog->LastEntry());
        ASSERT_NE(chest->Desc, nullptr);
        EXPECT_EQ(chest->Desc->term(), chest->StepText);
        EXPECT_NE(chest->StepText, "FOUND_LAST") << "the last story is never drawn";
        EXPECT_NE(chest->StepText, "");
    }
}

TEST_F(LogTest, FinishedMissionEntryCarriesTheMissionName) {
    explore->NewFinishMissionText("Wolves of the Ravine");
    auto* story = Story(explore->exploreLog->LastEntry());
    ASSERT_NE(story, nullptr);
    EXPECT_EQ(story->StoryText->term(), "EXPLORE_MISSION_FINISHED");
    // The name is passed as a parameter, so the term stays the same and each translation can place
    // the name where it needs it.
    EXPECT_EQ(story->StoryText->Parameter("MISSIONNAME"), "Wolves of the Ravine");
}

TEST_F(LogTest, SearchMarkIsUsedOnce) {
    explore->exploreLog->NewText();
    auto* story = Story(explore->exploreLog->LastEntry());
    ASSERT_NE(story->SearchButton, nullptr);
    EXPECT_NE(story->SearchIcon->picture, story->SearchComplete);
    EXPECT_TRUE(story->SearchButton->Click());
    // The changed picture is what marks the search as done. The second click below must then be
    // refused.
    EXPECT_EQ(story->SearchIcon->picture, story->SearchComplete);
    EXPECT_FALSE(story->SearchButton->Click());
}

TEST_F(LogTest, ExperienceLabelOnlyOnEntriesThatHaveOne) {
    explore->exploreLog->NewFightText();
    explore->exploreLog->SetExpForStep(12, 5, explore->exploreLog->LastEntry());
    EXPECT_EQ(Story(explore->exploreLog->LastEntry())->RewardText->term(),
              "EXPLORE_TEMPLATE_REWARD_LABEL_NORMAL");
    // The label shows the first of the two numbers, 12.
    EXPECT_EQ(RewardOf(explore->exploreLog->LastEntry()), "+12");
    explore->exploreLog->NewDeathText();
    // A death entry has no reward label, so SetExpForStep has to check for one before it writes.
    EXPECT_EQ(Story(explore->exploreLog->LastEntry())->RewardText, nullptr);
    explore->exploreLog->SetExpForStep(12, 0, explore->exploreLog->LastEntry());  // left alone
    explore->exploreLog->NewAdTresure();
    explore->exploreLog->SetExpForStep(12, 0, explore->exploreLog->LastEntry());
    // A null entry must be accepted too. These last calls have no check of their own and pass by
    // not crashing.
    explore->exploreLog->SetExpForStep(12, 0, nullptr);
}

}  // namespace
