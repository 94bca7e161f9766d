// Treasures in the whole game: free starter chests of a new game, the popups opened from the log,
// the start-up reward refresh and the desktop sponsor ad watched or closed early.
#include "scene/treasure_screens.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "engine/button.h"
#include "engine/date_time.h"
#include "engine/platform.h"
#include "exploration/ad_tresure_template.h"
#include "exploration/explore_log.h"
#include "exploration/explore_manager.h"
#include "exploration/explore_tresure_manager.h"
#include "exploration/pop_up_explore_tresure_manager.h"
#include "scene/game_app.h"
#include "state/player.h"
#include "support/temp_dir.h"

namespace {

// Builds a complete game on a temporary data folder with a fixed seed, then plays its treasures
// through the same buttons a player uses. A test adds or finds a chest in the exploration log,
// clicks the entry's own button, looks for the result under the Popups node and compares the
// static Player figures before and after. Start replaces both the game and the exploration
// pointer, so nodes, popups and buttons taken from an earlier run must not be used after it. The
// restart test depends on this: it saves, drops the game and starts again on the same folder.
class Online final : public engine::Connectivity {
  public:
    bool Reachable() const override { return true; }
};

struct TreasureScreensTest : ::testing::Test {
    // Declared before the game, so it is destroyed after it: the folder outlives the game that
    // uses it. It also stays the same across restarts, which is how a second run finds the first
    // one's save.
    testing_support::TempDir dir;
    std::unique_ptr<GameApp> app;
    ExploreManager* explore = nullptr;

    void SetUp() override { Start(); }
    // Kept apart from SetUp because the restart test calls it again. A failed ASSERT in here ends
    // this function alone, not the test that called it.
    void Start() {
        GameOptions o;
        o.dataDir = dir.str();
        // Every start gets a new clock set to the same instant, so a restart never begins later
        // than the run before it and no time away builds up.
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
        itemTreasure ? explore->exploreLog->NewItemTresureText() : explore->exploreLog->NewAdTresure();
        engine::Node* open = explore->exploreLog->LastEntry()->Find("Open");
        // A failed ASSERT returns from this helper only; the calling test goes on and fails at its
        // own check of the popup or the inventory.
        ASSERT_NE(open, nullptr);
        ASSERT_TRUE(open->Get<engine::Button>()->Click());
    }
    // Looks at the direct children of Popups and skips destroyed nodes that are still listed. With
    // several matches the last child wins; with none the result is null.
    engine::Node* Popup(const char* name) {
        engine::Node* found = nullptr;
        for (const auto& c : app->root().Child("Popups")->children())
            if (!c->destroyed() && c->name() == name) found = c.get();
        return found;
    }
    // Accepts a null popup and gives null for a missing button, so its result can go straight into
    // Shown, which counts null as not shown.
    engine::Button* ButtonOf(engine::Node* popup, const char* name) {
        auto* n = popup ? popup->Find(std::string("Card/Buttons/") + name) : nullptr;
        return n ? n->Get<engine::Button>() : nullptr;
    }
    static bool Shown(engine::Button* b) { return b && b->node()->activeInHierarchy(); }

    // Kinds of the unopened treasures in the log and at the waiting place, oldest first:
    // 'I' an item treasure, 'A' an ad treasure.
    std::string Unopened() const {
        // The entry's number comes first in the pair, so sorting the pairs puts the entries in
        // numeric order and the letter matters only between equal numbers.
        std::vector<std::pair<int, char>> found;
        for (engine::Node* entry : explore->exploreLog->CurrentExplorerSteps()) {
            auto* chest = entry->FindInChildren<AdTresureTemplate>();
            // An opened treasure keeps its entry but its button no longer reacts, so the button is
            // what tells the unopened ones apart.
            if (!chest || entry->destroyed() || !chest->btnOpen->interactable) continue;
            const bool item = chest->lblTitle->term() == "EXPLORE_ITEM_TREASURE_TITLE";
            // The number follows a five-character prefix in the entry's name. Parsed as an
            // integer, 9 sorts before 10, which text order would reverse: an ad treasure numbered
            // 9 and an item treasure numbered 10 give "AI".
            found.emplace_back(std::stoi(entry->name().substr(5)), item ? 'I' : 'A');
        }
        std::sort(found.begin(), found.end());
        std::string kinds;
        for (const auto& f : found) kinds += f.second;
        return kinds;
    }
};

}  // namespace

TEST_F(TreasureScreensTest, TheFirstSixTreasuresOfANewGameAreFreeOfEitherKind) {
    ASSERT_EQ(Player::FreeStarterChest, 6);
    const auto* level = explore->CurrentData();
    auto* manager = app->root().Find("Systems/Treasures")->Get<ExploreTresureManager>();
    EXPECT_EQ(manager->CurrentMaxSilverReward, level->MaxSilverTresure) << "refreshed at start";
    EXPECT_EQ(manager->CurrentMaxGoldReward, level->MaxGoldTresure);

    for (int i = 0; i < 6; ++i) {
        // Rounds 0, 2 and 4 open ad treasures, rounds 1, 3 and 5 item treasures, so both kinds
        // draw on the one counter of free chests.
        const bool itemTreasure = i % 2 == 1;
        SCOPED_TRACE(i);
        const std::size_t items = Player::Inventory->size();
        OpenFromLog(itemTreasure);
        if (itemTreasure) {
            // An item treasure opens no popup: the click itself puts the item at the back of the
            // inventory.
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
        // The chest may pay in silver, gold or experience. Adding up the three changes gives the
        // amount whichever it was, and it is compared before the Advance below, after which the
        // popup is gone.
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
    // With free chests left, the popup would offer no ad button at all.
    Player::FreeStarterChest = 0;
    engine::Node* popup = nullptr;
    engine::Button* adButton = nullptr;
    int factor = 0;
    // Whether a chest offers an ad is rolled, so chests are opened until one does. The loop stops
    // right there, which leaves popup, adButton and factor all describing the same chest.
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
            // A chest without an ad is opened and removed, so that the next round's lookup finds
            // the new popup.
            ASSERT_TRUE(ButtonOf(popup, "Open")->Click());
            app->Advance(0.1);
        }
    }
    ASSERT_NE(adButton, nullptr);
    auto* chest = popup->Get<PopUpExploreTresureManager>();
    // Taken after the loop, because the chests opened on the way have already changed these
    // figures.
    const int silver = Player::PlayerSilver, gold = Player::PlayerGold, orb = Player::OrbCurrentProgress;
    const auto exp = Player::PlayerCurrentExp;
    auto gained = [&] {
        return static_cast<long long>(Player::PlayerSilver - silver) + (Player::PlayerGold - gold) +
               (Player::PlayerCurrentExp - exp);
    };

    ASSERT_TRUE(adButton->Click());
    ASSERT_NE(app->root().Find("Popups/SponsorScreen"), nullptr);
    // Two seconds are too short for the ad to finish, so the Close click below counts as leaving
    // early.
    app->Advance(2);
    ASSERT_TRUE(app->root().Find("Popups/SponsorScreen/Card/Close")->Get<engine::Button>()->Click());
    app->Advance(1);
    EXPECT_EQ(gained(), 0);
    EXPECT_EQ(Player::OrbCurrentProgress, orb);
    // It has to be the same node, since adButton and chest point into it and are used again for
    // the second attempt.
    ASSERT_EQ(Popup("TresurePopup"), popup) << "the chest is still there to open";

    app->Advance(11);  // past the sponsor service's cool-down
    // The paid chest closes its popup, so its reward is read while it is still there.
    const long long expected = static_cast<long long>(factor) * chest->Reward;
    ASSERT_TRUE(adButton->Click());
    ASSERT_NE(app->root().Find("Popups/SponsorScreen"), nullptr);
    app->Advance(5.3);
    EXPECT_EQ(gained(), expected);
    // A finished ad moves the orb by one step, whether the chest paid once or twice.
    EXPECT_EQ(Player::OrbCurrentProgress, orb + 1);
    EXPECT_EQ(Popup("TresurePopup"), nullptr);
}

TEST_F(TreasureScreensTest, UnopenedTreasuresOfTheLogAndTheWaitingPlaceOutliveARestart) {
    // Exploring on its own until treasures of both kinds wait and one has left the log.
    (*Player::ExplorerSkillDatabase)["Skill_2_Base"]->level = 1;
    explore->StartExplore();
    // At most four hours of game time, 1440 rounds of ten seconds. Three treasures of both kinds
    // are needed so that one can be opened and both kinds still remain.
    for (int s = 0; s < 4 * 3600; s += 10) {
        app->Advance(10);
        const std::string kinds = Unopened();
        if (explore->exploreLog->CurrentChestToOpen() && kinds.find('I') != std::string::npos &&
            kinds.find('A') != std::string::npos && kinds.size() >= 3)
            break;
    }
    const std::string before = Unopened();
    ASSERT_NE(explore->exploreLog->CurrentChestToOpen(), nullptr) << before;
    ASSERT_GE(before.size(), 3u);

    // One of them is opened: it is not kept. The rest stay unopened while the game is closed.
    const char twice = std::count(before.begin(), before.end(), 'I') >= 2 ? 'I' : 'A';
    // With three or more waiting, one kind is there at least twice: "IAI" picks 'I', and "AIA"
    // picks 'A'. Opening one of that kind therefore leaves the other kind untouched.
    engine::Node* newest = nullptr;
    for (engine::Node* entry : explore->exploreLog->CurrentExplorerSteps())
        if (auto* chest = entry->FindInChildren<AdTresureTemplate>();
            chest && chest->btnOpen->interactable &&
            (chest->lblTitle->term() == "EXPLORE_ITEM_TREASURE_TITLE") == (twice == 'I'))
            newest = entry;
    ASSERT_NE(newest, nullptr) << before;
    ASSERT_TRUE(newest->Find("Open")->Get<engine::Button>()->Click());
    const std::string kept = Unopened();
    ASSERT_EQ(kept.size(), before.size() - 1);
    ASSERT_NE(kept.find('A'), std::string::npos) << kept;
    ASSERT_NE(kept.find('I'), std::string::npos) << kept;
    (*Player::ExplorerSkillDatabase)["Skill_2_Base"]->level = 0;  // nothing new is found after the restart
    Player::isNextStart = true;
    app->Focus(false);
    // The save has to be on disk before the game is dropped below, because the next start reads it
    // from the same folder.
    app->SaveAndFlush();

    // The second round saves treasures that were themselves restored, so it shows that a loaded
    // treasure can be saved again.
    for (int run = 1; run <= 2; ++run) {
        // Start builds the new game before its assignment would release the old one; resetting
        // first keeps two games from existing at once over the same static Player.
        app.reset();
        Start();
        EXPECT_EQ(Unopened(), kept) << "run " << run;
        Player::isNextStart = true;
        app->SaveAndFlush();
    }

    // A kept treasure opens as a found one does.
    for (engine::Node* entry : explore->exploreLog->CurrentExplorerSteps()) {
        auto* chest = entry->FindInChildren<AdTresureTemplate>();
        // Only an ad treasure brings up a popup, and the check on kept made sure that one is
        // there.
        if (!chest || chest->lblTitle->term() != "EXPLORE_AD_TREASURE_TITLE") continue;
        ASSERT_TRUE(entry->Find("Open")->Get<engine::Button>()->Click());
        app->Advance(0.1);
        EXPECT_NE(Popup("TresurePopup"), nullptr);
        break;
    }
    EXPECT_EQ(Unopened().size(), kept.size() - 1) << kept << " -> " << Unopened();
}
