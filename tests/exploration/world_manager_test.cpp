// The world map through the whole scene: the cards, the locks by hero level, travelling.
#include "exploration/world_manager.h"

#include <gtest/gtest.h>

#include "engine/group.h"
#include "engine/image.h"
#include "engine/platform.h"
#include "exploration/world_location_prefab.h"
#include "platform/local_game_services.h"
#include "progress_fixture.h"
#include "state/currency_converter.h"
#include "ui/canvas_manager.h"

namespace {

using progress_test::kRow;
using progress_test::ProgressApp;

// Each card is a child named after its location, so Card("Valmora", "Buttons/Travel") gives
// "MainCanvas/Screen/WorldLog/Cards/Valmora/Buttons/Travel".
constexpr const char* kCards = "MainCanvas/Screen/WorldLog/Cards/";

// Adds the world map to the running game of ProgressApp. world is looked up in SetUp() only, while
// Restart() builds a new app through Start(), so a test must not use world after a restart without
// finding it again.
struct WorldMapScene : ProgressApp {
    WorldManager* world = nullptr;
    void SetUp() override {
        ProgressApp::SetUp();
        world = app->runtime().FindObjectOfType<WorldManager>();
        ASSERT_NE(world, nullptr);
    }
    // Press() also advances the game by 0.05, so callers can read the map straight away. A failed
    // ASSERT here leaves only this helper, and the test goes on.
    void OpenMap() { ASSERT_TRUE(Press(std::string(kRow) + "Map")); }
    float MapAlpha() { return Find("MainCanvas/Screen/WorldLog")->Get<engine::Group>()->alpha; }
    std::string Card(const std::string& location, const std::string& path) {
        return std::string(kCards) + location + "/" + path;
    }
    bool Locked(const std::string& location) { return Find(Card(location, "Body/Lock"))->activeSelf(); }
    // Reads the state of the button without clicking it, so asking does not move the hero.
    bool CanTravel(const std::string& location) {
        return Btn(Card(location, "Buttons/Travel"))->interactable;
    }
};

TEST_F(WorldMapScene, ListsEveryLocationInWorldOrderWithItsLockAndProgress) {
    // Set before the map opens, because the locks below are worked out for a hero of level 1.
    Player::PlayerLevel = 1;
    OpenMap();
    EXPECT_EQ(MapAlpha(), 1.f);
    const auto& db = explore->locationDatabase->Missions;
    ASSERT_EQ(world->locations.size(), db.size());
    // Keeps the loop below from passing on an empty or very short list.
    ASSERT_GE(db.size(), 4u);
    for (std::size_t i = 0; i < db.size(); ++i) {
        const auto& loc = db[i];
        SCOPED_TRACE(loc.LocationName);
        // Compares addresses: a card must point at the entry in the database, not at a copy of it.
        EXPECT_EQ(world->locations[i]->thisLocation, &loc);
        EXPECT_EQ(TextOf(Card(loc.LocationName, "Body/Name")), loc.LocationName);
        EXPECT_EQ(Find(Card(loc.LocationName, "Crystal"))->Get<engine::Image>()->picture, loc.crystalIcon);
        EXPECT_EQ(TextOf(Card(loc.LocationName, "Body/Progress/Value")), "Highest level: 0");
        EXPECT_EQ(Locked(loc.LocationName), loc.playerLevelToUnlock > 1);
        if (Locked(loc.LocationName)) {
            EXPECT_EQ(TextOf(Card(loc.LocationName, "Body/Lock/Text")),
                      "Needs hero level " + std::to_string(loc.playerLevelToUnlock));
            EXPECT_FALSE(CanTravel(loc.LocationName));
        }
        // A location the map lists first gets a record whose first level asks for its points.
        ASSERT_TRUE(Player::locationData->contains(loc.LocationName));
        // Murgia is left out because the hero is already there, so its record does not come from
        // the map listing it.
        if (loc.LocationName != "Murgia") {
            EXPECT_EQ(Record(loc.LocationName).currentMaxPoints,
                      CurrentProgressManager::GetCurrentLevelExpToLevelUpLocation(loc.expStartPoint));
        }
    }
    EXPECT_FALSE(CanTravel("Murgia")) << "the hero is there already";
}

TEST_F(WorldMapScene, ProgressFollowsTheHighestUnlockedLevelOnEveryVisit) {
    OpenMap();
    ASSERT_TRUE(Press("MainCanvas/Screen/WorldLog/Header/Close"));
    EXPECT_EQ(MapAlpha(), 0.f);
    ReachMurgiaLevel(2);
    OpenMap();
    // The second opening must reuse the cards; making them again would leave more cards than
    // locations.
    EXPECT_EQ(world->locations.size(), explore->locationDatabase->Missions.size()) << "cards are made once";
    EXPECT_EQ(TextOf(Card("Murgia", "Body/Progress/Value")), "Highest level: 2");
}

TEST_F(WorldMapScene, TravellingMovesTheExplorationAndTheNextStartResumesThere) {
    // Exactly the level asked for, which shows that the limit is inclusive: a land is locked only
    // while the hero is below it.
    Player::PlayerLevel = explore->locationDatabase->Find("Valmora")->playerLevelToUnlock;
    OpenMap();
    ASSERT_FALSE(Locked("Valmora"));
    ASSERT_TRUE(CanTravel("Valmora"));
    ASSERT_TRUE(Press(Card("Valmora", "Buttons/Travel")));
    const LocationData* valmora = explore->locationDatabase->Find("Valmora");
    EXPECT_EQ(explore->CurrentLocation(), valmora);
    // data() is the address of the first entry, so the exploration starts at level 0 of the new
    // land.
    EXPECT_EQ(explore->CurrentData(), (valmora->ExloperDevelData).data());
    EXPECT_EQ(Player::CurrentWorldLocationLevel.value_or(""), "Valmora");
    EXPECT_EQ(MapAlpha(), 0.f) << "back to exploring";
    EXPECT_EQ(explore->LocationNameLabel->term(), valmora->ExloperDevelData[0].ExploreLevelName);

    // The next step uses the new level: a tap earns Valmora's experience and its level points.
    const auto before = Player::PlayerCurrentExp;
    ASSERT_TRUE(explore->MainExploreButton->Click());
    EXPECT_GE(Player::PlayerCurrentExp - before, valmora->ExloperDevelData[0].ExpForStep);
    EXPECT_GT(Record("Valmora").currentPoints, 0);
    // The tap must credit only the land travelled to.
    EXPECT_EQ(Record("Murgia").currentPoints, 0);

    // The card of the new place cannot be travelled to; Murgia's can.
    OpenMap();
    EXPECT_FALSE(CanTravel("Valmora"));
    EXPECT_TRUE(CanTravel("Murgia"));

    // Its first level is done once its points are earned: next opens level 1 with its offset curve.
    ASSERT_TRUE(Press("MainCanvas/Screen/WorldLog/Header/Close"));
    // Press() returns false without a test failure when the button exists but refuses the click,
    // so this checks a disabled arrow.
    EXPECT_FALSE(Press(std::string(kRow) + "Next")) << "its points are still to earn";
    EXPECT_EQ(Record("Valmora").maxUnlockedLocation, 0);
    FillPoints();
    ASSERT_TRUE(Press(std::string(kRow) + "Next"));
    EXPECT_EQ(Record("Valmora").maxUnlockedLocation, 1);
    // The points needed for level n are taken from the curve at expStartPoint + n: level 0 at the
    // start point itself, level 1 one further.
    EXPECT_EQ(Record("Valmora").currentMaxPoints,
              CurrentProgressManager::GetCurrentLevelExpToLevelUpLocation(valmora->expStartPoint + 1));
    EXPECT_EQ(Record("Murgia").maxUnlockedLocation, 0);

    // Saves, destroys the app and starts a new one on the same data folder. Start() finds explore
    // again, so the checks below go through it and not through valmora, which was taken before.
    Restart();
    EXPECT_EQ(explore->CurrentLocation()->LocationName, "Valmora");
    // Index 1 shows that the level reached was saved along with the land.
    EXPECT_EQ(explore->CurrentData(), &explore->CurrentLocation()->ExloperDevelData[1]);
}

TEST_F(WorldMapScene, TravellingToALocationWithoutARecordStartsItEmpty) {
    Player::PlayerLevel = 30;
    OpenMap();
    // Erased after the map has opened, since opening it gives each listed location a record and
    // would undo an earlier erase.
    Player::locationData->erase("Karsthal");
    ASSERT_TRUE(Press(Card("Karsthal", "Buttons/Travel")));
    const auto& r = Record("Karsthal");
    EXPECT_EQ(r.currentLocation, 0);
    EXPECT_EQ(r.maxUnlockedLocation, 0);
    // The requirement must be filled in as well, because FillPoints() copies it into the current
    // points and the arrow depends on them.
    EXPECT_EQ(r.currentMaxPoints, CurrentProgressManager::GetCurrentLevelExpToLevelUpLocation(
                                      explore->CurrentLocation()->expStartPoint));
    // So its points can unlock its level 1.
    FillPoints();
    ASSERT_TRUE(Press(std::string(kRow) + "Next"));
    EXPECT_EQ(Record("Karsthal").maxUnlockedLocation, 1);
}

TEST_F(WorldMapScene, TravellingShowsTheProgressOfTheLandArrivedIn) {
    Player::PlayerLevel = explore->locationDatabase->Find("Valmora")->playerLevelToUnlock;
    const std::string label = std::string(kRow) + "Points/Caption/Value";
    // fill and next look their nodes up at each call, so the same lambdas serve before and after
    // travelling.
    const auto fill = [&] {
        return Find(std::string(kRow) + "Points/Bar/Fill")->Get<engine::Image>()->fillAmount;
    };
    const auto next = [&] { return Btn(std::string(kRow) + "Next")->interactable; };
    const LocationData* valmora = explore->locationDatabase->Find("Valmora");
    // A record a former map made empty: its first level must still be earned.
    (*Player::locationData)["Valmora"] = std::make_shared<LocationSaveData>();
    ReachMurgiaLevel(2);
    ClosePopups();
    // Completes level 2 as well, so Murgia is left with a full bar and a lit arrow, the state that
    // must not carry over to Valmora.
    FillPoints();
    ASSERT_EQ(TextOf(label), "Level complete! Go on ▶");
    ASSERT_TRUE(next());

    OpenMap();
    ASSERT_TRUE(Press(Card("Valmora", "Buttons/Travel")));
    const auto need = CurrentProgressManager::GetCurrentLevelExpToLevelUpLocation(valmora->expStartPoint);
    // Valmora had a record already, so travelling has to set the requirement on an existing empty
    // record and not just on a missing one.
    EXPECT_EQ(Record("Valmora").currentMaxPoints, need);
    const std::string needText = CurrencyConverter::CurrencyToString(static_cast<double>(need));
    EXPECT_EQ(TextOf(label), "0 / " + needText);
    EXPECT_FLOAT_EQ(fill(), 0.f);
    EXPECT_FALSE(next()) << "the lit arrow belonged to Murgia";
    EXPECT_EQ(TextOf(std::string(kRow) + "Level/Number"), "0");
    EXPECT_FLOAT_EQ(explore->StepTime(), valmora->ExloperDevelData[0].StartExplorationStepTime);
    ASSERT_TRUE(explore->MainExploreButton->Click());
    // Read right after the tap with no time advanced, so the tap itself must refresh the caption.
    EXPECT_EQ(TextOf(label),
              CurrencyConverter::CurrencyToString(static_cast<double>(Record("Valmora").currentPoints)) +
                  " / " + needText);

    // Back in Murgia: its completed level 2 and its lit arrow.
    OpenMap();
    ASSERT_TRUE(Press(Card("Murgia", "Buttons/Travel")));
    // Murgia comes back at its level 2, index 2, and not at level 0 as on a first visit.
    EXPECT_EQ(explore->CurrentData(), &explore->CurrentLocation()->ExloperDevelData[2]);
    EXPECT_EQ(TextOf(label), "Level complete! Go on ▶");
    EXPECT_FLOAT_EQ(fill(), 1.f);
    EXPECT_TRUE(next());
    EXPECT_EQ(TextOf(std::string(kRow) + "Level/Number"), "2");
}

TEST_F(WorldMapScene, PastItsDesignedLevelsALandShowsItsHighestLevelAndRepeatsTheLastOne) {
    Player::PlayerLevel = explore->locationDatabase->Find("Valmora")->playerLevelToUnlock;
    const auto& levels = explore->CurrentLocation()->ExloperDevelData;
    // Level numbers start at 0, so with 10 designed levels the last index is 9 and beyond is 12,
    // well past the end of the list.
    const int beyond = static_cast<int>(levels.size()) + 2;
    ReachMurgiaLevel(beyond);
    ClosePopups();
    OpenMap();
    EXPECT_EQ(TextOf(Card("Murgia", "Body/Progress/Value")), "Highest level: " + std::to_string(beyond));
    // Leaving and coming back makes the game choose the level data anew from the saved progress,
    // which is where a number past the list matters.
    ASSERT_TRUE(Press(Card("Valmora", "Buttons/Travel")));
    OpenMap();
    ASSERT_TRUE(Press(Card("Murgia", "Buttons/Travel")));
    // The number shown and the data used part here: the label keeps the real level while the last
    // designed entry is played again.
    EXPECT_EQ(explore->CurrentData(), &levels.back());
    EXPECT_EQ(TextOf(std::string(kRow) + "Level/Number"), std::to_string(beyond));
}

TEST_F(WorldMapScene, TheMapClosesWhenAnotherScreenIsChosen) {
    OpenMap();
    ASSERT_TRUE(Press("MainCanvas/NavBar/Hero"));
    app->Advance(0.05);
    EXPECT_EQ(MapAlpha(), 0.f);
}

TEST_F(WorldMapScene, TheRankingButtonShowsTheBestScoreOfThisDevice) {
    ReachMurgiaLevel(2);  // reports 0, then 1
    ClosePopups();        // the content that opened on the way
    OpenMap();
    ASSERT_TRUE(Press(Card("Murgia", "Buttons/Leaderboard")));
    auto popups = Popups();
    ASSERT_EQ(popups.size(), 1u);
    // Reaching level 2 completes levels 0 and 1, so the best score is 1, one below the highest
    // unlocked level.
    EXPECT_NE(popups[0]->textLabel->text().find("level 1"), std::string::npos)
        << popups[0]->textLabel->text();
    // Popups() gathers all the live ones, so the first must go before the next is counted.
    ClosePopups();
    ASSERT_TRUE(Press(Card("Erretia", "Buttons/Leaderboard")));
    ASSERT_EQ(Popups().size(), 1u);
    // Compares the term and not the text, so the check does not depend on the wording of the
    // translation.
    EXPECT_EQ(Popups()[0]->textLabel->term(), "LEADERBOARD_LOCAL_EMPTY");
}

}  // namespace

// Stands after the unnamed namespace but can still use WorldMapScene and OpenMap(), as those names
// stay visible to the end of the same source file.
TEST_F(WorldMapScene, TheYouAreHereMarkFollowsTheHero) {
    Player::PlayerLevel = explore->locationDatabase->Find("Valmora")->playerLevelToUnlock;
    OpenMap();
    app->Frame(0.016);
    EXPECT_TRUE(Find(Card("Murgia", "Body/YouAreHere"))->activeSelf());
    EXPECT_FALSE(Find(Card("Valmora", "Body/YouAreHere"))->activeSelf());
    ASSERT_TRUE(Press(Card("Valmora", "Buttons/Travel")));
    // Travelling closes the map, so it is opened again before the marks are read. Both cards are
    // checked each time, as the mark must leave the old place as well as reach the new one.
    OpenMap();
    app->Frame(0.016);
    EXPECT_FALSE(Find(Card("Murgia", "Body/YouAreHere"))->activeSelf());
    EXPECT_TRUE(Find(Card("Valmora", "Body/YouAreHere"))->activeSelf());
}
